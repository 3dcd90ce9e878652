#pragma once

#include <QProcess>
#include <QString>

namespace zarnex::test {

// The case-folding FUSE file system (tests/support/casefold_fuse.c) mounted
// over a backing folder for the lifetime of the object, where /dev/fuse exists
// and mounting works.
class CaseFoldMount {
public:
    // program: the built file system; empty when it was not built.
    CaseFoldMount(const QString& program, const QString& backing, const QString& mountPoint);
    ~CaseFoldMount();
    CaseFoldMount(const CaseFoldMount&) = delete;
    CaseFoldMount& operator=(const CaseFoldMount&) = delete;

    bool mounted() const { return m_problem.isEmpty(); }
    // Why it is not mounted, for the message of a skipped test.
    QString problem() const { return m_problem; }

private:
    QString m_mountPoint;
    QProcess m_server;
    QString m_problem;
};

} // namespace zarnex::test
