#pragma once

#include <QByteArrayView>
#include <QString>

namespace zarnex {

// Text bytes in the Windows ANSI code page of Western Europe, in which older
// tag and metadata writers stored their texts.
QString DecodeWindows1252(QByteArrayView bytes);

// UTF-8 when the bytes are valid UTF-8, else Windows-1252: metadata texts
// come in either, and no file name should get replacement characters.
QString DecodeUtf8OrWindows1252(QByteArrayView bytes);

} // namespace zarnex
