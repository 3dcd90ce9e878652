#pragma once

#include "i18n/message_ids.h"
#include "run/rename_run.h"
#include "run/rows.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zarnex {

class MessageTable;

struct ProtocolOutcome {
    QString path;  // the file written; empty when none was written
    QString error; // why writing failed; empty on success or for an empty run
};

// The first line of every protocol: a head that declares the file's encoding,
// so a browser never guesses another one for the names. The header line that
// the Reports page shows comes right after it.
inline constexpr char kProtocolCharsetLine[] = "<head><meta charset=\"utf-8\"></head>";

// Writes the HTML protocol of a run into folder (ProtocolFolder() by default).
// captions: the four column captions folder, old name, new name, error text.
// locale: the language of the messages, for the month name in the header.
// A run that finishes in the same second as an earlier one gets its own file
// (yyyyMMddhhmmss-2.html, -3, ...), never the earlier one's.
ProtocolOutcome WriteProtocol(const RunResult& run, RenameMode mode, const MessageTable& messages,
                              const QStringList& captions, const QDateTime& finished,
                              const QString& folder = QString(), const QLocale& locale = QLocale());

// The same with the title message given (an undo has its own), named stem.html
// where stem is given and free (a run is named when its journal is made).
ProtocolOutcome WriteProtocol(const RunResult& run, Msg title, const MessageTable& messages,
                              const QStringList& captions, const QDateTime& finished,
                              const QString& folder, const QLocale& locale, const QString& stem);

} // namespace zarnex
