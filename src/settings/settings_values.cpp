#include "settings/settings_values.h"

#include <array>

namespace zarnex {

namespace {

using V = SettingsValue;
using T = SettingsType;

constexpr int kAny = INT_MIN;
constexpr int kAll = INT_MAX;

constexpr SettingsValueDecl Bool(V id, const char* name, bool def) {
    return {id, QLatin1String(name), T::Boolean, true, def ? 1 : 0, nullptr, kAny, kAll};
}
constexpr SettingsValueDecl Int(V id, const char* name, int def, int min, int max) {
    return {id, QLatin1String(name), T::Integer, true, def, nullptr, min, max};
}
constexpr SettingsValueDecl IntNone(V id, const char* name, int min, int max) {
    return {id, QLatin1String(name), T::Integer, false, 0, nullptr, min, max};
}
constexpr SettingsValueDecl Text(V id, const char* name, const char16_t* def) {
    return {id, QLatin1String(name), T::String, true, 0, def, 0, 0};
}
constexpr SettingsValueDecl TextNone(V id, const char* name) {
    return {id, QLatin1String(name), T::String, false, 0, nullptr, 0, 0};
}

// Choice values are positions in a list; positions count any number other
// than 0 as "in front".
constexpr std::array<SettingsValueDecl, kSettingsValueCount> kTable = {{
    Bool(V::UpdateCheck, "UpdateCheck", true),
    Bool(V::CreateProtocols, "CreateProtocols", true),
    Bool(V::SaveWindowPos, "SaveWindowPos", false),
    TextNone(V::Language, "Language"),
    TextNone(V::LastFolder, "LastFolder"),
    IntNone(V::MainPosL, "MainPosL", kAny, kAll),
    IntNone(V::MainPosT, "MainPosT", kAny, kAll),
    IntNone(V::MainWidth, "MainWidth", 1, kAll),
    IntNone(V::MainHeight, "MainHeight", 1, kAll),
    Bool(V::MainMaximized, "MainMaximized", false),
    IntNone(V::SavedPPI, "SavedPPI", 1, kAll),

    Int(V::NumberFile, "NumberFile", 0, 0, 11),
    Text(V::NumberFilenameNew, "NumberFilenameNew", u""),
    Text(V::NumberFilenameRenameOld, "NumberFilenameRenameOld", u""),
    Text(V::NumberFilenameRenameNew, "NumberFilenameRenameNew", u""),
    Text(V::NumberFilenameAddFront, "NumberFilenameAddFront", u""),
    Text(V::NumberFilenameAddEnd, "NumberFilenameAddEnd", u""),
    Int(V::NumberPosition, "NumberPosition", 0, kAny, kAll),
    Bool(V::NumberUseSeparator, "NumberUseSeparator", true),
    Text(V::NumberSeparator, "NumberSeparator", u"_"),
    Bool(V::NumberUseClamps, "NumberUseClamps", true),
    Int(V::NumberClamps, "NumberClamps", 0, 0, 2),
    Bool(V::NumberUseNulls, "NumberUseNulls", true),
    Int(V::NumberNullsAutomatic, "NumberNullsAutomatic", 0, 0, 1),
    Int(V::NumberNulls, "NumberNulls", 3, 1, 99),
    Bool(V::NumberSetStart, "NumberSetStart", true),
    Int(V::NumberStartNumber, "NumberStartNumber", 1, 0, 999999999),

    Int(V::DateFile, "DateFile", 0, 0, 11),
    Text(V::DateFilenameNew, "DateFilenameNew", u""),
    Text(V::DateFilenameRenameOld, "DateFilenameRenameOld", u""),
    Text(V::DateFilenameRenameNew, "DateFilenameRenameNew", u""),
    Text(V::DateFilenameAddFront, "DateFilenameAddFront", u""),
    Text(V::DateFilenameAddEnd, "DateFilenameAddEnd", u""),
    Int(V::DatePosition, "DatePosition", 0, kAny, kAll),
    Bool(V::DateUseSeparator, "DateUseSeparator", true),
    Text(V::DateSeparator, "DateSeparator", u"_"),
    Bool(V::DateUseClamps, "DateUseClamps", true),
    Int(V::DateClamps, "DateClamps", 0, 0, 2),
    Int(V::DateType, "DateType", 0, 0, 4),
    Text(V::DateFormat, "DateFormat", u"<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>"),

    Int(V::TagFile, "TagFile", 1, 0, 11),
    Text(V::TagFilenameNew, "TagFilenameNew", u""),
    Text(V::TagFilenameRenameOld, "TagFilenameRenameOld", u""),
    Text(V::TagFilenameRenameNew, "TagFilenameRenameNew", u""),
    Text(V::TagFilenameAddFront, "TagFilenameAddFront", u""),
    Text(V::TagFilenameAddEnd, "TagFilenameAddEnd", u""),
    Int(V::TagPosition, "TagPosition", 0, kAny, kAll),
    Bool(V::TagUseSeparator, "TagUseSeparator", false),
    Text(V::TagSeparator, "TagSeparator", u"_"),
    Bool(V::TagUseClamps, "TagUseClamps", false),
    Int(V::TagClamps, "TagClamps", 0, 0, 2),
    Text(V::TagFormat, "TagFormat", u"<ID3_ARTIST> - <ID3_ALBUM> - <ID3_TRACK> - <ID3_TITLE>"),

    Bool(V::IndividualNew, "IndividualNew", true),
    Text(V::IndividualNewFilename, "IndividualNewFilename", u"<FILENAME>"),
    Int(V::IndividualNewDateBase, "IndividualNewDateBase", 0, 0, 4),
    Bool(V::IndividualReplace, "IndividualReplace", false),
    Text(V::IndividualReplaceOld, "IndividualReplaceOld", u""),
    Text(V::IndividualReplaceNew, "IndividualReplaceNew", u""),
    Int(V::IndividualReplaceCount, "IndividualReplaceCount", 0, 0, 9),
    Bool(V::IndividualReplaceCaseSensitive, "IndividualReplaceCaseSensitive", false),
    Bool(V::IndividualReplaceExtension, "IndividualReplaceExtension", false),
    Bool(V::IndividualConvert, "IndividualConvert", false),
    Int(V::IndividualConvertOption, "IndividualConvertOption", 0, 0, 6),
    Int(V::IndividualConvertApply, "IndividualConvertApply", 0, 0, 2),
    Bool(V::IndividualRemove, "IndividualRemove", false),
    Text(V::IndividualRemoveChars, "IndividualRemoveChars", u""),
    Bool(V::IndividualRemoveCaseSensitive, "IndividualRemoveCaseSensitive", false),
    Bool(V::IndividualRemoveExtension, "IndividualRemoveExtension", false),
    Bool(V::IndividualRemoveFrom, "IndividualRemoveFrom", false),
    Text(V::IndividualRemoveFromNumber, "IndividualRemoveFromNumber", u"9"),
    Bool(V::IndividualRemoveTo, "IndividualRemoveTo", false),
    Text(V::IndividualRemoveToNumber, "IndividualRemoveToNumber", u"9"),
}};

constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (std::size_t(kTable[i].id) != i)
            return false;
    return true;
}
static_assert(InIdOrder(), "the settings table must follow the order of SettingsValue");

} // namespace

const SettingsValueDecl& SettingsDecl(SettingsValue v) {
    return kTable[std::size_t(v)];
}

} // namespace zarnex
