#pragma once

#include "i18n/message_ids.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zarnex {

// The numbered messages Str0 to Str90 that the program composes texts from.
// Empty until a language is applied; a message a language file lacks keeps
// the text it had before.
class MessageTable {
public:
    static constexpr int kCount = 91;  // Str0 .. Str90 stand in the list
    static constexpr int kCopied = 80; // Str0 .. Str79 are the ones in use

    MessageTable();

    // Empty for an id outside 0 .. kCount-1.
    QString text(int id) const;
    QString text(Msg id) const { return text(int(id)); }
    // Lookup by name ("Str18", letter case free); empty when unknown.
    QString text(QStringView name) const;
    void setText(int id, const QString& text);

    // "Str" + id.
    static QString nameOf(int id);
    // The id of a name like "str7", or -1.
    static int idOf(QStringView name);

private:
    QStringList m_texts;
};

} // namespace zarnex
