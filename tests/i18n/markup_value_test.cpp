#include "i18n/markup_value.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// The value lands inside what the message opened, escaped, and every element
// left open is closed after it; closed and empty elements stay as they are.
TEST(MessageWithValue, ClosesWhatTheMessageLeftOpen) {
    const struct {
        const char* message;
        const char* value;
        const char* expected;
    } cases[] = {
        {R"(<span style="x">File: <font color="#7DA824">)", "/a/<b>&c.jpg",
         R"(<span style="x">File: <font color="#7DA824">/a/&lt;b&gt;&amp;c.jpg</font></span>)"},
        {R"(<FONT SIZE="3"><b>Run</b> )", "x", R"(<FONT SIZE="3"><b>Run</b> x</font>)"},
        {"Plain<br>text<br/> ", "x", "Plain<br>text<br/> x"},
        {"<p>closed</p>", "x", "<p>closed</p>x"},
        {"a < b", "x", "a < bx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageWithValue(QString::fromUtf8(c.message), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.message;
}

} // namespace
} // namespace zarnex
