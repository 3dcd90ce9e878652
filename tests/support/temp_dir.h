#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace zarnex::test {

// A fresh directory per test, removed afterwards, with helpers to lay out real
// files with given contents and times.
class TempDir {
public:
    TempDir();
    // Removes what the tests left by descriptors first: names that are not
    // UTF-8 and trees deeper than PATH_MAX are more than Qt's clean-up reaches.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    QString path() const { return m_dir.path(); }
    // Absolute path of a relative name inside the directory.
    QString path(const QString& relative) const;

    // Creates the file (and missing parent folders) and returns its absolute path.
    QString write(const QString& relative, const QByteArray& contents = {});
    QString mkdir(const QString& relative);
    // Folders inside one another below relative, made each relative to the one
    // before, until the path is longer than bytes (past PATH_MAX no single
    // system call reaches it). Returns the path ending in '/'; bottom, when
    // given, receives a descriptor of the last folder for the caller to close.
    QString mkdirDeep(const QString& relative, int bytes, int* bottom = nullptr);

    // Sets access and modification time of an existing file.
    static void setModified(const QString& absolutePath, const QDateTime& when);
    static QByteArray read(const QString& absolutePath);

private:
    QTemporaryDir m_dir;
};

// Removes everything inside the folder open as dir (its own descriptor stays).
void RemoveAllBelow(int dir);

} // namespace zarnex::test
