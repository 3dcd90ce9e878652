#include "settings/settings_store.h"

#include "base/app_paths.h"
#include "facts/regular_file.h"
#include "settings/settings_values.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace zarnex {

namespace {

using V = SettingsValue;

// The number a stored value holds, if it is a whole number in the value's range.
// An INI file hands every value back as text; values written by this process
// and not yet re-read come back with their own type.
std::optional<int> StoredNumber(const QSettings* s, const SettingsValueDecl& decl) {
    if (!s || !s->contains(decl.name))
        return std::nullopt;
    const QVariant v = s->value(decl.name);
    bool ok = false;
    qlonglong n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::QString:
        n = v.toString().toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok || n < decl.min || n > decl.max)
        return std::nullopt;
    return int(n);
}

// A boolean is stored as 1 or 0; a hand-edited true or false counts too.
std::optional<bool> StoredBool(const QSettings* s, const SettingsValueDecl& decl) {
    if (const std::optional<int> n = StoredNumber(s, decl))
        return *n != 0;
    if (!s || !s->contains(decl.name))
        return std::nullopt;
    const QVariant v = s->value(decl.name);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = v.toString().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<QString> StoredText(const QSettings* s, const SettingsValueDecl& decl) {
    if (!s || !s->contains(decl.name))
        return std::nullopt;
    const QVariant v = s->value(decl.name);
    // A hand-edited value with an unquoted comma reads as a list: not a text.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// Reads and writes nothing without a store (one that was refused): every
// value is then its built-in default.
class Reader {
public:
    explicit Reader(const QSettings* s)
        : m_s(s) {}

    bool boolean(V id) const {
        const auto& decl = SettingsDecl(id);
        return StoredBool(m_s, decl).value_or(decl.defaultNumber != 0);
    }
    int integer(V id) const {
        const auto& decl = SettingsDecl(id);
        return StoredNumber(m_s, decl).value_or(decl.defaultNumber);
    }
    // Option values read over the built-in defaults of the option structs.
    bool boolean(V id, bool fallback) const {
        return StoredBool(m_s, SettingsDecl(id)).value_or(fallback);
    }
    int integer(V id, int fallback) const {
        return StoredNumber(m_s, SettingsDecl(id)).value_or(fallback);
    }
    QString text(V id, const QString& fallback) const {
        return StoredText(m_s, SettingsDecl(id)).value_or(fallback);
    }
    std::optional<int> optionalInteger(V id) const { return StoredNumber(m_s, SettingsDecl(id)); }
    QString text(V id) const {
        const auto& decl = SettingsDecl(id);
        if (auto t = StoredText(m_s, decl))
            return *t;
        return QString::fromUtf16(decl.defaultText);
    }
    std::optional<QString> optionalText(V id) const { return StoredText(m_s, SettingsDecl(id)); }

private:
    const QSettings* m_s;
};

class Writer {
public:
    explicit Writer(QSettings* s)
        : m_s(s) {}

    // Booleans are stored as the numbers 1 and 0, never as "true"/"false".
    void boolean(V id, bool b) { set(id, b ? 1 : 0); }
    void integer(V id, int n) { set(id, n); }
    void optionalInteger(V id, const std::optional<int>& n) {
        if (n)
            integer(id, *n);
        else if (m_s)
            m_s->remove(SettingsDecl(id).name);
    }
    void text(V id, const QString& t) { set(id, t); }

private:
    void set(V id, const QVariant& v) {
        if (m_s)
            m_s->setValue(SettingsDecl(id).name, v);
    }
    QSettings* m_s;
};

// The three modes that share the file-name block store it under their own word.
struct FilenameKeys {
    V file, newName, renameOld, renameNew, addFront, addEnd, position, useSeparator, separator,
        useClamps, clamps;
};

constexpr FilenameKeys kNumberKeys{V::NumberFile,
                                   V::NumberFilenameNew,
                                   V::NumberFilenameRenameOld,
                                   V::NumberFilenameRenameNew,
                                   V::NumberFilenameAddFront,
                                   V::NumberFilenameAddEnd,
                                   V::NumberPosition,
                                   V::NumberUseSeparator,
                                   V::NumberSeparator,
                                   V::NumberUseClamps,
                                   V::NumberClamps};
constexpr FilenameKeys kDateKeys{V::DateFile,
                                 V::DateFilenameNew,
                                 V::DateFilenameRenameOld,
                                 V::DateFilenameRenameNew,
                                 V::DateFilenameAddFront,
                                 V::DateFilenameAddEnd,
                                 V::DatePosition,
                                 V::DateUseSeparator,
                                 V::DateSeparator,
                                 V::DateUseClamps,
                                 V::DateClamps};
constexpr FilenameKeys kTagKeys{V::TagFile,
                                V::TagFilenameNew,
                                V::TagFilenameRenameOld,
                                V::TagFilenameRenameNew,
                                V::TagFilenameAddFront,
                                V::TagFilenameAddEnd,
                                V::TagPosition,
                                V::TagUseSeparator,
                                V::TagSeparator,
                                V::TagUseClamps,
                                V::TagClamps};

FilenameOptions ReadFilename(const Reader& r, const FilenameKeys& k, const FilenameOptions& d) {
    FilenameOptions f = d;
    // The conversion starts at its first entry; codes 0..3 leave it there.
    f.conversion = NameConversion::NameUpper;
    f.setStoredCode(r.integer(k.file, d.storedCode()));
    f.newName = r.text(k.newName, d.newName);
    f.replaceOld = r.text(k.renameOld, d.replaceOld);
    f.replaceNew = r.text(k.renameNew, d.replaceNew);
    f.addFront = r.text(k.addFront, d.addFront);
    f.addEnd = r.text(k.addEnd, d.addEnd);
    f.position = r.integer(k.position, d.position == Position::Back ? 0 : 1) == 0 ? Position::Back
                                                                                  : Position::Front;
    f.useSeparator = r.boolean(k.useSeparator, d.useSeparator);
    f.separator = r.text(k.separator, d.separator);
    f.useClamps = r.boolean(k.useClamps, d.useClamps);
    f.clamps = Clamps(r.integer(k.clamps, int(d.clamps)));
    return f;
}

void WriteFilename(Writer& w, const FilenameKeys& k, const FilenameOptions& f) {
    w.integer(k.file, f.storedCode());
    w.text(k.newName, f.newName);
    w.text(k.renameOld, f.replaceOld);
    w.text(k.renameNew, f.replaceNew);
    w.text(k.addFront, f.addFront);
    w.text(k.addEnd, f.addEnd);
    w.integer(k.position, f.position == Position::Back ? 0 : 1);
    w.boolean(k.useSeparator, f.useSeparator);
    w.text(k.separator, f.separator);
    w.boolean(k.useClamps, f.useClamps);
    w.integer(k.clamps, int(f.clamps));
}

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(UserSettingsFile()) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_fileName(iniFile) {
    // The store opens its file by name and waits for a writer if it is a
    // pipe: only a regular file (or none yet) is handed to it.
    m_refused = QFileInfo::exists(iniFile) && !IsRegularFile(iniFile);
    if (!m_refused)
        m_settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

ProgramSettings SettingsStore::programSettings() const {
    const Reader r(m_settings.get());
    ProgramSettings s;
    s.updateCheck = r.boolean(V::UpdateCheck);
    s.createProtocols = r.boolean(V::CreateProtocols);
    s.saveWindowPos = r.boolean(V::SaveWindowPos);
    return s;
}

void SettingsStore::setProgramSettings(const ProgramSettings& s) {
    Writer w(m_settings.get());
    w.boolean(V::UpdateCheck, s.updateCheck);
    w.boolean(V::SaveWindowPos, s.saveWindowPos);
    w.boolean(V::CreateProtocols, s.createProtocols);
}

std::optional<QString> SettingsStore::language() const {
    return Reader(m_settings.get()).optionalText(V::Language);
}

void SettingsStore::setLanguage(const QString& code) {
    Writer(m_settings.get()).text(V::Language, code);
}

QString SettingsStore::updateServer() const {
    return Reader(m_settings.get()).text(V::UpdateServer);
}

std::optional<QString> SettingsStore::lastFolder() const {
    return Reader(m_settings.get()).optionalText(V::LastFolder);
}

void SettingsStore::setLastFolder(const QString& folder) {
    Writer(m_settings.get()).text(V::LastFolder, folder);
}

WindowValues SettingsStore::windowValues() const {
    const Reader r(m_settings.get());
    WindowValues v;
    v.left = r.optionalInteger(V::MainPosL);
    v.top = r.optionalInteger(V::MainPosT);
    v.width = r.optionalInteger(V::MainWidth);
    v.height = r.optionalInteger(V::MainHeight);
    v.savedPpi = r.optionalInteger(V::SavedPPI);
    v.maximized = r.boolean(V::MainMaximized);
    return v;
}

void SettingsStore::setWindowValues(const WindowValues& v) {
    Writer w(m_settings.get());
    w.boolean(V::SaveWindowPos, true);
    w.boolean(V::MainMaximized, v.maximized);
    w.optionalInteger(V::SavedPPI, v.savedPpi);
    w.optionalInteger(V::MainWidth, v.width);
    w.optionalInteger(V::MainHeight, v.height);
    w.optionalInteger(V::MainPosL, v.left);
    w.optionalInteger(V::MainPosT, v.top);
}

NumberOptions SettingsStore::numberOptions() const {
    const Reader r(m_settings.get());
    const NumberOptions d;
    NumberOptions o;
    o.filename = ReadFilename(r, kNumberKeys, d.filename);
    o.useNulls = r.boolean(V::NumberUseNulls, d.useNulls);
    o.customWidth = r.integer(V::NumberNullsAutomatic, d.customWidth ? 1 : 0) != 0;
    o.width = r.integer(V::NumberNulls, d.width);
    o.setStart = r.boolean(V::NumberSetStart, d.setStart);
    o.startNumber = r.integer(V::NumberStartNumber, int(d.startNumber));
    return o;
}

void SettingsStore::setNumberOptions(const NumberOptions& o) {
    Writer w(m_settings.get());
    WriteFilename(w, kNumberKeys, o.filename);
    w.boolean(V::NumberUseNulls, o.useNulls);
    w.integer(V::NumberNullsAutomatic, o.customWidth ? 1 : 0);
    w.integer(V::NumberNulls, o.width);
    w.boolean(V::NumberSetStart, o.setStart);
    w.integer(V::NumberStartNumber, int(o.startNumber));
}

DateOptions SettingsStore::dateOptions() const {
    const Reader r(m_settings.get());
    const DateOptions d;
    DateOptions o;
    o.filename = ReadFilename(r, kDateKeys, d.filename);
    o.source = DateSource(r.integer(V::DateType, int(d.source)));
    o.format = r.text(V::DateFormat, d.format);
    return o;
}

void SettingsStore::setDateOptions(const DateOptions& o) {
    Writer w(m_settings.get());
    WriteFilename(w, kDateKeys, o.filename);
    w.integer(V::DateType, int(o.source));
    w.text(V::DateFormat, o.format);
}

TagOptions SettingsStore::tagOptions() const {
    const Reader r(m_settings.get());
    const TagOptions d;
    TagOptions o;
    o.filename = ReadFilename(r, kTagKeys, d.filename);
    o.format = r.text(V::TagFormat, d.format);
    return o;
}

void SettingsStore::setTagOptions(const TagOptions& o) {
    Writer w(m_settings.get());
    WriteFilename(w, kTagKeys, o.filename);
    w.text(V::TagFormat, o.format);
}

IndividualOptions SettingsStore::individualOptions() const {
    const Reader r(m_settings.get());
    const IndividualOptions d;
    IndividualOptions o;
    o.newOn = r.boolean(V::IndividualNew, d.newOn);
    o.newFilename = r.text(V::IndividualNewFilename, d.newFilename);
    o.newDateBase = DateSource(r.integer(V::IndividualNewDateBase, int(d.newDateBase)));
    o.replaceOn = r.boolean(V::IndividualReplace, d.replaceOn);
    o.replaceOld = r.text(V::IndividualReplaceOld, d.replaceOld);
    o.replaceNew = r.text(V::IndividualReplaceNew, d.replaceNew);
    o.replaceCount = r.integer(V::IndividualReplaceCount, d.replaceCount);
    o.replaceCaseSensitive = r.boolean(V::IndividualReplaceCaseSensitive, d.replaceCaseSensitive);
    o.replaceExtension = r.boolean(V::IndividualReplaceExtension, d.replaceExtension);
    o.convertOn = r.boolean(V::IndividualConvert, d.convertOn);
    o.convertOption = CaseRule(r.integer(V::IndividualConvertOption, int(d.convertOption)));
    o.convertApply = ConvertTarget(r.integer(V::IndividualConvertApply, int(d.convertApply)));
    o.removeOn = r.boolean(V::IndividualRemove, d.removeOn);
    o.removeChars = r.text(V::IndividualRemoveChars, d.removeChars);
    o.removeCaseSensitive = r.boolean(V::IndividualRemoveCaseSensitive, d.removeCaseSensitive);
    o.removeExtension = r.boolean(V::IndividualRemoveExtension, d.removeExtension);
    o.removeFrom = r.boolean(V::IndividualRemoveFrom, d.removeFrom);
    o.removeFromNumber = r.text(V::IndividualRemoveFromNumber, d.removeFromNumber);
    o.removeTo = r.boolean(V::IndividualRemoveTo, d.removeTo);
    o.removeToNumber = r.text(V::IndividualRemoveToNumber, d.removeToNumber);
    return o;
}

void SettingsStore::setIndividualOptions(const IndividualOptions& o) {
    Writer w(m_settings.get());
    w.boolean(V::IndividualNew, o.newOn);
    w.text(V::IndividualNewFilename, o.newFilename);
    w.integer(V::IndividualNewDateBase, int(o.newDateBase));
    w.boolean(V::IndividualReplace, o.replaceOn);
    w.text(V::IndividualReplaceOld, o.replaceOld);
    w.text(V::IndividualReplaceNew, o.replaceNew);
    w.integer(V::IndividualReplaceCount, o.replaceCount);
    w.boolean(V::IndividualReplaceCaseSensitive, o.replaceCaseSensitive);
    w.boolean(V::IndividualReplaceExtension, o.replaceExtension);
    w.boolean(V::IndividualConvert, o.convertOn);
    w.integer(V::IndividualConvertOption, int(o.convertOption));
    w.integer(V::IndividualConvertApply, int(o.convertApply));
    w.boolean(V::IndividualRemove, o.removeOn);
    w.text(V::IndividualRemoveChars, o.removeChars);
    w.boolean(V::IndividualRemoveCaseSensitive, o.removeCaseSensitive);
    w.boolean(V::IndividualRemoveExtension, o.removeExtension);
    w.boolean(V::IndividualRemoveFrom, o.removeFrom);
    w.text(V::IndividualRemoveFromNumber, o.removeFromNumber);
    w.boolean(V::IndividualRemoveTo, o.removeTo);
    w.text(V::IndividualRemoveToNumber, o.removeToNumber);
}

void SettingsStore::sync() {
    flush();
}

bool SettingsStore::flush() {
    if (!m_settings)
        return false;
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const {
    return m_fileName;
}

} // namespace zarnex
