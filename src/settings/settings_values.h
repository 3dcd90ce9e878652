#pragma once

#include <QLatin1String>
#include <QStringView>

#include <climits>
#include <cstddef>

namespace zarnex {

// Every value the settings store knows, in the order the option sets write them.
enum class SettingsValue {
    UpdateCheck,
    CreateProtocols,
    SaveWindowPos,
    Language,
    LastFolder,
    MainPosL,
    MainPosT,
    MainWidth,
    MainHeight,
    MainMaximized,
    SavedPPI,
    UpdateServer,

    NumberFile,
    NumberFilenameNew,
    NumberFilenameRenameOld,
    NumberFilenameRenameNew,
    NumberFilenameAddFront,
    NumberFilenameAddEnd,
    NumberPosition,
    NumberUseSeparator,
    NumberSeparator,
    NumberUseClamps,
    NumberClamps,
    NumberUseNulls,
    NumberNullsAutomatic,
    NumberNulls,
    NumberSetStart,
    NumberStartNumber,

    DateFile,
    DateFilenameNew,
    DateFilenameRenameOld,
    DateFilenameRenameNew,
    DateFilenameAddFront,
    DateFilenameAddEnd,
    DatePosition,
    DateUseSeparator,
    DateSeparator,
    DateUseClamps,
    DateClamps,
    DateType,
    DateFormat,

    TagFile,
    TagFilenameNew,
    TagFilenameRenameOld,
    TagFilenameRenameNew,
    TagFilenameAddFront,
    TagFilenameAddEnd,
    TagPosition,
    TagUseSeparator,
    TagSeparator,
    TagUseClamps,
    TagClamps,
    TagFormat,

    IndividualNew,
    IndividualNewFilename,
    IndividualNewDateBase,
    IndividualReplace,
    IndividualReplaceOld,
    IndividualReplaceNew,
    IndividualReplaceCount,
    IndividualReplaceCaseSensitive,
    IndividualReplaceExtension,
    IndividualConvert,
    IndividualConvertOption,
    IndividualConvertApply,
    IndividualRemove,
    IndividualRemoveChars,
    IndividualRemoveCaseSensitive,
    IndividualRemoveExtension,
    IndividualRemoveFrom,
    IndividualRemoveFromNumber,
    IndividualRemoveTo,
    IndividualRemoveToNumber,

    Count
};

enum class SettingsType { Boolean, Integer, String };

// One stored value: its name in the store, its type, its built-in default and,
// for integers, the range a read accepts. A value without a built-in default
// reads as "none" when it is absent or unusable.
struct SettingsValueDecl {
    SettingsValue id;
    QLatin1String name;
    SettingsType type;
    bool hasDefault;
    int defaultNumber;           // booleans (0/1) and integers
    const char16_t* defaultText; // strings
    int min;
    int max;
};

// The table, indexed by SettingsValue.
const SettingsValueDecl& SettingsDecl(SettingsValue v);
constexpr std::size_t kSettingsValueCount = std::size_t(SettingsValue::Count);

} // namespace zarnex
