/*
 * Declares the program's own stored values in one constexpr table indexed by SettingsValue, and
 * hands out each entry through SettingsDecl. Small constexpr builders fill the declaration fields
 * for each kind of value, and a compile-time check keeps the table in enum order.
 */
#include "settings/settings_values.h"

#include <array>

namespace zarnex {

namespace {

using V = SettingsValue;
using T = SettingsType;

// Used as a min and max pair, kAny and kAll let a read accept every int.
constexpr int kAny = INT_MIN;
constexpr int kAll = INT_MAX;

// A boolean keeps its default as 0 or 1 in defaultNumber and gets the unrestricted range.
constexpr SettingsValueDecl Bool(V id, const char* name, bool def) {
    return {id, QLatin1String(name), T::Boolean, true, def ? 1 : 0, nullptr, kAny, kAll};
}
constexpr SettingsValueDecl Int(V id, const char* name, int def, int min, int max) {
    return {id, QLatin1String(name), T::Integer, true, def, nullptr, min, max};
}
// hasDefault is false, so an absent or out-of-range value reads as none.
constexpr SettingsValueDecl IntNone(V id, const char* name, int min, int max) {
    return {id, QLatin1String(name), T::Integer, false, 0, nullptr, min, max};
}
constexpr SettingsValueDecl Text(V id, const char* name, const char16_t* def) {
    return {id, QLatin1String(name), T::String, true, 0, def, 0, 0};
}
constexpr SettingsValueDecl TextNone(V id, const char* name) {
    return {id, QLatin1String(name), T::String, false, 0, nullptr, 0, 0};
}

// The array's size is the enum count, so a surplus entry fails to compile.
constexpr std::array<SettingsValueDecl, kSettingsValueCount> kTable = {{
    Bool(V::UpdateCheck, "UpdateCheck", true),
    Bool(V::CreateProtocols, "CreateProtocols", true),
    Bool(V::SaveWindowPos, "SaveWindowPos", false),
    Bool(V::HigherContrast, "HigherContrast", false),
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
}};

// Position i must hold id i, because SettingsDecl indexes the array by the enum's value.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (std::size_t(kTable[i].id) != i)
            return false;
    return true;
}
static_assert(InIdOrder(), "the settings table must follow the order of SettingsValue");

} // namespace

const SettingsValueDecl& SettingsDecl(SettingsValue v) {
    // v must be a real value and not Count, which lies one past the end.
    return kTable[std::size_t(v)];
}

} // namespace zarnex
