#pragma once

#include <QString>

#include <functional>

namespace zarnex::test {

// Makes a named pipe that nobody writes to: whoever opens it by name for
// reading, without care, waits for a writer for ever.
void MakeFifo(const QString& path);

// Runs call on a thread of its own and tells whether it came back. When it is
// still running after a generous time (a minute), the pipe's writing end is
// opened so that a reader blocked on it comes back, and false is returned.
bool ReturnsWithoutWaitingOn(const QString& fifo, const std::function<void()>& call);

} // namespace zarnex::test
