/*
 * Tests PlainText, which drops tags and turns <br> forms and </p> into newlines. It also decodes
 * named and numeric entities. Text that is not a complete tag or a known valid entity, such as a
 * bare "<", "&unknown;" or "&#0;", passes through literally.
 */
#include "i18n/plain_text.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

TEST(PlainText, RemovesMarkupAndDecodesEntities) {
    const struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"no markup", "no markup"},
        {"<font size=\"5\"><b>Title</b></font><br><br><b>Done:</b> 3", "Title\n\nDone: 3"},
        {"<span style=\"font-size:11pt; color:#8DFF42\">Step</span>", "Step"},
        {"A<BR/>B<br />C", "A\nB\nC"},
        {"<p>one</p><p>two</p>", "one\ntwo\n"},
        {"Tom &amp; Jerry &lt;3&gt; &quot;x&quot; &#228;&#xE4; &auml;",
         "Tom & Jerry <3> \"x\" ää ä"},
        {"a&nbsp;b", "a\u00A0b"},
        // Things that are no tags or entities stay as they are.
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"R&D &unknown; &#0; &#xD800; & ;", "R&D &unknown; &#0; &#xD800; & ;"},
        {"cut <b off", "cut <b off"},
        {"", ""},
    };
    // An empty input stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(PlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.plain)) << c.html;
}

} // namespace
} // namespace zarnex
