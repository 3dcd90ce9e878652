#pragma once

#include "base/in_shares.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarnex {

// The journal of a run: every planned move, written and made durable before
// the first file moves, so that a run cut short by a crash, a kill or a power
// loss can be taken back or carried to its end. Progress is not written per
// file: where each file is after a crash is read off the disk by its identity
// (inode and birth time, or size where the file system keeps no birth time),
// which a move never changes. A journal lies beside the protocols, named as the
// run's protocol with ".journal" in place of ".html".

// What tells a file apart from every other file of its folder's file system,
// also from a later one that reuses its inode.
struct FileIdentity {
    quint64 inode = 0;
    quint64 size = 0;
    qint64 changed =
        0;           // status change time in nanoseconds (a move changes it; kept for the record)
    qint64 born = 0; // birth time in nanoseconds; 0 where the file system keeps none

    bool valid() const { return inode != 0; }
    // The same file: the inode, and its birth time where both know one, else its size.
    bool sameFile(const FileIdentity& o) const {
        return inode == o.inode && (born && o.born ? born == o.born : size == o.size);
    }
};

// The identity of the entry name of folder dir (no link followed); invalid when
// there is none or it is a folder. device: where to put the entry's device.
FileIdentity IdentifyFile(int dir, const char* name, quint64* device = nullptr);
// IdentifyFile for every name of the folder dir: store(k, identity, device)
// for names[k], from any of several threads when there are many (each read is
// a system call, and on a cold cache one that waits for the disk).
template <typename Store>
void IdentifyFiles(int dir, const std::vector<const char*>& names, const Store& store) {
    InShares(names.size(), [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            quint64 device = 0;
            const FileIdentity id = IdentifyFile(dir, names[k], &device);
            store(k, id, device);
        }
    });
}

struct JournalFolder {
    QByteArray path; // exact bytes, ending in '/'
    quint64 device = 0;
    quint64 inode = 0;
};

struct JournalFile {
    int folder = 0;
    FileIdentity id;
    QByteArray oldName, temporary, newName; // exact bytes; temporary empty when none
};

// What kind of run a journal records.
enum class RunKind { Numbering, Dating, Tagging, Individual, Undo, Finish };
QString RunKindWord(RunKind kind); // number, date, tag, individual, undo, finish

// The head and the marks of a journal: all that lists a run.
struct JournalHead {
    QString path; // the journal file
    QString stem; // its name without ".journal": the run's name
    RunKind kind = RunKind::Numbering;
    QDateTime started;
    qint64 pid = 0;
    QString parent;         // Undo, Finish: the run taken back or carried on
    QByteArray firstFolder; // the first folder of the run, for people to recognise it
    qint64 files = -1;  // planned moves; -1 when the journal was cut before they were all written
    bool ended = false; // the run came to its end (stopped or not)
    int renamed = 0, failed = 0;
    QStringList undoneBy;   // runs that took this one back
    QStringList finishedBy; // runs that carried this one to its end
};

struct Journal : JournalHead {
    std::vector<JournalFolder> folders;
    std::vector<JournalFile> moves;
};

// Writes the journal of one run. open() reserves the run's name with an empty,
// locked file; the planned moves go to it in pieces as they are added, and
// commit() writes the last of them and makes them durable; end() marks the run
// ended. Until commit() the journal lacks its count of planned moves, so a
// journal cut short by a crash reads as one whose run never started. The lock
// lasts as long as the writer: a journal locked by another process belongs to
// a run going on now.
class JournalWriter {
public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // folder: where protocols are kept (ends in '/'); parent: see JournalHead.
    // False with error set when no journal can be made there.
    bool open(const QString& folder, RunKind kind, const QString& parent, QString& error);
    const QString& stem() const { return m_stem; }
    const QString& path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }

    // The planned moves, folders first mentioned by addFolder's number.
    int addFolder(const QByteArray& path, quint64 device, quint64 inode);
    void addMove(int folder, const FileIdentity& id, const QByteArray& oldName,
                 const QByteArray& temporary, const QByteArray& newName);
    qint64 moves() const { return m_moves; }
    // Writes and syncs the file and its folder; false with error set.
    bool commit(QString& error);
    // The run is over; false when the mark could not be written.
    bool end(int renamed, int failed);
    // The run did not take place after all: its journal goes.
    void discard();

private:
    QByteArray headLines() const;
    void flushWhenFull() {
        if (m_body.size() >= kFlushAt)
            flush();
    }
    void flush();

    // The lines go to the file in pieces of about this size: the journal of
    // a large run needs no memory of its own (a page first touched costs more
    // than the bytes written to it).
    static constexpr qsizetype kFlushAt = 256 * 1024;
    int m_fd = -1;
    QString m_folder, m_stem, m_path;
    RunKind m_kind = RunKind::Numbering;
    QString m_parent;
    QByteArray m_body;
    QByteArray m_firstFolder;
    qint64 m_moves = 0;
    int m_folderCount = 0;
    bool m_headWritten = false;
    int m_writeError = 0; // errno of the first write that failed
};

// Where the journals of runs whose protocols go to protocolFolder are kept:
// the folder "Journals" beside it (ProtocolFolder() when empty).
QString JournalFolderFor(const QString& protocolFolder = QString());

// Deletes every journal there but those of runs going on; returns how many
// could not be deleted.
int DeleteAllJournals(const QString& protocolFolder = QString());

// Appends a mark to the journal of an earlier run: "undone STEM" or
// "finished STEM". False when it could not be written.
bool MarkJournal(const QString& path, const QByteArray& word, const QString& stem);

// The head and marks only (reads the first and last lines).
std::optional<JournalHead> ReadJournalHead(const QString& path);
// All of it; error says why not.
std::optional<Journal> ReadJournal(const QString& path, QString& error);

// True when a run going on now holds the journal.
bool JournalInUse(const QString& path);
// Whether the journal named name in the open folder records that its run
// ended or was finished, read from its last bytes; false when unsure.
bool JournalRecordsEnd(int folderFd, const char* name);

} // namespace zarnex
