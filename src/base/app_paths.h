#pragma once

#include <QString>

namespace zarnex {

// Folder of the language files, manuals and an optional bundled media library:
// beside the executable in a build tree, <prefix>/share/zarnex once installed.
// ZARNEX_DATA_DIR overrides it.
QString ProgramDataFolder();

// Per-user data folder, "<XDG data home>/Brisko Software/Zarnex/", ending in '/'.
QString DataFolder();

// "<XDG config home>/Brisko/Zarnex.conf": the per-user settings store.
QString UserSettingsFile();

// DataFolder() + "Logs/": where protocols are kept.
QString ProtocolFolder();

} // namespace zarnex
