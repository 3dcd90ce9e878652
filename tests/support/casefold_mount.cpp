/*
 * Mounts the case-folding file system for the object's lifetime: the constructor starts the given
 * program with the backing folder and mount point and waits until the mount point appears. Any
 * reason it could not mount is kept in m_problem, and an empty m_problem means mounted. The
 * destructor unmounts and stops the server.
 */
#include "support/casefold_mount.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {

namespace {

// A mount point shows another device than the folder it lies in.
bool IsMountPoint(const QString& path) {
    // The check is false if either stat fails, so a mount point that does not exist counts as not
    // mounted.
    struct stat self, parent;
    return ::stat(QFile::encodeName(path).constData(), &self) == 0 &&
           ::stat(QFile::encodeName(path + QStringLiteral("/..")).constData(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

} // namespace

CaseFoldMount::CaseFoldMount(const QString& program, const QString& backing,
                             const QString& mountPoint)
    : m_mountPoint(mountPoint) {
    if (program.isEmpty()) {
        m_problem = QStringLiteral("built without libfuse3 (scripts/install-deps.sh installs it)");
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_problem = QStringLiteral("/dev/fuse is missing or not usable here");
        return;
    }
    // The server's own look-ups must be the plain ones of the backing folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD"));
    env.remove(QStringLiteral("ZARNEX_CASEFOLD_ROOT"));
    m_server.setProcessEnvironment(env);
    // The channels are merged so that readAll after a failure holds both the server's normal
    // output and its errors for the problem text.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(program, {backing, mountPoint});
    if (!m_server.waitForStarted()) {
        m_problem = QStringLiteral("cannot start %1").arg(program);
        return;
    }
    // The mount point is polled every 20 ms for up to 10 s. A server that exits or runs out of
    // time is killed, and its output becomes the problem.
    const QDeadlineTimer deadline(10000);
    while (!IsMountPoint(mountPoint)) {
        if (m_server.state() != QProcess::Running || deadline.hasExpired()) {
            m_server.kill();
            m_server.waitForFinished();
            m_problem = QStringLiteral("mounting failed: ") +
                        QString::fromLocal8Bit(m_server.readAll()).trimmed();
            return;
        }
        QThread::msleep(20);
    }
}

CaseFoldMount::~CaseFoldMount() {
    // A server that never started, as after an early return in the constructor, or that has
    // already exited leaves nothing to unmount.
    if (m_server.state() == QProcess::NotRunning)
        return;
    // If fusermount3 fails, a lazy detach is tried. The server should then exit by itself; if it
    // has not within 10 s, it is killed.
    if (QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_mountPoint}) != 0)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

} // namespace zarnex::test
