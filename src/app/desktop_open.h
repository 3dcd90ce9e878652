#pragma once

class QUrl;

namespace zarnex {

// Hands a file or a web address to the desktop's program for it. False when
// the desktop has no program for the file's type or the hand-over failed, so
// the caller can say so instead of leaving the click without an answer.
bool OpenWithDesktop(const QUrl& url);

} // namespace zarnex
