#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

namespace zarnex {

// One language file, read once and then queried key by key. The format is a
// plain INI file of which only the section [FormMain] counts; section and key
// names ignore letter case, values are trimmed and cut at kMaxValueLength, and
// a value wrapped in one extra pair of angle brackets is unwrapped. Encodings:
// UTF-16LE with a byte-order mark, otherwise UTF-8 (with or without one).
class LanguageFile {
public:
    static constexpr int kMaxValueLength = 2047;
    // Larger files are read only up to this size; real ones are a few kB.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    LanguageFile() = default;

    // A missing, unreadable or non-regular file gives a file without keys.
    static LanguageFile read(const QString& path);
    static LanguageFile parse(const QByteArray& bytes);

    // The text stored under key, unwrapped; nullopt when the key is absent or
    // its value is empty ("<>" is present and gives the empty text).
    std::optional<QString> value(QStringView key) const;

    bool isEmpty() const { return m_values.isEmpty(); }

    // Removes the one extra pair of angle brackets that protects blanks and
    // markup at the ends of a value.
    static QString unwrap(const QString& raw);

private:
    QHash<QString, QString> m_values; // case-folded key -> trimmed, cut raw value
};

} // namespace zarnex
