#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zarnex {

// Names on Linux are bytes. Most are UTF-8, but archives from older systems
// keep names in Latin-1 or Windows-1252, and such a file must still be found,
// read and renamed. Text holds a name without loss: every byte that is not
// part of valid UTF-8 becomes one code unit U+DC80..U+DCFF (a lone low
// surrogate, which decoding valid UTF-8 never gives), and encoding turns each
// such unit back into its byte. A valid UTF-8 name comes back byte for byte.
// (Qt's own file-name codec puts U+FFFD in place of bad bytes, which loses
// them.)

// The text of a name or path as the file system gave it.
QString NameToText(QByteArrayView bytes);

// True when every byte is ASCII: the name is its own text, in any decoding.
bool IsAsciiBytes(QByteArrayView bytes);

// The exact bytes of a name or path held as text: UTF-8, with every escaped
// byte written as itself. A lone surrogate that is no escaped byte (text typed
// or built, never read from disk) becomes U+FFFD.
QByteArray NativePath(QStringView text);

// The same, appended to out without a temporary.
void AppendNative(QByteArray& out, QStringView text);

// True when the text holds bytes that are not UTF-8.
bool HoldsRawBytes(QStringView text);

// A name in a legacy encoding as real characters: every byte that was not
// UTF-8 becomes the Windows-1252 character it stood for, so the name is
// written as UTF-8. The five bytes that code page leaves unassigned stay the
// bytes they were: a conversion never loses a byte to U+FFFD.
QString Utf8FromLegacy(QStringView text);

// The text with every byte that is not UTF-8 written as a visible escape,
// "caf\xE9.txt": a record that tells such a byte from the character it may
// stand for ("\xFF" is not "ÿ").
QString TextWithByteEscapes(QStringView text);

// The text for people to read: every byte that was not UTF-8 as the
// Windows-1252 character it most likely stood for (U+FFFD for the five bytes
// that code page leaves unassigned). New names are built from this text and
// so are written as UTF-8.
QString DisplayText(const QString& text);

} // namespace zarnex
