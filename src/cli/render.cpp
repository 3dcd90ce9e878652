/*
 * Renders preview rows, run results and the list of reports, either as text for a reader or as
 * JSON for a script. Text output groups rows under folder headings, writes names through
 * OutputWriter::name and appends the flagged conflicts in brackets. JSON output puts each row
 * object on its own line and gives names both as escaped text and as base64 bytes. Preview and run
 * JSON begin with the same head from JsonHead, and the run adds its counts, summary and protocol
 * fields at the end. All output goes to the one OutputWriter the caller passes in.
 */
#include "cli/render.h"

#include "base/native_name.h"
#include "cli/cli_args.h"
#include "cli/output.h"
#include "i18n/message_table.h"
#include "i18n/plain_text.h"
#include "run/preview.h"

#include <QFileInfo>

namespace zarnex {

namespace {

// Rows of one folder stand under one heading line; a new heading comes
// whenever the folder changes from one row to the next.
class FolderHeadings {
public:
    void write(OutputWriter& out, const QString& folder) {
        // Compares only with the previous row's folder, so a folder whose rows are not adjacent
        // gets a heading again each time it comes back. Every group after the first is preceded by
        // a blank line.
        if (m_first || folder != m_last) {
            if (!m_first)
                out << '\n';
            out.name(folder);
            out << '\n';
            m_last = folder;
            m_first = false;
        }
    }

private:
    QString m_last;
    bool m_first = true;
};

void JsonField(OutputWriter& out, const char* name, const QString& value) {
    out << '"' << name << "\":";
    out.jsonString(value);
}

// A name as text (bytes that are not UTF-8 as "\xE9" escapes) and, beside it
// as name + "Bytes", its exact bytes in base64: the one field a script can
// trust to name the file.
void JsonName(OutputWriter& out, const char* name, const QString& value) {
    JsonField(out, name, value);
    // NativePath gives the bytes the file system uses, so a name shown with "\xE9" escapes still
    // comes back exactly from the base64.
    out << ",\"" << name << "Bytes\":\"" << NativePath(value).toBase64().constData() << '"';
}

void JsonHead(OutputWriter& out, RenameMode mode, bool dryRun) {
    out << "{\"mode\":";
    out.jsonString(ModeWord(mode));
    out << ",\"dryRun\":" << (dryRun ? "true" : "false") << ",\"rows\":[";
}

struct ConflictName {
    RowFlag flag;
    const char* json;
    const char* text;
};
// Conflicts are listed in the order of this table, in text and in JSON alike.
constexpr ConflictName kConflictNames[] = {
    {RowFlag::Duplicate, "duplicate", "another file gets this name too"},
    {RowFlag::Taken, "taken", "name taken by a file that keeps its name"},
    {RowFlag::InvalidName, "invalidName", "not a valid file name"},
    {RowFlag::BecomesHidden, "becomesHidden", "becomes hidden"},
    {RowFlag::HiddenByValue, "hiddenByValue", "the dot comes from the file: not renamed"},
};

void WriteConflicts(OutputWriter& out, const PreviewRow& row, bool json) {
    bool first = true;
    if (json) {
        out << ",\"conflicts\":[";
        for (const ConflictName& c : kConflictNames) {
            if (row.has(c.flag)) {
                out << (first ? "\"" : ",\"") << c.json << '"';
                first = false;
            }
        }
        out << ']';
        return;
    }
    for (const ConflictName& c : kConflictNames) {
        if (row.has(c.flag)) {
            // The first conflict opens "  [" and later ones are joined by "; ". A row flagged
            // InvalidName and BecomesHidden reads "  [not a valid file name; becomes hidden]".
            out << (first ? "  [" : "; ") << c.text;
            first = false;
        }
    }
    if (!first)
        out << ']';
}

const char* StatusWord(RowStatus status) {
    switch (status) {
    case RowStatus::Renamed:
        // Each word carries the comma after it, because the folder field follows directly.
        return "\"renamed\",";
    case RowStatus::Unchanged:
        return "\"unchanged\",";
    case RowStatus::Failed:
        break;
    }
    return "\"failed\",";
}

// A protocol's caption on one line: the header's own line breaks (<br>) become
// blanks; control characters the line holds, as they stand or spelled as
// character entities, are shown as escapes.
QString ShownCaption(const QString& caption) {
    // The inner VisibleEscapes makes raw controls visible before PlainText reads the markup.
    // simplified folds the resulting whitespace into single blanks. The outer pass catches
    // controls that PlainText produced from character entities.
    return VisibleEscapes(PlainText(VisibleEscapes(caption)).simplified());
}

} // namespace

qint64 WritePreview(OutputWriter& out, const std::vector<PreviewRow>& rows, RenameMode mode,
                    bool json) {
    qint64 marked = 0;
    if (json)
        JsonHead(out, mode, true);
    FolderHeadings headings;
    bool first = true;
    for (const PreviewRow& row : rows) {
        const bool noValue = row.noValue();
        // The bool adds 0 or 1.
        marked += noValue;
        if (json) {
            out << (first ? "\n{" : ",\n{");
            JsonName(out, "folder", row.folder);
            out << ',';
            JsonName(out, "oldName", row.oldName);
            out << ',';
            // A no-value row's new name is the marker, not a file name, so it gets no Bytes field.
            if (noValue)
                JsonField(out, "newName", row.newName);
            else
                JsonName(out, "newName", row.newName);
            out << ",\"noValue\":" << (noValue ? "true" : "false");
            WriteConflicts(out, row, true);
            out << '}';
        } else {
            headings.write(out, row.folder);
            out << (noValue ? "! " : "  ");
            out.name(row.oldName);
            out << " -> ";
            out.name(row.newName);
            WriteConflicts(out, row, false);
            out << '\n';
        }
        first = false;
    }
    if (json)
        out << "\n]}\n";
    return marked;
}

void WriteRunResult(OutputWriter& out, const RunReport& report, bool json) {
    const RunResult& run = report.run;
    if (json) {
        JsonHead(out, report.mode, false);
        bool first = true;
        for (const ResultRow& row : run.rows) {
            out << (first ? "\n{" : ",\n{");
            out << "\"status\":" << StatusWord(row.status);
            JsonName(out, "folder", row.folder);
            out << ',';
            JsonName(out, "oldName", row.oldName);
            out << ',';
            JsonName(out, "newName", row.newName);
            out << ',';
            JsonField(out, "error", PlainText(row.errorText));
            out << '}';
            first = false;
        }
        out << "\n],\"renamed\":" << run.successCount << ",\"failed\":" << run.failureCount
            << ",\"unchanged\":" << run.unchangedCount << ",\"untouched\":" << run.untouchedCount
            << ",\"stopped\":" << (run.stopped ? "true" : "false") << ",\"summary\":";
        out.jsonString(report.summary);
        out << ",\"protocol\":";
        // JSON null stands for no protocol path and for no protocol error alike.
        if (report.protocol.path.isEmpty())
            out << "null";
        else
            out.jsonString(report.protocol.path);
        out << ",\"protocolError\":";
        if (report.protocol.error.isEmpty())
            out << "null";
        else
            out.jsonString(report.protocol.error);
        out << "}\n";
        return;
    }

    FolderHeadings headings;
    for (const ResultRow& row : run.rows) {
        const bool failed = row.status == RowStatus::Failed;
        // In quiet mode only failed rows are printed.
        if (report.quiet && !failed)
            continue;
        headings.write(out, row.folder);
        out << (failed                               ? "  failed  "
                : row.status == RowStatus::Unchanged ? "  same    "
                                                     : "  ok      ");
        out.name(row.oldName);
        out << " -> ";
        out.name(row.newName);
        if (failed && !row.errorText.isEmpty())
            out << "  (" << PlainText(row.errorText).simplified() << ')';
        out << '\n';
    }
    // The blank line before the summary is left out when there are no rows, and when quiet mode
    // has a failureCount of zero.
    if (!run.rows.empty() && !(report.quiet && run.failureCount == 0))
        out << '\n';
    out << report.summary << '\n';
    if (!report.protocol.path.isEmpty()) {
        out << "Protocol: ";
        out.name(report.protocol.path);
        out << '\n';
    }
}

void WriteReports(OutputWriter& out, const QVector<ReportEntry>& reports, bool json) {
    if (json) {
        out << '[';
        bool first = true;
        for (const ReportEntry& r : reports) {
            out << (first ? "\n{" : ",\n{");
            JsonField(out, "path", r.path);
            out << ',';
            JsonField(out, "caption", r.caption);
            out << ',';
            // "text" gives the caption as plain text on one line, beside the raw caption.
            JsonField(out, "text", PlainText(r.caption).simplified());
            out << '}';
            first = false;
        }
        out << "\n]\n";
        return;
    }
    for (const ReportEntry& r : reports) {
        out.name(r.path);
        // The caption goes one line below its path, indented four spaces and shown through
        // ShownCaption.
        out << "\n    " << ShownCaption(r.caption) << '\n';
    }
}

} // namespace zarnex
