/*
 * Keeps named sets of one mode's options as INI files in that mode's own subfolder. A name is
 * checked before any path is built from it. save writes into a ".new" file and renames it over the
 * old preset, so no stale value stays. load reads the options through SettingsStore, then reads
 * the file again as raw INI to list the keys the mode's schema does not know.
 */
#include "run/presets.h"

#include "settings/option_schema.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zarnex {

namespace {

const QString kSuffix = QStringLiteral(".ini");

// The settings values of a mode's table.
QStringList KeysOf(RenameMode mode) {
    // The defaults variant is visited only to learn the options type, whose schema gives the keys;
    // rows without a key add nothing.
    QStringList keys;
    std::visit(
        [&keys](const auto& defaults) {
            using Options = std::decay_t<decltype(defaults)>;
            for (const OptionRow<Options>& row : OptionSchema<Options>())
                if (!row.key.isEmpty())
                    keys << row.key;
        },
        Describe(mode).builtInDefaults());
    return keys;
}

QString NameRefused(const QString& name) {
    return QStringLiteral("'%1' is no name for a preset").arg(name);
}

} // namespace

QString PresetFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Brisko/Zarnex/presets");
}

// For example, "x.", " x" and "a/b" are refused, and so is any name over 200 characters or holding
// DEL or a character below 0x20.
bool ValidPresetName(const QString& name) {
    if (name.isEmpty() || name.size() > 200 || name.contains(QStringLiteral("..")))
        return false;
    if (name.endsWith(u'.') || name.endsWith(u' ') || name.startsWith(u' '))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// m_folder ends in '/', so fileOf can append the name and ".ini" directly.
Presets::Presets(RenameMode mode, QString folder)
    : m_mode(mode)
    , m_folder(folder + u'/' + QString(Describe(mode).word) + u'/') {}

QStringList Presets::names() const {
    QStringList names;
    // Files whose names fail ValidPresetName are left out, so every listed name can also be
    // loaded, renamed and removed.
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(kSuffix.size());
        if (ValidPresetName(name))
            names << name;
    }
    return names;
}

QString Presets::fileOf(const QString& name) const {
    return m_folder + name + kSuffix;
}

QString Presets::save(const QString& name, const ModeOptions& options) const {
    if (!ValidPresetName(name))
        return NameRefused(name);
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder %1 could not be made").arg(m_folder);
    // Written whole into a new file, so that no value of an earlier preset stays.
    const QString file = fileOf(name);
    // A ".new" file left from an earlier failed save is removed first, so it cannot mix into this
    // one.
    const QString fresh = file + QStringLiteral(".new");
    QFile::remove(fresh);
    {
        // The store lives in its own scope so that it is done with the file before the rename.
        SettingsStore store(fresh);
        Describe(m_mode).save(store, options);
        if (store.refused() || !store.flush()) {
            QFile::remove(fresh);
            return QStringLiteral("%1 could not be written").arg(file);
        }
    }
    // QFile::rename does not replace an existing file, hence the removal first.
    QFile::remove(file);
    if (!QFile::rename(fresh, file)) {
        QFile::remove(fresh);
        return QStringLiteral("%1 could not be written").arg(file);
    }
    return {};
}

Presets::Loaded Presets::load(const QString& name) const {
    Loaded out;
    const QString file = fileOf(name);
    if (!ValidPresetName(name) || !QFileInfo(file).isFile()) {
        out.error = QStringLiteral("no preset '%1' (%2)").arg(name, file);
        return out;
    }
    const SettingsStore store(file);
    if (store.refused()) {
        out.error = QStringLiteral("%1 could not be read").arg(file);
        return out;
    }
    // ok is set before the raw read and reset to false if that read fails.
    out.ok = true;
    out.options = Describe(m_mode).load(store);
    const QStringList known = KeysOf(m_mode);
    const QSettings raw(file, QSettings::IniFormat);
    if (raw.status() != QSettings::NoError) {
        out.ok = false;
        out.error = QStringLiteral("%1 could not be read").arg(file);
        return out;
    }
    // Unknown keys are reported, not refused; load still succeeds.
    for (const QString& key : raw.allKeys())
        if (!known.contains(key))
            out.unknownKeys << key;
    return out;
}

QString Presets::rename(const QString& from, const QString& to) const {
    if (!ValidPresetName(to))
        return NameRefused(to);
    if (!ValidPresetName(from) || !QFileInfo(fileOf(from)).isFile())
        return QStringLiteral("no preset '%1'").arg(from);
    // Renaming a preset to its own name succeeds without touching the file, once the checks above
    // have passed.
    if (from == to)
        return {};
    // An existing target is refused, since QFile::rename would not replace it.
    if (QFileInfo::exists(fileOf(to)))
        return QStringLiteral("a preset '%1' exists already").arg(to);
    if (!QFile::rename(fileOf(from), fileOf(to)))
        return QStringLiteral("%1 could not be renamed").arg(fileOf(from));
    return {};
}

QString Presets::remove(const QString& name) const {
    // An invalid name and a failed removal give the same message.
    if (!ValidPresetName(name) || !QFile::remove(fileOf(name)))
        return QStringLiteral("no preset '%1' could be deleted").arg(name);
    return {};
}

} // namespace zarnex
