#pragma once

#include <QString>
#include <QVector>

namespace zarnex {

// One stored protocol as the Reports page shows it.
struct ReportEntry {
    QString path;    // full path of the protocol file
    QString caption; // its first line, header size reduced
};

// Protocols of folder (ProtocolFolder() by default) whose first line opens like
// a protocol header, newest first.
QVector<ReportEntry> ListReports(const QString& folder = QString());

// Deletes every visible *.html file of the folder; returns how many could not be deleted.
int DeleteAllReports(const QString& folder = QString());

} // namespace zarnex
