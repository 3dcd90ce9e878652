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
};

struct WindowValues {
    std::optional<int> left, top, width, height, savedPpi;
    bool maximized = false;
};

// The per-user store of settings and per-mode defaults ("Brisko"/"Zarnex" in
// INI format). Every value name, type and built-in default is declared once.
class SettingsStore {
public:
    SettingsStore();
    // For tests: a store in the given INI file.
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    ProgramSettings programSettings() const;
    void setProgramSettings(const ProgramSettings& s);

    std::optional<QString> language() const;
    void setLanguage(const QString& code);

    std::optional<QString> lastFolder() const;
    void setLastFolder(const QString& folder);

    WindowValues windowValues() const;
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

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zarnex
