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

    QString path() const { return m_dir.path(); }
    // Absolute path of a relative name inside the directory.
    QString path(const QString& relative) const;

    // Creates the file (and missing parent folders) and returns its absolute path.
    QString write(const QString& relative, const QByteArray& contents = {});
    QString mkdir(const QString& relative);

    // Sets access and modification time of an existing file.
    static void setModified(const QString& absolutePath, const QDateTime& when);
    static QByteArray read(const QString& absolutePath);

private:
    QTemporaryDir m_dir;
};

} // namespace zarnex::test
