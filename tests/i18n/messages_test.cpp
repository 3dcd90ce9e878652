/*
 * Tests MessageTable, which keeps kCount texts by number and looks them up either by number or by
 * a "Str<n>" name. The prefix matches in any case, but the number must be plain decimal, with no
 * leading zero, sign or blank.
 */
#include "i18n/message_table.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

TEST(MessageTable, LookupByNameAndNumber) {
    MessageTable table;
    for (int id = 0; id < MessageTable::kCount; ++id)
        EXPECT_TRUE(table.text(id).isEmpty()) << id;

    table.setText(7, QStringLiteral("seven"));
    table.setText(90, QStringLiteral("ninety"));
    table.setText(91, QStringLiteral("added"));
    // Both ids are out of range, so neither call writes anything and reading them gives an empty
    // QString.
    table.setText(MessageTable::kCount, QStringLiteral("out of range"));
    table.setText(-1, QStringLiteral("out of range"));

    const struct {
        const char16_t* name;
        const char* expected;
    } cases[] = {
        {u"Str7", "seven"},  {u"str7", "seven"}, {u"STR7", "seven"}, {u"Str90", "ninety"},
        {u"Str07", ""},      {u"Str+7", ""},     {u"Str 7", ""},     {u"Str7 ", ""},
        {u"Str-1", ""},      {u"Str96", ""},     {u"Str", ""},       {u"Msg7", ""},
        {u"Str91", "added"}, {u"Str7x", ""},     {u"", ""},          {u"Str99999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.text(QStringView(c.name)), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.name).toStdString();

    EXPECT_EQ(table.text(-1), QString());
    EXPECT_EQ(table.text(MessageTable::kCount), QString());
    // nameOf and idOf are inverses: 42 becomes "Str42", and "Str0" maps back to 0.
    EXPECT_EQ(MessageTable::nameOf(42), QStringLiteral("Str42"));
    EXPECT_EQ(MessageTable::idOf(MessageTable::nameOf(0)), 0);
}

} // namespace
} // namespace zarnex
