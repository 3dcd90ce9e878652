// libFuzzer target: a journal is read back after a crash, which may have cut
// it anywhere, and from a data folder anyone may have written to. Its readers
// must take any bytes without crashing, hanging or reading out of bounds, and
// every move they return must name a folder the journal lists.
#include "run/journal.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("20260101000000.journal"));
    // Behind the magic line and a folder, so that the lines of moves are reached.
    for (const QByteArray& input :
         {bytes, QByteArray("zarnex-journal 1\n") + bytes,
          QByteArray("zarnex-journal 1\nkind number\nfolder 1 2 /x/\n") + bytes}) {
        Write(path, input);
        (void)zarnex::ReadJournalHead(path);
        QString error;
        if (const std::optional<zarnex::Journal> journal = zarnex::ReadJournal(path, error)) {
            for (const zarnex::JournalFile& move : journal->moves)
                if (move.folder < 0 || size_t(move.folder) >= journal->folders.size())
                    std::abort();
        }
    }
    return 0;
}
