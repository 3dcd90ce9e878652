/*
 * Reads and writes the per-user INI store through QSettings. For each call, SettingsStore builds a
 * short-lived Reader or Writer over its QSettings pointer, and these go through the parsers
 * StoredNumber, StoredBool and StoredText. Program values take their names, ranges and defaults
 * from SettingsDecl. Mode options walk the mode's OptionSchema rows and apply each value through
 * the row's get or set. A null QSettings pointer, kept when the file is refused, makes every read
 * fall back to a default and every write do nothing. flush asks QSettings to sync and reports its
 * status.
 */
#include "settings/settings_store.h"

#include "base/app_paths.h"
#include "facts/regular_file.h"
#include "settings/option_schema.h"
#include "settings/settings_values.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <climits>

namespace zarnex {

namespace {

using V = SettingsValue;

// The number a stored value holds, if it is a whole number in the value's range.
// An INI file hands every value back as text; values written by this process
// and not yet re-read come back with their own type.
std::optional<int> StoredNumber(const QSettings* s, QAnyStringView name, int min, int max) {
    // Without a store, or without the name in it, the result is none, so each caller falls back to
    // its default or to none.
    if (!s || !s->contains(name))
        return std::nullopt;
    const QVariant v = s->value(name);
    bool ok = false;
    qlonglong n = 0;
    // The stored type decides the parse: integer types convert directly, and text from an INI file
    // is parsed as a decimal number. Any other type, such as a list or a bool, leaves ok false.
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
    // The range check runs on the 64-bit value before narrowing, so "5000000000" is refused rather
    // than wrapped into an int. With min 1, a stored "0" also reads as none.
    if (!ok || n < min || n > max)
        return std::nullopt;
    return int(n);
}

// A boolean is stored as 1 or 0; a hand-edited true or false counts too.
std::optional<bool> StoredBool(const QSettings* s, QAnyStringView name) {
    // A number is tried first over the whole int range, so "2" and "-1" read as true and "0" as
    // false. Only when that fails are a real bool and the words true and false tried.
    if (const std::optional<int> n = StoredNumber(s, name, INT_MIN, INT_MAX))
        return *n != 0;
    if (!s || !s->contains(name))
        return std::nullopt;
    const QVariant v = s->value(name);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    // Surrounding spaces are dropped and case is ignored, so " TRUE " reads as true. Any other
    // word reads as none.
    const QString text = v.toString().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<QString> StoredText(const QSettings* s, QAnyStringView name) {
    if (!s || !s->contains(name))
        return std::nullopt;
    const QVariant v = s->value(name);
    // A hand-edited value with an unquoted comma reads as a list: not a text.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// Reads and writes nothing without a store (one that was refused): every
// value is then its built-in default.
class Reader {
public:
    // Holds the store without owning it. A null pointer stands for a refused store.
    explicit Reader(const QSettings* s)
        : m_s(s) {}

    bool boolean(V id) const {
        const auto& decl = SettingsDecl(id);
        // An absent or unreadable value falls back to the declared default, which is kept as 0 or
        // 1 in defaultNumber.
        return StoredBool(m_s, decl.name).value_or(decl.defaultNumber != 0);
    }
    std::optional<int> optionalInteger(V id) const {
        const auto& decl = SettingsDecl(id);
        // No default is applied here: the caller gets none for an absent or out-of-range integer.
        return StoredNumber(m_s, decl.name, decl.min, decl.max);
    }
    QString text(V id) const {
        const auto& decl = SettingsDecl(id);
        if (auto t = StoredText(m_s, decl.name))
            return *t;
        // Any text is accepted as stored, even an empty one; only an absent value or a value that
        // is not a text gives the declared default.
        return QString::fromUtf16(decl.defaultText);
    }
    std::optional<QString> optionalText(V id) const {
        return StoredText(m_s, SettingsDecl(id).name);
    }

    // The options of a mode over their built-in defaults.
    template <typename Options> Options options() const {
        // Starts from the struct's own member defaults, so rows without a key or without a usable
        // stored value keep them.
        Options o;
        // Computed once before the loop, since the predating fallback of every row depends on it.
        const bool storedBefore = holdsAnyKey<Options>();
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            // A row with an empty key is stored by another row and is skipped here.
            if (row.key.isEmpty())
                continue;
            // A usable stored value wins. Otherwise the predating value applies only when the
            // store already holds older keys of the mode and lacks this key entirely. For example,
            // a store holding only the mode's original keys gets the predating value for an added
            // key, while an empty store keeps the struct default. A present but out-of-range value
            // also keeps the default. storedBefore is false without a store, so m_s is never
            // dereferenced when it is null.
            if (std::optional<OptionValue> v = value(row.key, row.type, row.min, row.max))
                row.set(o, *v);
            else if (row.predating && storedBefore && !m_s->contains(row.key))
                row.set(o, *row.predating);
        }
        return o;
    }

private:
    // Whether the store holds options of the mode from before an option was
    // added: any value of the mode's table, the added ones aside.
    template <typename Options> bool holdsAnyKey() const {
        // Without a store, nothing counts as stored before.
        if (!m_s)
            return false;
        // Rows with a predating value are left out, because their presence would not show that the
        // store is an older one.
        for (const OptionRow<Options>& row : OptionSchema<Options>())
            if (!row.key.isEmpty() && !row.predating && m_s->contains(row.key))
                return true;
        return false;
    }

    // Dispatches on the row's type. A stored value of the wrong kind reads as none rather than
    // being converted.
    std::optional<OptionValue> value(const QString& key, OptionType type, int min, int max) const {
        switch (type) {
        case OptionType::Switch:
            if (auto b = StoredBool(m_s, key))
                return *b;
            break;
        case OptionType::Number:
            // min and max come from the row. When a row leaves them unset they are INT_MIN and
            // INT_MAX, so any int passes.
            if (auto n = StoredNumber(m_s, key, min, max))
                return *n;
            break;
        case OptionType::Text:
            if (auto t = StoredText(m_s, key))
                return *t;
            break;
        }
        return std::nullopt;
    }

    const QSettings* m_s;
};

// Writes through the same pointer as the Reader; with a null store every write is dropped.
class Writer {
public:
    explicit Writer(QSettings* s)
        : m_s(s) {}

    // Booleans are stored as the numbers 1 and 0, never as "true"/"false".
    void boolean(V id, bool b) { set(SettingsDecl(id).name, b ? 1 : 0); }
    // An absent value removes the key, so a later read gives none instead of an earlier number.
    void optionalInteger(V id, const std::optional<int>& n) {
        if (n)
            set(SettingsDecl(id).name, *n);
        else if (m_s)
            m_s->remove(SettingsDecl(id).name);
    }
    void text(V id, const QString& t) { set(SettingsDecl(id).name, t); }

    // Every value of a mode's options, defaults included.
    template <typename Options> void options(const Options& o) {
        // Every keyed row is written, defaults included. A later read therefore finds all of the
        // mode's keys, and holdsAnyKey does not mistake this store for one written before an
        // option existed.
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            if (row.key.isEmpty())
                continue;
            // The type the variant holds decides the write: bools as 1 or 0, ints as numbers, and
            // texts as strings.
            const OptionValue v = row.get(o);
            if (const bool* b = std::get_if<bool>(&v))
                set(row.key, *b ? 1 : 0);
            else if (const int* n = std::get_if<int>(&v))
                set(row.key, *n);
            else
                set(row.key, std::get<QString>(v));
        }
    }

private:
    void set(QAnyStringView name, const QVariant& v) {
        if (m_s)
            m_s->setValue(name, v);
    }
    QSettings* m_s;
};

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(UserSettingsFile()) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_fileName(iniFile) {
    // The store opens its file by name and waits for a writer if it is a
    // pipe: only a regular file (or none yet) is handed to it.
    m_refused = QFileInfo::exists(iniFile) && !IsRegularFile(iniFile);
    // A refused store keeps m_settings null, which Reader and Writer treat as having no store.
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
    s.higherContrast = r.boolean(V::HigherContrast);
    return s;
}

void SettingsStore::setProgramSettings(const ProgramSettings& s) {
    Writer w(m_settings.get());
    w.boolean(V::UpdateCheck, s.updateCheck);
    w.boolean(V::SaveWindowPos, s.saveWindowPos);
    w.boolean(V::CreateProtocols, s.createProtocols);
    w.boolean(V::HigherContrast, s.higherContrast);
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
    return Reader(m_settings.get()).options<NumberOptions>();
}

void SettingsStore::setNumberOptions(const NumberOptions& o) {
    Writer(m_settings.get()).options(o);
}

DateOptions SettingsStore::dateOptions() const {
    return Reader(m_settings.get()).options<DateOptions>();
}

void SettingsStore::setDateOptions(const DateOptions& o) {
    Writer(m_settings.get()).options(o);
}

TagOptions SettingsStore::tagOptions() const {
    return Reader(m_settings.get()).options<TagOptions>();
}

void SettingsStore::setTagOptions(const TagOptions& o) {
    Writer(m_settings.get()).options(o);
}

IndividualOptions SettingsStore::individualOptions() const {
    return Reader(m_settings.get()).options<IndividualOptions>();
}

void SettingsStore::setIndividualOptions(const IndividualOptions& o) {
    Writer(m_settings.get()).options(o);
}

void SettingsStore::sync() {
    // The write status from flush is dropped here; callers that need it call flush.
    flush();
}

bool SettingsStore::flush() {
    // With no store there is nothing to write, and this is reported as a failure.
    if (!m_settings)
        return false;
    // sync writes pending changes to the file and picks up changes made to it. The status that
    // follows tells whether this worked.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const {
    return m_fileName;
}

} // namespace zarnex
