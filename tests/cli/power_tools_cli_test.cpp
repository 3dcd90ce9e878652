// The power tools on the command line: regular expressions, natural order,
// unique names and transliteration, on real folders through the built program.
#include "cli_process.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarnex::test {
namespace {

class PowerToolsCliTest : public ::testing::Test {
protected:
    CliRunner cli;
};

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST_F(PowerToolsCliTest, OptionsRenameRealFiles) {
    struct Case {
        QStringList args;
        QStringList files, after;
    };
    const Case cases[] = {
        {{"individual", "--no-new", "--regex", "--replace-old", "^IMG_(\\d+)$", "--replace-new",
          "photo-\\1"},
         {"IMG_7.jpg", "IMG_12.jpg"},
         {"photo-12.jpg", "photo-7.jpg"}},
        {{"individual", "--no-new", "--regex", "--replace-old", "(\\d{4})-(\\d\\d)-(\\d\\d)",
          "--replace-new", "$3.$2.$1"},
         {"Trip 2024-12-31.jpg"},
         {"Trip 31.12.2024.jpg"}},
        {{"number", "--regex", "--replace-old", "(?-i)a", "--replace-new", "o", "--no-clamps"},
         {"bAnana.txt"},
         {"bAnono_1.txt"}},
        // Natural order is the default; the option turns it off.
        {{"number", "--filename", "new", "--new-name", "p", "--no-clamps"},
         {"s10.txt", "s9.txt"},
         {"p_1.txt", "p_2.txt"}},
        {{"individual", "--template", "<FILENUMBER>_<FILENAME>"},
         {"s10.txt", "s9.txt"},
         {"1_s9.txt", "2_s10.txt"}},
        {{"individual", "--no-natural-order", "--template", "<FILENUMBER>_<FILENAME>"},
         {"s10.txt", "s9.txt"},
         {"1_s10.txt", "2_s9.txt"}},
        {{"individual", "--template", "same", "--unique"},
         {"a.txt", "b.txt", "c.txt"},
         {"same (2).txt", "same (3).txt", "same.txt"}},
        {{"date", "--filename", "new", "--new-name", "x", "--unique", "--template", "<YEAR>",
          "--position", "front", "--no-clamps", "--no-separator", "--date-source", "today"},
         {"a.txt", "b.txt"},
         {}},
        {{"individual", "--convert", "transliterate"},
         {"Müller Café.txt", "Øre Straße.txt"},
         {"Mueller Cafe.txt", "Ore Strasse.txt"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const QString d = cli.folder(QStringLiteral("d%1").arg(n++), c.files);
        const CliOutcome r = cli.run(c.args + QStringList{d});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (!c.after.isEmpty()) {
            EXPECT_EQ(Names(d), c.after);
        }
    }
    // Dating with --unique: the year twice in one folder gives the second a number.
    const QStringList dated = Names(cli.dir().path(QStringLiteral("d7")));
    ASSERT_EQ(dated.size(), 2);
    EXPECT_TRUE(dated[0].endsWith(QStringLiteral("x (2).txt"))) << dated[0].toStdString();
}

TEST_F(PowerToolsCliTest, PatternsAreCheckedWhereTheyCount) {
    const QString d = cli.folder(QStringLiteral("d"), {QStringLiteral("a*b.txt")});
    // Without --regex a pattern is a text and may not hold what a name may not.
    CliOutcome r = cli.run({"individual", "--replace-old", "a*", "--replace-new", "x", d});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--replace-old may not contain '*'")))
        << r.err.toStdString();
    // The order of the options does not matter.
    r = cli.run({"individual", "-n", "--replace-old", "a\\*", "--replace-new", "x", "--regex", d});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("xb.txt"))) << r.out.toStdString();
    // A bad pattern is refused before anything is read, with its place.
    for (const char* mode : {"individual", "number"}) {
        r = cli.run({mode, "--regex", "--replace-old", "(ab", "--replace-new", "x", d});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(EnglishMessage(150))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("(at character 4)"))) << r.err.toStdString();
    }
    EXPECT_EQ(Names(d), QStringList{QStringLiteral("a*b.txt")});
    // The help names the options.
    r = cli.run({"help", "individual"});
    for (const char* flag : {"--regex", "--no-natural-order", "--unique", "transliterate"})
        EXPECT_TRUE(r.out.contains(QLatin1String(flag))) << flag;
    r = cli.run({"help", "number"});
    for (const char* flag : {"--regex", "--no-natural-order", "--unique", "transliterate"})
        EXPECT_TRUE(r.out.contains(QLatin1String(flag))) << flag;
}

} // namespace
} // namespace zarnex::test

namespace zarnex::test {
namespace {

TEST_F(PowerToolsCliTest, PresetsAreSavedUsedAndChecked) {
    const QString d = cli.folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    CliOutcome r = cli.run(
        {"individual", "-n", "--template", "X<FILENAME>", "--unique", "--save-preset", "mine", d});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString file =
        cli.configHome() + QStringLiteral("/Brisko/Zarnex/presets/individual/mine.ini");
    ASSERT_TRUE(QFile::exists(file));
    // The preset is the starting point; the line's options go over it.
    r = cli.run({"individual", "-n", "--preset", "mine", d});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("a.txt -> Xa.txt"))) << r.out.toStdString();
    r = cli.run({"individual", "-n", "--preset", "mine", "--template", "Y<FILENAME>", d});
    EXPECT_TRUE(r.out.contains(QStringLiteral("a.txt -> Ya.txt"))) << r.out.toStdString();
    EXPECT_EQ(r.err, QString());
    // Values of another version: used without them, and said so.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("IndividualColour=blue\n");
    f.close();
    r = cli.run({"individual", "-n", "--preset", "mine", d});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("a.txt -> Xa.txt")));
    EXPECT_TRUE(r.err.contains(EnglishMessage(157))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("IndividualColour")));
    // Refused: an unknown preset, one with --defaults, names that leave the folder.
    const struct {
        QStringList args;
        const char* says;
    } refused[] = {
        {{"individual", "--preset", "nope", d}, "no preset 'nope'"},
        {{"number", "--preset", "mine", d}, "no preset 'mine'"},
        {{"individual", "--preset", "mine", "--defaults", d}, "choose one"},
        {{"individual", "--save-preset", "../up", d}, "no name for a preset"},
        {{"individual", "--save-preset", "a/b", d}, "no name for a preset"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    // A preset folder that cannot be written stops the run before anything is renamed.
    QDir(cli.configHome() + QStringLiteral("/Brisko/Zarnex/presets")).removeRecursively();
    cli.dir().write(QStringLiteral("config/Brisko/Zarnex/presets"), "a file");
    r = cli.run({"individual", "--template", "Z", "--save-preset", "x", d});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(EnglishMessage(156))) << r.err.toStdString();
    EXPECT_EQ(Names(d), QStringList{QStringLiteral("a.txt")});
}

} // namespace
} // namespace zarnex::test
