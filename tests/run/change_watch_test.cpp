#include "run/change_watch.h"

#include "base/native_name.h"
#include "facts/file_facts.h"
#include "facts/hashes.h"
#include "run/facts_cache.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

void Append(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

// Real files of two folders; each case changes the files in its own way.
struct Tree {
    TempDir dir;
    QStringList files;
    Tree() {
        for (const char* name :
             {"top/a/one.txt", "top/a/two.txt", "top/b/three.txt", "top/b/four.txt"})
            files << dir.write(QString::fromLatin1(name), name);
        // A name that is not UTF-8: events name it by its bytes.
        const QByteArray raw = QFile::encodeName(path("top/a/")) + "caf\xe9.txt";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_GE(fd, 0);
        ::close(fd);
        files << NameToText(raw);
    }
    QString path(const char* relative) const { return dir.path(QString::fromLatin1(relative)); }
    void write(const char* relative, const QByteArray& bytes) {
        dir.write(QString::fromLatin1(relative), bytes);
    }
    void rename(const char* from, const char* to) {
        ASSERT_EQ(::rename(QFile::encodeName(path(from)), QFile::encodeName(path(to))), 0);
    }
};

struct Change {
    const char* what;
    std::function<void(Tree&)> act;
    std::vector<int> suspects; // files no longer vouched for
    bool folderGone = false;   // their folder is not the one watched any more
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"nothing", [](Tree&) {}, {}},
        {"written", [](Tree& t) { Append(t.files[0], "more"); }, {0}},
        {"touched",
         [](Tree& t) { TempDir::setModified(t.files[2], QDateTime::currentDateTime()); },
         {2}},
        {"made read-only", [](Tree& t) { ::chmod(QFile::encodeName(t.files[1]), 0444); }, {1}},
        {"removed", [](Tree& t) { QFile::remove(t.files[3]); }, {3}},
        {"a name that is not UTF-8 written",
         [](Tree& t) {
             const int fd = ::open(NativePath(t.files[4]).constData(), O_WRONLY | O_APPEND);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::write(fd, "more", 4), 4);
             ::close(fd);
         },
         {4}},
        {"replaced by a rename",
         [](Tree& t) {
             t.write("top/b/other", "other");
             t.rename("top/b/other", "top/b/three.txt");
         },
         {2}},
        {"removed and made anew",
         [](Tree& t) {
             QFile::remove(t.files[1]);
             t.write("top/a/two.txt", "again");
         },
         {1}},
        {"its folder moved away and made anew",
         [](Tree& t) {
             t.rename("top/b", "b-old");
             t.write("top/b/three.txt", "new");
         },
         {2, 3},
         true},
        {"the folder above moved away and laid out again",
         [](Tree& t) {
             t.rename("top", "top-old");
             t.write("top/a/one.txt", "new");
         },
         {0, 1, 2, 3, 4},
         true},
    };
    return changes;
}

bool Suspect(const Change& change, int i) {
    return std::count(change.suspects.begin(), change.suspects.end(), i) > 0;
}

// The watch vouches for exactly the files no event named, and after the
// caller has looked (settle) for all of them again.
TEST(ChangeWatch, VouchesForEveryFileButThoseAChangeReached) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.what);
        Tree tree;
        ChangeWatch watch;
        watch.start(tree.files);
        if (watch.watchedFolders() != 2)
            GTEST_SKIP() << "inotify is not usable for the temporary folder here";
        watch.drain();
        for (int i = 0; i < tree.files.size(); ++i)
            EXPECT_TRUE(watch.vouches(i)) << i;
        watch.settle();

        change.act(tree);
        watch.drain();
        for (int i = 0; i < tree.files.size(); ++i)
            EXPECT_EQ(watch.vouches(i), !Suspect(change, i)) << i;
        // A file named in an event is vouched for again once looked at; a
        // folder that is not the one watched any more stays looked at.
        watch.settle();
        watch.drain();
        for (int i = 0; i < tree.files.size(); ++i)
            EXPECT_EQ(watch.vouches(i), !(change.folderGone && Suspect(change, i))) << i;
    }
}

// Counts the digests read per file; the values are the real ones.
struct CountingFacts : FileFacts {
    std::map<QString, int> reads;
    QString md5(const QString& path) override {
        ++reads[path];
        return FileMd5Hex(path);
    }
};

// A file changed, replaced, removed or added between two builds is read
// again; the others are not, wherever a watch vouches for them or not.
TEST(FactsCache, SeesEveryChangeBetweenBuildsAndReadsOnlyTheChangedFilesAgain) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.what);
        Tree tree;
        // A second link in another folder: written there, it changes here.
        tree.write("top/a/linked.txt", "linked");
        const QString linked = tree.path("top/a/linked.txt");
        const QString elsewhere = tree.dir.mkdir(QStringLiteral("c")) + QStringLiteral("/link");
        ASSERT_EQ(::link(QFile::encodeName(linked), QFile::encodeName(elsewhere)), 0);
        QStringList files = tree.files;
        files << linked;

        CountingFacts counting;
        FactsCache cache;
        cache.reset(files);
        cache.setReader(&counting);
        const auto digests = [&] {
            QStringList out;
            for (int i = 0; i < files.size(); ++i)
                out << cache.file(i, nullptr).md5(files[i]);
            return out;
        };
        const QStringList before = digests();
        EXPECT_EQ(cache.revalidate(files, 2, nullptr), 0);

        change.act(tree);
        Append(elsewhere, "through the other name");
        EXPECT_EQ(cache.revalidate(files, 2, nullptr), qint64(change.suspects.size()) + 1);
        const QStringList after = digests();
        for (int i = 0; i < files.size(); ++i) {
            const bool changed = i == files.size() - 1 || Suspect(change, i);
            EXPECT_EQ(counting.reads[files[i]], changed ? 2 : 1) << i;
            EXPECT_EQ(after[i], FileMd5Hex(files[i])) << i;
            if (!changed) {
                EXPECT_EQ(after[i], before[i]) << i;
            }
        }
    }
}

} // namespace
} // namespace zarnex
