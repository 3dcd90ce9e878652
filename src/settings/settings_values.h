#pragma once

#include <QLatin1String>
#include <QStringView>

#include <climits>
#include <cstddef>

namespace zarnex {

// The program's own values in the store; the options of the modes are
// declared in their tables (option_schema.h).
enum class SettingsValue {
    UpdateCheck,
    CreateProtocols,
    SaveWindowPos,
    HigherContrast,
    Language,
    LastFolder,
    MainPosL,
    MainPosT,
    MainWidth,
    MainHeight,
    MainMaximized,
    SavedPPI,
    UpdateServer,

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
