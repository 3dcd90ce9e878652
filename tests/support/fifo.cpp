#include "support/fifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zarnex::test {

void MakeFifo(const QString& path) {
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(path).constData(), 0600)) << path.toStdString();
}

bool ReturnsWithoutWaitingOn(const QString& fifo, const std::function<void()>& call) {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool returned = done.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    // Free a reader stuck in open(): a writer that comes and goes lets it see
    // the end of the data.
    const QByteArray name = QFile::encodeName(fifo);
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    done.get(); // a failure inside the call is reported as its own
    return returned;
}

} // namespace zarnex::test
