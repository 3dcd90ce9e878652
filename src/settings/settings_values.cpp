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
// Option values: their built-in defaults are those of the option structs
// (naming/options.h), which the store reads them over.
constexpr SettingsValueDecl OptBool(V id, const char* name) {
    return {id, QLatin1String(name), T::Boolean, false, 0, nullptr, kAny, kAll};
}
constexpr SettingsValueDecl OptInt(V id, const char* name, int min, int max) {
    return {id, QLatin1String(name), T::Integer, false, 0, nullptr, min, max};
}
constexpr SettingsValueDecl OptText(V id, const char* name) {
    return {id, QLatin1String(name), T::String, false, 0, nullptr, 0, 0};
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
    // Where update.ini and the installer lie; only HTTPS addresses are used.
    Text(V::UpdateServer, "UpdateServer", u"https://update.brisko-software.com/zarnex/"),

    OptInt(V::NumberFile, "NumberFile", 0, 11),
    OptText(V::NumberFilenameNew, "NumberFilenameNew"),
    OptText(V::NumberFilenameRenameOld, "NumberFilenameRenameOld"),
    OptText(V::NumberFilenameRenameNew, "NumberFilenameRenameNew"),
    OptText(V::NumberFilenameAddFront, "NumberFilenameAddFront"),
    OptText(V::NumberFilenameAddEnd, "NumberFilenameAddEnd"),
    OptInt(V::NumberPosition, "NumberPosition", kAny, kAll),
    OptBool(V::NumberUseSeparator, "NumberUseSeparator"),
    OptText(V::NumberSeparator, "NumberSeparator"),
    OptBool(V::NumberUseClamps, "NumberUseClamps"),
    OptInt(V::NumberClamps, "NumberClamps", 0, 2),
    OptBool(V::NumberUseNulls, "NumberUseNulls"),
    OptInt(V::NumberNullsAutomatic, "NumberNullsAutomatic", 0, 1),
    OptInt(V::NumberNulls, "NumberNulls", 1, 99),
    OptBool(V::NumberSetStart, "NumberSetStart"),
    OptInt(V::NumberStartNumber, "NumberStartNumber", 0, 999999999),

    OptInt(V::DateFile, "DateFile", 0, 11),
    OptText(V::DateFilenameNew, "DateFilenameNew"),
    OptText(V::DateFilenameRenameOld, "DateFilenameRenameOld"),
    OptText(V::DateFilenameRenameNew, "DateFilenameRenameNew"),
    OptText(V::DateFilenameAddFront, "DateFilenameAddFront"),
    OptText(V::DateFilenameAddEnd, "DateFilenameAddEnd"),
    OptInt(V::DatePosition, "DatePosition", kAny, kAll),
    OptBool(V::DateUseSeparator, "DateUseSeparator"),
    OptText(V::DateSeparator, "DateSeparator"),
    OptBool(V::DateUseClamps, "DateUseClamps"),
    OptInt(V::DateClamps, "DateClamps", 0, 2),
    OptInt(V::DateType, "DateType", 0, 4),
    OptText(V::DateFormat, "DateFormat"),

    OptInt(V::TagFile, "TagFile", 0, 11),
    OptText(V::TagFilenameNew, "TagFilenameNew"),
    OptText(V::TagFilenameRenameOld, "TagFilenameRenameOld"),
    OptText(V::TagFilenameRenameNew, "TagFilenameRenameNew"),
    OptText(V::TagFilenameAddFront, "TagFilenameAddFront"),
    OptText(V::TagFilenameAddEnd, "TagFilenameAddEnd"),
    OptInt(V::TagPosition, "TagPosition", kAny, kAll),
    OptBool(V::TagUseSeparator, "TagUseSeparator"),
    OptText(V::TagSeparator, "TagSeparator"),
    OptBool(V::TagUseClamps, "TagUseClamps"),
    OptInt(V::TagClamps, "TagClamps", 0, 2),
    OptText(V::TagFormat, "TagFormat"),

    OptBool(V::IndividualNew, "IndividualNew"),
    OptText(V::IndividualNewFilename, "IndividualNewFilename"),
    OptInt(V::IndividualNewDateBase, "IndividualNewDateBase", 0, 4),
    OptBool(V::IndividualReplace, "IndividualReplace"),
    OptText(V::IndividualReplaceOld, "IndividualReplaceOld"),
    OptText(V::IndividualReplaceNew, "IndividualReplaceNew"),
    OptInt(V::IndividualReplaceCount, "IndividualReplaceCount", 0, 9),
    OptBool(V::IndividualReplaceCaseSensitive, "IndividualReplaceCaseSensitive"),
    OptBool(V::IndividualReplaceExtension, "IndividualReplaceExtension"),
    OptBool(V::IndividualConvert, "IndividualConvert"),
    OptInt(V::IndividualConvertOption, "IndividualConvertOption", 0, 6),
    OptInt(V::IndividualConvertApply, "IndividualConvertApply", 0, 2),
    OptBool(V::IndividualRemove, "IndividualRemove"),
    OptText(V::IndividualRemoveChars, "IndividualRemoveChars"),
    OptBool(V::IndividualRemoveCaseSensitive, "IndividualRemoveCaseSensitive"),
    OptBool(V::IndividualRemoveExtension, "IndividualRemoveExtension"),
    OptBool(V::IndividualRemoveFrom, "IndividualRemoveFrom"),
    OptText(V::IndividualRemoveFromNumber, "IndividualRemoveFromNumber"),
    OptBool(V::IndividualRemoveTo, "IndividualRemoveTo"),
    OptText(V::IndividualRemoveToNumber, "IndividualRemoveToNumber"),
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
