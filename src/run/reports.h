#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

namespace zarnex {

// One stored protocol as the Reports page shows it.
struct ReportEntry {
    QString path;    // full path of the protocol file
    QString caption; // its first line, header size reduced

    friend bool operator==(const ReportEntry& a, const ReportEntry& b) {
        return a.path == b.path && a.caption == b.caption;
    }
    friend bool operator!=(const ReportEntry& a, const ReportEntry& b) { return !(a == b); }
};

// Lists the protocols of one folder and remembers what it read: a file whose
// name, size and change times are the same as at the last listing is not
// opened again, so listing a folder of many protocols anew costs one
// directory read, not one read per protocol.
class ReportCatalog {
public:
    // folder: ProtocolFolder() (looked up at each listing) when empty.
    explicit ReportCatalog(QString folder = QString());

    // Protocols whose first line opens like a protocol header, newest first.
    QVector<ReportEntry> list();
    // How many files were opened for their first line so far.
    qint64 filesRead() const { return m_filesRead; }

private:
    struct Known {
        qint64 size = -1;
        QDateTime modified;
        QDateTime statusChanged;
        QByteArray firstLine;
    };

    QString m_folder;
    QHash<QString, Known> m_known; // by file name
    qint64 m_filesRead = 0;
};

// Protocols of folder (ProtocolFolder() by default) whose first line opens like
// a protocol header, newest first; reads every file.
QVector<ReportEntry> ListReports(const QString& folder = QString());

// Deletes every visible *.html file of the folder and the journals of the
// runs beside it; returns how many could not be deleted.
int DeleteAllReports(const QString& folder = QString());

} // namespace zarnex
