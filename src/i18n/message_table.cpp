#include "i18n/message_table.h"

namespace zarnex {

MessageTable::MessageTable() {
    m_texts.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        m_texts.append(QString());
}

QString MessageTable::text(int id) const {
    if (id < 0 || id >= kCount)
        return QString();
    return m_texts.at(id);
}

QString MessageTable::text(QStringView name) const { return text(idOf(name)); }

void MessageTable::setText(int id, const QString& text) {
    if (id >= 0 && id < kCount)
        m_texts[id] = text;
}

QString MessageTable::nameOf(int id) { return QStringLiteral("Str") + QString::number(id); }

int MessageTable::idOf(QStringView name) {
    if (name.size() < 4 || name.left(3).compare(u"str", Qt::CaseInsensitive) != 0)
        return -1;
    bool ok = false;
    const int id = name.mid(3).toInt(&ok);
    if (!ok || id < 0 || id >= kCount || name.mid(3).startsWith(u'+'))
        return -1;
    return id;
}

} // namespace zarnex
