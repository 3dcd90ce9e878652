/*
 * Writes and reads run journals. A journal is a text file of blank-separated lines: a magic first
 * line, head lines (kind, start time, pid, parent), a folder line for each folder and a move line
 * for each planned rename, then a planned count and any marks appended later. JournalWriter
 * collects lines in m_body and writes the head just before the first body bytes. commit() adds the
 * count and syncs the file and its folder before anything is renamed; end() appends the result and
 * closes the file. The writer's exclusive flock lets JournalInUse spot a journal still being
 * written. ReadJournalHead reads only both ends of a file, while ReadJournal parses every line.
 */
#include "run/journal.h"

#include "base/app_paths.h"
#include "base/huge_pages.h"
#include "base/native_name.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zarnex {
namespace {

// Readers reject any file whose first line is not exactly this text.
constexpr char kMagic[] = "zarnex-journal 1";
constexpr char kSuffix[] = ".journal";
// The head and the marks of a journal lie within this many bytes of its ends.
constexpr qint64 kEdge = 16 * 1024;

// Indexed by int(RunKind), so the order must follow the enum; TakeHeadLine maps a word back to its
// kind by its position here.
const char* const kKindWords[] = {"number", "date", "tag", "individual", "undo", "finish"};

QString ErrorText(const QString& path, int error) {
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// A blank separates fields, a line break ends a line and a backslash starts an escape, so these
// are escaped; bytes from 0x80 up pass as they are, so UTF-8 names stay readable.
bool NeedsEscape(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '\\';
}

// One field of a line: no blank, no line break, no control byte; "-" alone
// stands for an empty field.
void PutField(QByteArray& out, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        out.append('-');
        return;
    }
    // A field of just "-" would read back as empty, so it goes out as \x2D, which TakeField turns
    // back into "-".
    if (bytes == "-") {
        out.append("\\x2D");
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    // Runs of plain bytes go in whole: a journal holds every name of a run.
    const char* plain = bytes.constData();
    const char* const end = plain + bytes.size();
    for (const char* p = plain; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!NeedsEscape(c))
            continue;
        out.append(plain, p - plain);
        // For example, a blank (0x20) becomes "\x20" and a line break becomes "\x0A".
        const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, 4);
        plain = p + 1;
    }
    out.append(plain, end - plain);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes PutField: "-" alone is empty, and "\x" followed by two hex digits (either case) becomes
// that byte. A backslash without that pattern is kept as it is.
QByteArray TakeField(QByteArrayView field) {
    if (field == "-")
        return QByteArray();
    if (!field.contains('\\'))
        return field.toByteArray();
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The bound makes sure both digits exist. For "a\x20b", at i=1 the digits give 0x20, i
        // moves to 4, and the loop goes on at the 'b'.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
            const int hi = HexValue(field[i + 2]), lo = HexValue(field[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi * 16 + lo));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// The first max words of line, split at blanks as QByteArray::split does
// (the last takes no rest); returns how many there are, up to max.
int SplitWords(QByteArrayView line, QByteArrayView* words, int max) {
    // Two blanks in a row give an empty word, as split does: "a  b" yields "a", "" and "b".
    int count = 0;
    qsizetype start = 0;
    while (count < max) {
        const qsizetype blank = line.indexOf(' ', start);
        words[count++] = line.sliced(start, (blank < 0 ? line.size() : blank) - start);
        if (blank < 0)
            break;
        start = blank + 1;
    }
    return count;
}

qint64 Nanoseconds(const struct statx_timestamp& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void PutNumber(QByteArray& out, qint64 n) {
    // 24 bytes hold the 19 digits and the sign of any qint64.
    char digits[24];
    int k = int(sizeof digits);
    const bool negative = n < 0;
    // Negating n+1 keeps the lowest qint64 from overflowing: for -2^63, -(n+1) is 2^63-1, and
    // adding 1 as unsigned gives 2^63.
    quint64 u = negative ? quint64(-(n + 1)) + 1 : quint64(n);
    do {
        digits[--k] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        digits[--k] = '-';
    out.append(digits + k, qsizetype(sizeof digits) - k);
}

// Retries after EINTR and after short writes. On failure, error takes errno, and bytes already
// written stay in the file.
bool WriteAll(int fd, const char* data, qsizetype size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool SyncFolder(const QString& folder, int& error) {
    const int fd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // EINVAL from fsync counts as success.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // a folder some systems cannot sync
    if (!ok)
        error = errno;
    ::close(fd);
    return ok;
}

// "/a/b/run-2.journal" gives "run-2"; a name without the suffix is returned whole.
QString StemOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name.endsWith(QLatin1String(kSuffix)) ? name.chopped(int(std::strlen(kSuffix))) : name;
}

// Reads one line's words into the head; false for a line that is no part of it.
bool TakeHeadLine(JournalHead& head, const QList<QByteArray>& w) {
    // Returns false for an unknown key or too few words, and callers ignore that. A kind word not
    // in kKindWords leaves head.kind as it was.
    if (w.isEmpty())
        return false;
    const QByteArray& key = w[0];
    if (key == "kind" && w.size() >= 2) {
        for (int k = 0; k < 6; ++k)
            if (w[1] == kKindWords[k])
                head.kind = RunKind(k);
    } else if (key == "started" && w.size() >= 2) {
        head.started = QDateTime::fromString(QString::fromLatin1(w[1]), Qt::ISODateWithMs);
    } else if (key == "pid" && w.size() >= 2) {
        head.pid = w[1].toLongLong();
    } else if (key == "parent" && w.size() >= 2) {
        head.parent = QString::fromUtf8(TakeField(w[1]));
    } else if (key == "folder" && w.size() >= 4) {
        // Only the first folder line's path is kept.
        if (head.firstFolder.isEmpty())
            head.firstFolder = TakeField(w[3]);
    } else if (key == "planned" && w.size() >= 2) {
        head.files = w[1].toLongLong();
    } else if (key == "ended" && w.size() >= 3) {
        head.ended = true;
        head.renamed = w[1].toInt();
        head.failed = w[2].toInt();
    } else if (key == "undone" && w.size() >= 2) {
        head.undoneBy << QString::fromUtf8(TakeField(w[1]));
    } else if (key == "finished" && w.size() >= 2) {
        head.finishedBy << QString::fromUtf8(TakeField(w[1]));
    } else {
        return false;
    }
    return true;
}

// Stops at end of file or on an error and truncates to what arrived, so the result may be shorter
// than size but never holds uninitialized bytes.
QByteArray ReadAt(int fd, qint64 offset, qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

} // namespace

// Does not follow a link. A failed call or a folder gives a default FileIdentity, and device is
// written only when it is given. born is 0 where the file system reports no birth time.
FileIdentity IdentifyFile(int dir, const char* name, quint64* device) {
    FileIdentity id;
    struct statx st;
    if (::statx(dir, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        S_ISDIR(st.stx_mode))
        return id;
    if (device)
        *device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    id.inode = st.stx_ino;
    id.size = st.stx_size;
    id.changed = Nanoseconds(st.stx_ctime);
    id.born = (st.stx_mask & STATX_BTIME) ? Nanoseconds(st.stx_btime) : 0;
    return id;
}

QString RunKindWord(RunKind kind) {
    return QLatin1String(kKindWords[int(kind)]);
}

JournalWriter::~JournalWriter() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool JournalWriter::open(const QString& folder, RunKind kind, const QString& parent,
                         QString& error) {
    // The trailing '/' lets the stem and suffix be appended directly.
    m_folder = folder.endsWith(u'/') ? folder : folder + u'/';
    m_kind = kind;
    m_parent = parent;
    // Reset, so that a mkpath failure which sets no errno reports EACCES rather than a stale code.
    errno = 0;
    if (!QDir().mkpath(m_folder)) {
        error = ErrorText(m_folder, errno ? errno : EACCES);
        return false;
    }
    // The run's name: the time it starts, and a number where another run took
    // that second; neither its journal nor its protocol may exist yet.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    // Tries stamp, stamp-2, stamp-3 and so on. A number whose .html protocol exists is skipped,
    // and O_EXCL makes an existing journal fail with EEXIST, which moves on to the next number.
    // Any other error, or reaching 10000, gives up.
    for (int n = 1; m_fd < 0; ++n) {
        m_stem = stamp + (n == 1 ? QString() : u'-' + QString::number(n));
        m_path = m_folder + m_stem + QLatin1String(kSuffix);
        if (QFile::exists(m_folder + m_stem + QStringLiteral(".html")))
            continue;
        m_fd =
            ::open(NativePath(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd < 0 && (errno != EEXIST || n >= 10000)) {
            error = ErrorText(m_path, errno);
            return false;
        }
    }
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_body.reserve(kFlushAt + 4096);
    return true;
}

// Returns the folder's index (0, 1, 2, …) that move lines name. ReadJournal rejects a move whose
// index has no earlier folder line, so a folder must be added before its moves.
int JournalWriter::addFolder(const QByteArray& path, quint64 device, quint64 inode) {
    if (m_firstFolder.isNull())
        m_firstFolder = path;
    m_body.append("folder ");
    PutNumber(m_body, qint64(device));
    m_body.append(' ');
    PutNumber(m_body, qint64(inode));
    m_body.append(' ');
    PutField(m_body, path);
    m_body.append('\n');
    flushWhenFull();
    return m_folderCount++;
}

// Nine words: the folder index, inode, size, change time, birth time, and the old, temporary and
// new names; ReadJournal skips a move line with fewer.
void JournalWriter::addMove(int folder, const FileIdentity& id, const QByteArray& oldName,
                            const QByteArray& temporary, const QByteArray& newName) {
    m_body.append("move ");
    PutNumber(m_body, folder);
    m_body.append(' ');
    PutNumber(m_body, qint64(id.inode));
    m_body.append(' ');
    PutNumber(m_body, qint64(id.size));
    m_body.append(' ');
    PutNumber(m_body, id.changed);
    m_body.append(' ');
    PutNumber(m_body, id.born);
    m_body.append(' ');
    PutField(m_body, oldName);
    m_body.append(' ');
    PutField(m_body, temporary);
    m_body.append(' ');
    PutField(m_body, newName);
    m_body.append('\n');
    flushWhenFull();
    ++m_moves;
}

// After one write error nothing more is written, and m_writeError keeps its errno. The head's
// "started" time is taken at this first write, not at open().
void JournalWriter::flush() {
    if (m_writeError)
        return;
    if (!m_headWritten) {
        const QByteArray head = headLines();
        if (!WriteAll(m_fd, head.constData(), head.size(), m_writeError))
            return;
        m_headWritten = true;
    }
    // On failure the body is kept.
    if (WriteAll(m_fd, m_body.constData(), m_body.size(), m_writeError))
        m_body.resize(0); // keeps its room for the next lines
}

QByteArray JournalWriter::headLines() const {
    QByteArray head;
    head.append(kMagic).append('\n');
    head.append("kind ").append(kKindWords[int(m_kind)]).append('\n');
    head.append("started ")
        .append(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1())
        .append('\n');
    head.append("pid ");
    PutNumber(head, qint64(::getpid()));
    head.append('\n');
    if (!m_parent.isEmpty()) {
        head.append("parent ");
        PutField(head, m_parent.toUtf8());
        head.append('\n');
    }
    return head;
}

// The chain stops at the first failure and code keeps its errno: the write error, then the file's
// fsync, then the folder's sync. The journal and its name must be on disk before any rename.
bool JournalWriter::commit(QString& error) {
    m_body.append("planned ");
    PutNumber(m_body, m_moves);
    m_body.append('\n');
    flush();
    int code = m_writeError;
    const bool ok =
        !code && (::fsync(m_fd) == 0 || ((code = errno), false)) && SyncFolder(m_folder, code);
    // Swapping with an empty array frees the buffer's memory, which resize(0) would keep.
    QByteArray().swap(m_body);
    if (!ok) {
        // Nothing has moved: a journal cut short records nothing.
        ::unlink(NativePath(m_path).constData());
        error = ErrorText(m_path, code ? code : EIO);
    }
    return ok;
}

// Nothing happens if the journal is already closed; after this, end() returns false.
void JournalWriter::discard() {
    if (m_fd < 0)
        return;
    ::unlink(NativePath(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

// Written straight to the file rather than through m_body, and not synced. Closing the file
// releases the lock.
bool JournalWriter::end(int renamed, int failed) {
    if (m_fd < 0)
        return false;
    QByteArray line("ended ");
    PutNumber(line, renamed);
    line.append(' ');
    PutNumber(line, failed);
    line.append('\n');
    int code = 0;
    const bool ok = WriteAll(m_fd, line.constData(), line.size(), code);
    ::close(m_fd);
    m_fd = -1;
    return ok;
}

// The journal folder sits beside the protocol folder: "/a/Protocols/" gives "/a/Journals/".
// Trailing slashes are cut first so lastIndexOf finds the parent; a folder without any slash gives
// the relative "Journals/".
QString JournalFolderFor(const QString& protocolFolder) {
    QString folder = protocolFolder.isEmpty() ? ProtocolFolder() : protocolFolder;
    while (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    const qsizetype slash = folder.lastIndexOf(u'/');
    return folder.left(slash + 1) + QStringLiteral("Journals/");
}

// Journals still locked by a writer are left alone; the result counts only removals that failed.
int DeleteAllJournals(const QString& protocolFolder) {
    const QString folder = JournalFolderFor(protocolFolder);
    int failed = 0;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::NoSort)) {
        const QString path = folder + name;
        if (!JournalInUse(path) && !QFile::remove(path))
            ++failed;
    }
    return failed;
}

// Appends a line such as "undone <stem>" and syncs it; the file must already exist.
bool MarkJournal(const QString& path, const QByteArray& word, const QString& stem) {
    const int fd = ::open(NativePath(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray line = word + ' ';
    PutField(line, stem.toUtf8());
    line.append('\n');
    int code = 0;
    const bool ok = WriteAll(fd, line.constData(), line.size(), code) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<JournalHead> ReadJournalHead(const QString& path) {
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // A file of 20 KB reads bytes 0 to 16K as front and, from offset max(16K, 4K) = 16K, the last
    // 4K as back, so the two never overlap.
    const qint64 size = st.st_size;
    const QByteArray front = ReadAt(fd, 0, std::min(size, kEdge));
    QByteArray back =
        size > kEdge ? ReadAt(fd, std::max(kEdge, size - kEdge), kEdge) : QByteArray();
    ::close(fd);
    if (!front.startsWith(QByteArray(kMagic) + '\n'))
        return std::nullopt;
    JournalHead head;
    head.path = path;
    head.stem = StemOf(path);
    // The read offset may have cut back's first piece mid-line, so cutFirst drops it. The last
    // piece is either empty after a final line break or an unfinished line, and is dropped too.
    const auto take = [&](const QByteArray& data, bool cutFirst) {
        QList<QByteArray> lines = data.split('\n');
        if (cutFirst && !lines.isEmpty())
            lines.removeFirst();
        if (!lines.isEmpty())
            lines.removeLast(); // a line not yet ended
        for (const QByteArray& line : lines) {
            // The planned moves are most of the lines and none of the head:
            // every start of the program reads the heads of all runs.
            if (!line.startsWith("move "))
                TakeHeadLine(head, line.split(' '));
        }
    };
    take(front, false);
    if (!back.isEmpty())
        take(back, true);
    return head;
}

std::optional<Journal> ReadJournal(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith(QByteArray(kMagic) + '\n')) {
        error = path + QStringLiteral(": not a journal");
        return std::nullopt;
    }
    Journal journal;
    journal.path = path;
    journal.stem = StemOf(path);
    // Nearly every line is a planned move; none is shorter than this, so a
    // damaged journal of blank lines asks for no more room than a whole one.
    constexpr qsizetype kShortestMove = sizeof("move 0 1 0 0 0 a - b\n") - 1;
    ReserveInHugePages(journal.moves,
                       size_t(std::min(data.count('\n'), data.size() / kShortestMove)));
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            break; // a line not yet ended
        const QByteArrayView line(data.constData() + at, end - at);
        at = end + 1;
        if (line.startsWith("move ")) {
            // The words of a move are read in place: a journal holds a line
            // for every file of its run.
            QByteArrayView w[9];
            const int count = SplitWords(line, w, 9);
            if (count < 9)
                continue;
            JournalFile move;
            move.folder = w[1].toInt();
            move.id = {w[2].toULongLong(), w[3].toULongLong(), w[4].toLongLong(),
                       w[5].toLongLong()};
            move.oldName = TakeField(w[6]);
            move.temporary = TakeField(w[7]);
            move.newName = TakeField(w[8]);
            // A move may only name a folder whose line came before it.
            if (move.folder < 0 || size_t(move.folder) >= journal.folders.size()) {
                error = path + QStringLiteral(": damaged at a move");
                return std::nullopt;
            }
            journal.moves.push_back(std::move(move));
            continue;
        }
        // split always gives at least one word, so w[0] exists even for an empty line.
        const QList<QByteArray> w = line.toByteArray().split(' ');
        if (w[0] == "folder" && w.size() >= 4) {
            QByteArray folderPath = TakeField(w[3]);
            if (journal.firstFolder.isEmpty())
                journal.firstFolder = folderPath;
            journal.folders.push_back(
                {std::move(folderPath), w[1].toULongLong(), w[2].toULongLong()});
        } else {
            TakeHeadLine(journal, w);
        }
    }
    // When the planned count differs from the moves read, for example because the file was cut
    // short, files becomes -1.
    if (journal.files != qint64(journal.moves.size()))
        journal.files = -1;
    return journal;
}

// Only a shared lock that would block counts as in use; a file that fails to open, or any other
// lock error, counts as not in use.
bool JournalInUse(const QString& path) {
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// Does not follow a link and reads at most the last 4096 bytes, looking for an "ended" or
// "finished" line.
bool JournalRecordsEnd(int folderFd, const char* name) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray tail;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The end and the marks after it are short lines at the very end.
        constexpr qint64 kTail = 4096;
        const qint64 size = st.st_size;
        tail = ReadAt(fd, std::max<qint64>(0, size - kTail), std::min(size, kTail));
    }
    ::close(fd);
    // Without the leading line break, a matching line at offset 0 of a short journal would not be
    // found.
    tail.prepend('\n'); // a line at the start of a short journal is a line too
    return tail.contains("\nended ") || tail.contains("\nfinished ");
}

} // namespace zarnex
