#pragma once

#include "naming/options.h"

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace zarnex {

struct ProgramSettings {
    bool updateCheck = true;
    bool createProtocols = true;
    bool saveWindowPos = false;
    // The window's higher-contrast look (HigherContrast).
    bool higherContrast = false;
};

struct WindowValues {
    std::optional<int> left, top, width, height, savedPpi;
    bool maximized = false;
};

// The per-user store of settings and per-mode defaults (UserSettingsFile(), in
// INI format). Every value name, type and built-in default is declared once:
// the program's values in settings_values.cpp, the options of each mode in its
// table (option_schema.cpp) with the defaults of the option structs. Nothing
// is cached: every read asks the store anew. A value that is absent, of another type or out of its
// range reads as its built-in default (or "none" where it has none).
class SettingsStore {
public:
    // The user's store, UserSettingsFile().
    SettingsStore();
    // A store in the given INI file.
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    ProgramSettings programSettings() const;
    void setProgramSettings(const ProgramSettings& s);

    std::optional<QString> language() const;
    void setLanguage(const QString& code);

    // Address of the folder on the update server (never written by the program).
    QString updateServer() const;

    std::optional<QString> lastFolder() const;
    void setLastFolder(const QString& folder);

    WindowValues windowValues() const;
    // Also stores SaveWindowPos as true; an absent value is removed from the store.
    void setWindowValues(const WindowValues& v);

    NumberOptions numberOptions() const;
    void setNumberOptions(const NumberOptions& o);
    DateOptions dateOptions() const;
    void setDateOptions(const DateOptions& o);
    TagOptions tagOptions() const;
    void setTagOptions(const TagOptions& o);
    IndividualOptions individualOptions() const;
    void setIndividualOptions(const IndividualOptions& o);

    void sync();
    // Writes pending values now; false when the store could not be written.
    bool flush();
    // The file that holds the store.
    QString fileName() const;
    // True when that file is a pipe, a device or a folder: it is never opened,
    // every value reads as its default and nothing is stored.
    bool refused() const { return m_refused; }

private:
    QString m_fileName;
    bool m_refused = false;
    std::unique_ptr<QSettings> m_settings; // null when refused
};

} // namespace zarnex
