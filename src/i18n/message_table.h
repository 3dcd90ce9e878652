#pragma once

#include "i18n/message_ids.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zarnex {

// The numbered messages Str0 to Str90 that the program composes texts from,
// and the messages added after them (Str91 on). Empty until a language is
// applied; a message a language file lacks keeps the text it had before.
class MessageTable {
public:
    static constexpr int kCopied = 80;     // Str0 .. Str79 are in use
    static constexpr int kFirstAdded = 91; // Str80 .. Str90 stand in the list unused
    static constexpr int kCount = 150;     // Str91 .. Str149 are in use again

    // Ids whose texts are copied at each apply and read by the program.
    static constexpr bool inUse(int id) {
        return (id >= 0 && id < kCopied) || (id >= kFirstAdded && id < kCount);
    }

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
