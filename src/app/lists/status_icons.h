#pragma once

#include <QIcon>

namespace zarnex {

// Small pictures of the row lists, drawn by us at 16 and 32 pixels. Made on
// first use, so only once a QGuiApplication exists.
const QIcon& RenamedIcon();  // green tick
const QIcon& FailedIcon();   // orange cross
const QIcon& ConflictIcon(); // warning triangle

} // namespace zarnex
