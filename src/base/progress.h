#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace zarnex {

// Called by long work now and then with how far it got; never required.
// current: the file in hand (may be empty).
using ProgressFn = std::function<void(qint64 done, qint64 total, const QString& current)>;

} // namespace zarnex
