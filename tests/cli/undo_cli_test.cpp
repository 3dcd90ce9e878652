// zarnex-cli undo and finish: runs taken back, also after a crash.
#include "cli_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zarnex::test {
namespace {

class UndoCliTest : public ::testing::Test {
protected:
    QString folder(const QString& name, const QStringList& files) {
        return cli.folder(name, files);
    }
    QJsonArray runs() {
        const CliOutcome r = cli.run({"undo", "--list", "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }
    QString journalFolder() const {
        return cli.dataHome() + QStringLiteral("/Brisko Software/Zarnex/Journals/");
    }

    CliRunner cli;
};

const QMap<QString, QByteArray> kOriginal{
    {"x1.txt", "x1.txt"}, {"x2.txt", "x2.txt"}, {"x3.txt", "x3.txt"}};
const QMap<QString, QByteArray> kNumbered{
    {"x1_(1).txt", "x1.txt"}, {"x2_(2).txt", "x2.txt"}, {"x3_(3).txt", "x3.txt"}};

// Undo goes back run by run; an undo is a run of its own and can be undone.
TEST_F(UndoCliTest, UndoAndTheUndoOfAnUndo) {
    const QString dir = folder(QStringLiteral("a"), kOriginal.keys());
    ASSERT_EQ(cli.run({"number", dir}).exitCode, 0);
    EXPECT_EQ(Tree(dir), kNumbered);
    QJsonArray list = runs();
    ASSERT_EQ(list.size(), 1);
    const QString numbering = list[0][QStringLiteral("run")].toString();
    EXPECT_EQ(list[0][QStringLiteral("mode")].toString(), QStringLiteral("number"));
    EXPECT_EQ(list[0][QStringLiteral("files")].toInt(), 3);
    EXPECT_EQ(list[0][QStringLiteral("state")].toString(), QStringLiteral("done"));
    EXPECT_EQ(list[0][QStringLiteral("folder")].toString(), dir + u'/');

    const CliOutcome dry = cli.run({"undo", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("x1_(1).txt -> x1.txt"))) << dry.out.toStdString();
    EXPECT_EQ(Tree(dir), kNumbered);

    const CliOutcome undo = cli.run({"undo"});
    EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    EXPECT_EQ(Tree(dir), kOriginal);
    list = runs();
    ASSERT_EQ(list.size(), 2);
    const QString undoRun = list[0][QStringLiteral("run")].toString();
    EXPECT_EQ(list[0][QStringLiteral("mode")].toString(), QStringLiteral("undo"));
    EXPECT_EQ(list[0][QStringLiteral("undoes")].toString(), numbering);
    EXPECT_EQ(list[1][QStringLiteral("state")].toString(), QStringLiteral("undone"));
    // Its own protocol.
    EXPECT_TRUE(QFile::exists(cli.protocolFolder() + u'/' + undoRun + QStringLiteral(".html")));

    // Nothing left to undo but the undo itself, which is named.
    EXPECT_EQ(cli.run({"undo"}).exitCode, 2);
    const CliOutcome redo = cli.run({"undo", undoRun});
    EXPECT_EQ(redo.exitCode, 0) << redo.err.toStdString();
    EXPECT_EQ(Tree(dir), kNumbered);
    list = runs();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1][QStringLiteral("state")].toString(), QStringLiteral("undone"));
    EXPECT_EQ(list[2][QStringLiteral("state")].toString(), QStringLiteral("done"));
}

// A file goes back only if it is still the run's file, and only onto a free name.
TEST_F(UndoCliTest, OnlyTheRunsOwnFilesGoBackAndNothingIsReplaced) {
    const QString dir = folder(QStringLiteral("b"), kOriginal.keys());
    ASSERT_EQ(cli.run({"number", dir}).exitCode, 0);
    // x1's new name now holds another file; x2's old name is taken.
    QFile::remove(dir + QStringLiteral("/x1_(1).txt"));
    cli.dir().write(QStringLiteral("b/x1_(1).txt"), "another file");
    cli.dir().write(QStringLiteral("b/x2.txt"), "newcomer");
    const CliOutcome undo = cli.run({"undo", "--json"});
    EXPECT_EQ(undo.exitCode, 1) << undo.err.toStdString();
    EXPECT_EQ(Tree(dir), (QMap<QString, QByteArray>{{"x1_(1).txt", "another file"},
                                                    {"x2.txt", "newcomer"},
                                                    {"x2_(2).txt", "x2.txt"},
                                                    {"x3.txt", "x3.txt"}}));
    const QJsonObject result = QJsonDocument::fromJson(undo.out.toUtf8()).object();
    EXPECT_EQ(result[QStringLiteral("renamed")].toInt(), 1);
    EXPECT_EQ(result[QStringLiteral("failed")].toInt(), 2);
    QStringList errors;
    for (const QJsonValue row : result[QStringLiteral("rows")].toArray())
        if (row[QStringLiteral("status")].toString() == u"failed")
            errors << row[QStringLiteral("error")].toString();
    EXPECT_TRUE(errors.join(u'\n').contains(QStringLiteral("no longer the one the run renamed")))
        << errors.join(u'\n').toStdString();
}

// A run cut short (its end never written, files at old, new and hidden names)
// is reported by every command, finished, then undone.
TEST_F(UndoCliTest, AnInterruptedRunIsReportedFinishedAndUndone) {
    const QString dir = folder(QStringLiteral("c"), kOriginal.keys());
    ASSERT_EQ(cli.run({"number", dir}).exitCode, 0);
    const QStringList journals = QDir(journalFolder()).entryList(QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    const QString journalPath = journalFolder() + journals[0];
    const QString run = journals[0].chopped(8);
    // As a kill would have left it: no end mark, x1 not moved yet, x2 on its
    // way through a hidden name of the run's process.
    QByteArray journal = cli.dir().read(journalPath);
    journal.truncate(journal.indexOf("ended "));
    QFile f(journalPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(journal);
    f.close();
    const QByteArray pid = journal.mid(journal.indexOf("pid ") + 4).split('\n')[0];
    ASSERT_TRUE(
        QFile::rename(dir + QStringLiteral("/x1_(1).txt"), dir + QStringLiteral("/x1.txt")));
    const QString hidden =
        QStringLiteral("/.zarnex-") + QString::fromLatin1(pid) + QStringLiteral("-0.tmp");
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("/x2_(2).txt"), dir + hidden));

    const CliOutcome reports = cli.run({"reports"});
    EXPECT_TRUE(reports.err.contains(QStringLiteral("was interrupted")))
        << reports.err.toStdString();
    EXPECT_TRUE(reports.err.contains(QStringLiteral("zarnex-cli finish ") + run));
    EXPECT_TRUE(reports.err.contains(QStringLiteral("zarnex-cli undo ") + run));
    EXPECT_EQ(runs()[0][QStringLiteral("state")].toString(), QStringLiteral("interrupted"));

    const CliOutcome finish = cli.run({"finish", run});
    EXPECT_EQ(finish.exitCode, 0) << finish.err.toStdString();
    EXPECT_EQ(Tree(dir), kNumbered);
    EXPECT_FALSE(cli.run({"reports"}).err.contains(QStringLiteral("was interrupted")));
    EXPECT_EQ(runs()[1][QStringLiteral("state")].toString(), QStringLiteral("done"));

    const CliOutcome undo = cli.run({"undo", run});
    EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    EXPECT_EQ(Tree(dir), kOriginal);
    // Finishing a run that is not interrupted does nothing.
    EXPECT_EQ(cli.run({"finish", run}).exitCode, 2);
}

TEST_F(UndoCliTest, UsageAndHelp) {
    EXPECT_EQ(cli.run({"finish"}).exitCode, 2);
    EXPECT_EQ(cli.run({"undo", "--list", "x"}).exitCode, 2);
    EXPECT_EQ(cli.run({"undo", "--bogus"}).exitCode, 2);
    EXPECT_EQ(cli.run({"undo", "20000101000000"}).exitCode, 2);
    const CliOutcome help = cli.run({"help", "undo"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("undo --list")));
    EXPECT_TRUE(cli.run({"--help"}).out.contains(QStringLiteral("zarnex-cli undo")));
}

} // namespace
} // namespace zarnex::test
