// End-to-end tests: the built zarnex-cli on real folders.
#include "base/native_name.h"
#include "cli_process.h"
#include "support/audio_files.h"
#include "support/fifo.h"

#include "version.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {
namespace {

using Files = QMap<QString, QByteArray>;

// Parses the program's standard output as one JSON document. A parse error is recorded as a
// non-fatal failure that shows the whole text. The function still returns doc.object(), which is
// empty for invalid input or a top-level array, so later lookups fail on missing fields instead of
// crashing.
QJsonObject Json(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return doc.object();
}

// Old name -> new name of the rows of a JSON preview or result.
QMap<QString, QString> NewNames(const QJsonObject& doc) {
    // Rows come from the "rows" array. If two rows share an oldName, QMap::insert keeps the later
    // one, so a caller that counts entries sees one entry for them. Rows without the fields map an
    // empty string to an empty string.
    QMap<QString, QString> names;
    for (const QJsonValue& row : doc.value(QStringLiteral("rows")).toArray())
        names.insert(row[QStringLiteral("oldName")].toString(),
                     row[QStringLiteral("newName")].toString());
    return names;
}

// Cuts text to size bytes, then fills the rest with NUL bytes, so the result is always exactly
// size bytes long. For example, "Intro" padded to 30 gives 5 text bytes and 25 zeros. A 40-byte
// title keeps only its first 30.
QByteArray Padded(const QByteArray& text, int size) {
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

// An MPEG frame header followed by an ID3v1 tag, as a tagged MP3 ends.
QByteArray Mp3(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
               int track) {
    // A four-byte frame header and 400 zero bytes stand in for audio. Then comes the 128-byte
    // ID3v1 trailer: "TAG" (3 bytes), title, artist and album (30 bytes each), a four-byte year, a
    // 28-byte comment, a zero byte, the track byte and a genre byte. The zero byte before the
    // track byte is the ID3v1.1 convention that the last comment byte holds a track number.
    QByteArray data("\xFF\xFB\x90\x64", 4);
    data.append(QByteArray(400, '\0'));
    // The three 30-byte fields go through Padded, so long values are cut rather than pushing the
    // year out of place.
    data += "TAG" + Padded(title, 30) + Padded(artist, 30) + Padded(album, 30) + "2015" +
            Padded("", 28) + '\0' + char(track) + char(255);
    return data;
}

// Base fixture for every test here. gtest builds a new fixture object for each test, so each test
// gets its own CliRunner, with its own folders, settings home and protocol folder.
class CliTest : public ::testing::Test {
protected:
    // Creates a folder under the runner's test folder holding the listed files, and returns its
    // path. Later tests compare file contents with file names, so the test code relies on each
    // file holding its own name.
    QString folder(const QString& name, const QStringList& files) {
        return cli.folder(name, files);
    }

    // Runs the built program and owns the folders, environment and settings paths that each run
    // sees.
    CliRunner cli;
};

// Every case is a usage or help call. For exit code 0 the expected text is looked up in standard
// output; otherwise it is looked up in standard error. The match is a substring match. The folder
// d is passed to many failing calls, and it must be byte for byte unchanged at the end. This
// proves that refusals happen before any rename.
TEST_F(CliTest, HelpVersionAndUsageErrors) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    const Files before = Tree(d);
    // One command line, the exit status it must give, and a piece of text that must appear in the
    // stream chosen by that status.
    struct Case {
        QStringList args;
        int exitCode;
        QString expected; // in standard output for 0, in standard error otherwise
    };
    // Exit code 2 marks refused command lines: unknown commands or options, bad values, a missing
    // value, a value given to a switch, and paths given to "reports". The --version case checks
    // the whole line, newline included.
    const Case cases[] = {
        {{"--help"}, 0, "zarnex-cli individual --template"},
        {{"-h"}, 0, "Exit status"},
        {{"help", "individual"}, 0, "<FOLDERNAME>"},
        {{"individual", "--help"}, 0, "--remove-from N"},
        {{"number", "-h"}, 0, "--pad WIDTH"},
        {{"help", "date"}, 0, "zarnex-cli date --dry-run --date-source captured"},
        {{"tag", "--help"}, 0, "Examples:"},
        // Each mode's help names its own defaults: Tagging starts from a new name, bare.
        {{"help", "tag"}, 0, "keep, new (default),"},
        {{"help", "tag"}, 0, "--no-separator     no separator (default)"},
        {{"help", "tag"}, 0, "--no-clamps        no clamps (default)"},
        {{"help", "number"}, 0, "keep (default), new,"},
        {{"help", "number"}, 0, "between name and number (default _)"},
        {{"help", "date"}, 0, "'()' (default), '()', '[]' or '{}' around the date"},
        {{"help", "reports"}, 0, "--delete-all"},
        {{"--version"}, 0, "zarnex-cli " ZARNEX_VERSION_STRING "\n"},
        {{}, 2, "Usage:"},
        {{"number"}, 2, "no files or folders given"},
        {{"rename", d}, 2, "unknown command 'rename'"},
        {{"number", "--sepraator", "x", d}, 2, "did you mean --separator?"},
        {{"date", "--sort", "name", d}, 2, "--sort is not an option of 'date'"},
        {{"number", "--pad", "0", d}, 2, "invalid value '0' for --pad"},
        {{"number", "--start", "1234567890", d}, 2, "invalid value '1234567890' for --start"},
        {{"number", "--separator", "ab", d}, 2, "single character"},
        {{"number", "--new-name", "a/b", d}, 2, "--new-name may not contain '/'"},
        {{"individual", "--replace-old", "<", d}, 2, "may not contain '<'"},
        {{"number", "--new-name", "x", "--add-end", "y", d}, 2, "pick one with --filename"},
        {{"number", d, "--start"}, 2, "--start needs a value"},
        {{"number", "--dry-run=yes", d}, 2, "--dry-run takes no value"},
        {{"number", "--overwrite", "maybe", d}, 2, "expected ask|all|none"},
        {{"individual", "--convert", "shout", d}, 2, "expected upper|lower|"},
        {{"number", "--lang", "xx", d}, 2, "no language file for 'xx' (available:"},
        {{"reports", d}, 2, "takes no paths"},
    };
    // SCOPED_TRACE adds the joined arguments to every failure inside the loop, so a failed case
    // can be told apart from the others in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliOutcome r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // A successful help call prints to standard output. Refusals print to standard error, so
        // the expected text is searched only in the stream the status points to.
        const QString& text = c.exitCode == 0 ? r.out : r.err;
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
    }
    // Tree maps each file's relative path to its contents, so equality means that no file was
    // renamed, added or changed by any case above.
    EXPECT_EQ(Tree(d), before);
    // Without language files the program cannot speak: it says so and stops.
    cli.environment().insert(QStringLiteral("ZARNEX_DATA_DIR"),
                             cli.dir().mkdir(QStringLiteral("nolang")));
    // Points the language-data variable at a new empty folder. The refusal must name that folder
    // in its message. The variable is removed right after, so the runs that follow find their
    // language files again.
    const CliOutcome mute = cli.run({"number", d});
    cli.environment().remove(QStringLiteral("ZARNEX_DATA_DIR"));
    EXPECT_EQ(mute.exitCode, 2);
    EXPECT_TRUE(mute.err.contains(u"nolang")) << mute.err.toStdString();
    EXPECT_EQ(Tree(d), before);
    // A misspelt option ends with a pointer to the help of the mode that was used, here "number".
    EXPECT_TRUE(
        cli.run({"number", "--sepraator", "x", d}).err.contains(u"Try 'zarnex-cli help number'"));
}

// Ten files f1 to f10 in the folder and one more in a subfolder. Together they give 11 rows,
// numbered in one series across both folders.
TEST_F(CliTest, NumberingPreviewRunProtocolAndReports) {
    QStringList names;
    // File names f1.txt to f10.txt. With natural order off they sort as text, so f10 follows f1.
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    const QString d = folder(QStringLiteral("photos"), names);
    // The subfolder's file sorts after the top folder's ten files and takes number 11.
    cli.dir().write(QStringLiteral("photos/sub/z.txt"), "z");
    const Files before = Tree(d);

    // The dry run shows every row under its folder and touches nothing.
    const CliOutcome preview = cli.run({"number", "--dry-run", "--no-natural-order", d});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    // Text order puts f10 second, so it gets (02). The width is two digits, one per digit of the
    // 11 rows. Rows are indented by two spaces under a heading line that holds the folder path and
    // a trailing slash.
    EXPECT_TRUE(
        preview.out.startsWith(d + QStringLiteral("/\n  f1.txt -> f1_(01).txt\n  f10.txt -> "
                                                  "f10_(02).txt\n")))
        << preview.out.toStdString();
    // The subfolder gets its own heading, and its single row continues the count at 11.
    EXPECT_TRUE(preview.out.contains(d + QStringLiteral("/sub/\n  z.txt -> z_(11).txt\n")));
    EXPECT_EQ(Tree(d), before);

    // -n gives the same dry run as --dry-run; the JSON reports it in dryRun.
    const QJsonObject json = Json(cli.run({"number", "-n", "--json", "--no-natural-order", d}).out);
    EXPECT_EQ(json[QStringLiteral("mode")].toString(), QStringLiteral("number"));
    EXPECT_TRUE(json[QStringLiteral("dryRun")].toBool());
    const QMap<QString, QString> planned = NewNames(json);
    // 11 entries: the ten top-level files plus sub/z.txt, keyed by bare old name.
    EXPECT_EQ(planned.size(), 11);
    // In text order f1, f10, f2, ..., f9, the file f9 is the tenth, so it gets (10).
    EXPECT_EQ(planned.value(QStringLiteral("f9.txt")), QStringLiteral("f9_(10).txt"));

    // The real run renames exactly as previewed and leaves a protocol.
    const CliOutcome run = cli.run({"number", "--no-natural-order", d});
    // The same options without the dry run. The renames must match the preview just checked.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Rows of a real run carry a status word padded to a fixed width, "ok" for a rename that
    // succeeded.
    EXPECT_TRUE(run.out.contains(u"  ok      f9.txt -> f9_(10).txt\n")) << run.out.toStdString();
    // The English summary line for 11 and 0, built by the same helper that the fault tests use for
    // their counts.
    const QString summary = EnglishSummary(11, 0);
    EXPECT_TRUE(run.out.contains(summary)) << run.out.toStdString() << summary.toStdString();
    const Files after = Tree(d);
    EXPECT_TRUE(after.contains(QStringLiteral("f9_(10).txt")));
    EXPECT_TRUE(after.contains(QStringLiteral("sub/z_(11).txt")));
    // Still 11 entries: nothing was added or lost. Tree keys files below the folder by relative
    // path, as "sub/z_(11).txt" shows.
    EXPECT_EQ(after.size(), 11);

    // The two dry runs wrote no protocol; the one real run wrote exactly one.
    const QStringList protocols = QDir(cli.protocolFolder()).entryList(QDir::Files);
    ASSERT_EQ(protocols.size(), 1);
    const QString protocolPath = cli.protocolFolder() + QLatin1Char('/') + protocols.first();
    // The real run prints where its protocol is, after "Protocol: ".
    EXPECT_TRUE(run.out.contains(QStringLiteral("Protocol: ") + protocolPath));
    // The protocol records the new names.
    EXPECT_TRUE(TempDir::read(protocolPath).contains("f9_(10).txt"));

    // "reports" puts the protocol's path on the first line, followed by a caption that names the
    // mode.
    const CliOutcome listed = cli.run({"reports"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.startsWith(protocolPath + QLatin1Char('\n')))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(u"Numbering")) << listed.out.toStdString();
    // With --json, "reports" prints an array with one object per protocol, each holding its path.
    const QJsonDocument listedJson =
        QJsonDocument::fromJson(cli.run({"reports", "--json"}).out.toUtf8());
    ASSERT_EQ(listedJson.array().size(), 1);
    EXPECT_EQ(listedJson.array().at(0)[QStringLiteral("path")].toString(), protocolPath);

    // Protocols switched off in the settings: none, not even the folder's content changes.
    cli.dir().write(QStringLiteral("config/Brisko/Zarnex.conf"), "[General]\nCreateProtocols=0\n");
    cli.dir().write(QStringLiteral("off/x.txt"));
    // A real run on a new folder; the protocol count must stay at the single earlier one.
    EXPECT_EQ(cli.run({"number", cli.dir().path(QStringLiteral("off"))}).exitCode, 0);
    EXPECT_EQ(QDir(cli.protocolFolder()).entryList(QDir::Files).size(), 1);
    // Removing the settings file returns to the default, where protocols are written. This
    // isolates the next check to the --no-protocol switch.
    QFile::remove(cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf"));

    // --no-protocol leaves none; delete-all empties the folder.
    cli.dir().write(QStringLiteral("one/x.txt"));
    // With --no-protocol the count stays at 1 even though protocols are switched on again.
    EXPECT_EQ(cli.run({"number", "--no-protocol", cli.dir().path(QStringLiteral("one"))}).exitCode,
              0);
    EXPECT_EQ(QDir(cli.protocolFolder()).entryList(QDir::Files).size(), 1);
    // --delete-all removes every protocol. Afterwards "reports" prints nothing at all, not even an
    // empty line.
    EXPECT_EQ(cli.run({"reports", "--delete-all"}).exitCode, 0);
    EXPECT_TRUE(QDir(cli.protocolFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(cli.run({"reports"}).out, QString());
}

// A protocol made by hand whose first line holds a carriage return and escape
// sequences, raw and as character entities: listed on one line, every
// control character shown as an escape, none reaching the terminal.
TEST_F(CliTest, ReportCaptionsCannotDriveTheTerminal) {
    // A protocol file placed by hand in the protocol folder. Its caption runs up to the first
    // <br>. It mixes a raw ESC sequence, a carriage return, the entities &#27; and &#7;, and the
    // two-byte UTF-8 form of U+009B. The line break and the following table line follow the
    // caption.
    cli.dir().write(QStringLiteral("data/Brisko Software/Zarnex/Logs/20260101000000.html"),
                    "<font size=\"5\"><b>Evil\x1b[2J\rover&#27;]0;title&#7;\xc2\x9b"
                    "1m</b><br>"
                    "next\r\n<table>\r\n");
    const CliOutcome r = cli.run({"reports"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(u"\n    Evil\\x1b[2J\\rover\\x1b]0;title\\x07\\u009b1m next\n"))
        << r.out.toStdString();
    // Every character printed must be a newline or a printable one. This rules out C0 controls,
    // DEL and the C1 range U+0080 to U+009F, through which escape sequences could reach the
    // terminal.
    for (const QChar c : r.out)
        EXPECT_TRUE(c == u'\n' || (c >= u' ' && c != u'\x7f' && (c < u'\x80' || c > u'\x9f')))
            << int(c.unicode());
}

// Each case runs one mode as a dry run with --json. It uses a new folder caseN/trip, so
// <FOLDERNAME> gives "trip". The files are passed as paths in the listed order, and every file is
// dated 2015-12-31 12:00 UTC.
TEST_F(CliTest, OptionsShapeTheNewNames) {
    struct Case {
        const char* mode;
        QStringList args;
        QStringList files; // ticked in this order
        QMap<QString, QString> expected;
    };
    // One ID3v1-tagged MP3 body, used for every .mp3 file in the table.
    const QByteArray tagged = Mp3("Intro", "Band", "Live", 1);
    // Worked examples from the table. --start 95 with --pad 4 gives 0095 and 0096. name-desc
    // numbers b before a. --replace-count 2 with case-sensitive matching changes only the second
    // lowercase "a" of aAaa. --remove-chars "-_" turns a-b_cdefgh into abcdefgh, then
    // --remove-from 5 cuts it to abcd. The changed-date template gives 20151231. The tag mode's
    // default pattern is artist - album - two-digit track - title.
    const Case cases[] = {
        {"number",
         {"--new-name", "Holiday", "--position", "front", "--clamps", "[]"},
         {"a.jpg", "b.jpg"},
         {{"a.jpg", "[1]_Holiday.jpg"}, {"b.jpg", "[2]_Holiday.jpg"}}},
        {"number",
         {"--pad", "4", "--start", "95", "--no-clamps", "--separator", "-"},
         {"a.txt", "b.txt"},
         {{"a.txt", "a-0095.txt"}, {"b.txt", "b-0096.txt"}}},
        {"number",
         {"--pad", "off", "--sort", "name-desc", "--no-separator"},
         {"a.txt", "b.txt"},
         {{"a.txt", "a(2).txt"}, {"b.txt", "b(1).txt"}}},
        {"number", {"--convert", "all-upper", "--no-clamps"}, {"x.txt"}, {{"x.txt", "X_1.TXT"}}},
        {"number",
         {"--replace-old", "A", "--replace-new", "o"},
         {"banana.txt"},
         {{"banana.txt", "bonono_(1).txt"}}},
        {"number",
         {"--add-front", "[", "--add-end", "]", "--filename", "keep"},
         {"x.txt"},
         {{"x.txt", "x_(1).txt"}}},
        {"individual",
         {"--template", "<FOLDERNAME>-<FILENUMBER>"},
         {"b.txt", "a.txt"},
         {{"b.txt", "trip-1.txt"}, {"a.txt", "trip-2.txt"}}},
        {"individual",
         {"--no-new", "--replace-old", ".", "--replace-new", "_", "--replace-extension"},
         {"my.file.txt"},
         {{"my.file.txt", "my_file_txt"}}},
        {"individual",
         {"--convert", "start-upper", "--convert-apply", "both"},
         {"hello world.txt"},
         {{"hello world.txt", "Hello World.Txt"}}},
        {"individual",
         {"--remove-chars", "-_", "--remove-from", "5"},
         {"a-b_cdefgh.txt"},
         {{"a-b_cdefgh.txt", "abcd.txt"}}},
        {"individual",
         {"--replace-old", "a", "--replace-new", "X", "--replace-count", "2",
          "--replace-case-sensitive"},
         {"aAaa.txt"},
         {{"aAaa.txt", "aAXa.txt"}}},
        {"date",
         {"--date-source", "changed", "--template", "<year><MONTH><Day>", "--filename", "new",
          "--no-separator", "--no-clamps"},
         {"old.txt"},
         {{"old.txt", "20151231.txt"}}},
        {"tag", {}, {"track01.mp3"}, {{"track01.mp3", "Band - Live - 01 - Intro.mp3"}}},
        {"tag",
         {"--filename", "keep", "--template", "<ID3_TITLE>", "--separator", "_"},
         {"track01.mp3"},
         {{"track01.mp3", "track01_Intro.mp3"}}},
    };
    // The counter gives each case its own folder, so earlier cases' files never show up as rows.
    int n = 0;
    for (const Case& c : cases) {
        const QString mode = QLatin1String(c.mode);
        SCOPED_TRACE((mode + u' ' + c.args.join(u' ')).toStdString());
        // mkdir returns the absolute path. The folder's last component stays "trip" in every case.
        const QString base = cli.dir().mkdir(QStringLiteral("case%1/trip").arg(++n));
        QStringList args{mode, QStringLiteral("--dry-run"), QStringLiteral("--json")};
        args += c.args;
        for (const QString& f : c.files) {
            // write takes a path relative to the runner's folder. The code therefore strips the
            // runner's path plus its slash from base before adding the file name.
            const QString path =
                cli.dir().write(base.mid(cli.dir().path().size() + 1) + QLatin1Char('/') + f,
                                f.endsWith(u".mp3") ? tagged : QByteArray("x"));
            // A fixed modification time makes the changed-date case give the same name on every
            // machine and in every time zone.
            TempDir::setModified(path,
                                 QDateTime(QDate(2015, 12, 31), QTime(12, 0), QTimeZone::utc()));
            args << path;
        }
        const CliOutcome r = cli.run(args);
        // ASSERT ends the test at the first case the program refuses, because its output would not
        // be JSON.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(NewNames(Json(r.out)), c.expected) << r.out.toStdString();
    }
}

// Music of four formats, tagged through TagLib the way taggers write them.
TEST_F(CliTest, TagNamesMusicOfEveryFormatOrReadsOnlyId3v1) {
    using namespace TagLib;
    // Builds a TagLib PropertyMap from key/value pairs. Each value becomes a one-element string
    // list read as UTF-8.
    const auto map = [](std::initializer_list<std::pair<const char*, const char*>> fields) {
        PropertyMap m;
        for (const auto& [key, value] : fields)
            m.insert(key, StringList(String(value, String::UTF8)));
        return m;
    };
    // Every file written below lands in this folder, which is passed as a single path to the runs.
    const QString d = cli.dir().mkdir(QStringLiteral("music"));
    // Writes a blank audio body under music/. It returns the path in the file system's encoding,
    // because TagLib opens files by char* name.
    const auto file = [&](const char* name, const QByteArray& blank) {
        const QString path = cli.dir().write(QStringLiteral("music/") + QLatin1String(name), blank);
        return QFile::encodeName(path);
    };
    // A long title with an apostrophe, a full stop and parentheses. It must appear whole in the
    // new name.
    const char* longTitle = "Sgt. Pepper's Lonely Hearts Club Band (Remastered 2009)";
    {
        // ID3v2.4 only: StripOthers drops any other tag, so this file takes the ID3v2 path. The
        // block scope closes each TagLib file before the program reads it.
        MPEG::File f(file("a.mp3", MpegFrames()).constData());
        f.ID3v2Tag(true)->setProperties(map({{"ARTIST", "The Beatles"},
                                             {"ALBUM", "Sgt. Pepper"},
                                             {"TRACKNUMBER", "1"},
                                             {"TITLE", longTitle}}));
        f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v4);
    }
    {
        // FLAC with a Xiph comment, created if missing, holding the same four fields.
        FLAC::File f(file("b.flac", BlankFlac()).constData());
        f.xiphComment(true)->setProperties(
            map({{"ARTIST", "Band"}, {"ALBUM", "Live"}, {"TRACKNUMBER", "2"}, {"TITLE", "Rain"}}));
        f.save();
    }
    {
        // Opus keeps its tags in the Ogg stream's own comment.
        Ogg::Opus::File f(file("c.opus", BlankOpus()).constData());
        f.tag()->setProperties(
            map({{"ARTIST", "Band"}, {"ALBUM", "Live"}, {"TRACKNUMBER", "3"}, {"TITLE", "Sun"}}));
        f.save();
    }
    {
        // MP4 needs a real container, so a fixture file is copied instead of a generated blank
        // body. ASSERT stops the test if the fixture is missing.
        QFile m4a(QStringLiteral(ZARNEX_FIXTURES_DIR "/audio-only.m4a"));
        ASSERT_TRUE(m4a.open(QIODevice::ReadOnly));
        MP4::File f(file("d.m4a", m4a.readAll()).constData());
        f.tag()->setProperties(
            map({{"ARTIST", "Band"}, {"ALBUM", "Live"}, {"TRACKNUMBER", "4"}, {"TITLE", "Moon"}}));
        f.save();
    }
    {
        // Both tags, disagreeing: ID3v2 names the new title, ID3v1 the old one.
        MPEG::File f(file("e.mp3", MpegFrames() + Mp3("Old", "Band", "Live", 5)).constData());
        // StripNone keeps the ID3v1 trailer added by Mp3. The file ends up with both tags,
        // disagreeing about the title.
        f.ID3v2Tag(true)->setProperties(map({{"TITLE", "New"}}));
        f.save(MPEG::File::ID3v2, File::StripNone, ID3v2::v4);
    }

    // Default tag source over all five files, read from one folder path.
    const CliOutcome all = cli.run({"tag", "-n", "--json", d});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QMap<QString, QString> allNames = NewNames(Json(all.out));
    // The track field "1" becomes "01" in the new name.
    EXPECT_EQ(
        allNames.value(QStringLiteral("a.mp3")),
        QStringLiteral("The Beatles - Sgt. Pepper - 01 - Sgt. Pepper's Lonely Hearts Club Band "
                       "(Remastered 2009).mp3"));
    EXPECT_EQ(allNames.value(QStringLiteral("b.flac")),
              QStringLiteral("Band - Live - 02 - Rain.flac"));
    EXPECT_EQ(allNames.value(QStringLiteral("c.opus")),
              QStringLiteral("Band - Live - 03 - Sun.opus"));
    EXPECT_EQ(allNames.value(QStringLiteral("d.m4a")),
              QStringLiteral("Band - Live - 04 - Moon.m4a"));
    // With both tags present, the default source takes the ID3v2 title "New".
    EXPECT_EQ(allNames.value(QStringLiteral("e.mp3")),
              QStringLiteral("Band - Live - 05 - New.mp3"));

    // Only the ID3v1 tag: the names of earlier versions.
    const CliOutcome v1 = cli.run({"tag", "-n", "--json", "--tag-source", "id3v1", d});
    // With --tag-source id3v1, only e.mp3 has an ID3v1 tag. Every other row must be marked
    // noValue, and e.mp3 takes the ID3v1 title "Old".
    ASSERT_EQ(v1.exitCode, 0) << v1.err.toStdString();
    const QJsonArray rows = Json(v1.out)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 5);
    for (const QJsonValue& row : rows) {
        const QString name = row[QStringLiteral("oldName")].toString();
        EXPECT_EQ(row[QStringLiteral("noValue")].toBool(), name != u"e.mp3") << qPrintable(name);
    }
    EXPECT_EQ(NewNames(Json(v1.out)).value(QStringLiteral("e.mp3")),
              QStringLiteral("Band - Live - 05 - Old.mp3"));
    // "id3v2" is refused as a --tag-source value with exit code 2.
    EXPECT_EQ(cli.run({"tag", "-n", "--tag-source", "id3v2", d}).exitCode, 2);
}

// A text file has neither a capture date nor tags, so both modes produce rows without a value.
TEST_F(CliTest, RowsWithoutAValueAreMarkedAndNotRenamed) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("notes.txt")});
    // The English text shown in place of a new name when no value can be read. The test stops if
    // the helper finds none, because a check against an empty string would always pass.
    const QString noDate = EnglishMessage(0);
    ASSERT_FALSE(noDate.isEmpty());

    // The preview marks the row with "!" and prints the message as its new name. The preview still
    // exits with 0.
    const CliOutcome preview = cli.run({"date", "--date-source", "captured", "-n", d});
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_TRUE(preview.out.contains(QStringLiteral("! notes.txt -> ") + noDate))
        << preview.out.toStdString();
    const QJsonObject json =
        Json(cli.run({"date", "--date-source", "captured", "-n", "--json", d}).out);
    EXPECT_TRUE(json[QStringLiteral("rows")].toArray().at(0)[QStringLiteral("noValue")].toBool());

    // A real tag run on the same file gives a failed row. Its new name is "-", its error is a
    // message text, the failed count is 1 and the exit code is 1. The file keeps its name.
    const CliOutcome run = cli.run({"tag", "--json", d});
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject result = Json(run.out);
    const QJsonObject row = result[QStringLiteral("rows")].toArray().at(0).toObject();
    EXPECT_EQ(row[QStringLiteral("status")].toString(), QStringLiteral("failed"));
    EXPECT_EQ(row[QStringLiteral("newName")].toString(), QStringLiteral("-"));
    EXPECT_EQ(row[QStringLiteral("error")].toString(), EnglishMessage(1));
    EXPECT_EQ(result[QStringLiteral("failed")].toInt(), 1);
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/notes.txt")));
}

// A phone's and a camera's files in one chronological series: HEIF capture
// dates (with and without offset), a phone video's QuickTime date, and a
// sidecar that keeps its picture's number; the clock shift moves the names.
TEST_F(CliTest, CameraFilesNumberedAndDatedByWhenTheyWereTaken) {
    // Two folders under "shoot": a phone folder, and a camera folder that starts with an XMP
    // sidecar.
    const QString phone = folder(QStringLiteral("shoot/phone"), {});
    const QString camera = folder(QStringLiteral("shoot/camera"), {QStringLiteral("DSC_0001.xmp")});
    // Copies a fixture into place; ASSERT stops the lambda, and with it the test's checks, if the
    // copy fails.
    const auto put = [](const char* fixture, const QString& target) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ZARNEX_FIXTURES_DIR "/") + QLatin1String(fixture), target));
    };
    put("photo-offset.heic", phone + QStringLiteral("/IMG_0001.HEIC"));
    put("phone.mov", phone + QStringLiteral("/IMG_0002.MOV"));
    put("photo-plain.heic", camera + QStringLiteral("/DSC_0001.HEIC"));
    // The common parent folder, passed so that both folders are numbered as one series.
    const QString shoot = QFileInfo(phone).path();

    // With --companions, the sidecar DSC_0001.xmp takes the number of its picture DSC_0001.HEIC
    // and does not use up a number of its own. That is why the two IMG files get 2 and 3. Sorting
    // by capture date puts the camera picture first.
    const QJsonObject numbered =
        Json(cli.run({"number", "-n", "--json", "--sort", "captured", "--companions", shoot}).out);
    QStringList order;
    for (const QJsonValue& row : numbered[QStringLiteral("rows")].toArray())
        order << row[QStringLiteral("oldName")].toString() + QStringLiteral(" -> ") +
                     row[QStringLiteral("newName")].toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("DSC_0001.HEIC -> DSC_0001_(1).HEIC"),
                                  QStringLiteral("DSC_0001.xmp -> DSC_0001_(1).xmp"),
                                  QStringLiteral("IMG_0001.HEIC -> IMG_0001_(2).HEIC"),
                                  QStringLiteral("IMG_0002.MOV -> IMG_0002_(3).MOV")}));

    // The clock shift of minus 1 h 5 min moves every name. The camera picture's 23:59 on
    // 2022-12-31 becomes 22-54. The phone picture's 01:45 (read with its offset) becomes 00-40 on
    // the same day, 2023-03-26.
    const QMap<QString, QString> dated =
        NewNames(Json(cli.run({"date", "-n", "--json", "--date-source", "captured", "--shift-hours",
                               "-1", "--shift-minutes", "-5", shoot})
                          .out));
    EXPECT_EQ(dated.value(QStringLiteral("DSC_0001.HEIC")),
              QStringLiteral("DSC_0001_(2022-12-31 22-54).HEIC"));
    EXPECT_EQ(dated.value(QStringLiteral("IMG_0001.HEIC")),
              QStringLiteral("IMG_0001_(2023-03-26 00-40).HEIC"));
    // The phone video's media date plus one day gives 2024-04-01 03-30, so the date read from the
    // file is 2024-03-31 03:30.
    const QMap<QString, QString> videos = NewNames(
        Json(cli.run({"date", "-n", "--json", "--date-source", "media", "--shift-days", "1", phone})
                 .out));
    EXPECT_EQ(videos.value(QStringLiteral("IMG_0002.MOV")),
              QStringLiteral("IMG_0002_(2024-04-01 03-30).MOV"));
    // A shift of 24 hours is refused as a usage error.
    EXPECT_EQ(cli.run({"date", "-n", "--shift-hours", "24", shoot}).exitCode, 2);
}

// Each template is refused before anything happens. title and content are message numbers whose
// English texts must both appear on standard error. Standard output stays empty, and no defaults
// are stored even though --save-defaults is given.
TEST_F(CliTest, RefusedTemplatesStopBeforeAnythingHappens) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    struct Case {
        QStringList args;
        int title, content;
    };
    const Case cases[] = {
        {{"date", "--template", "abc"}, 38, 39},
        {{"date", "--template", "<YEAR> <x>"}, 38, 40},
        {{"date", "--template", ""}, 38, 39},
        {{"tag", "--template", "<ID3_MOOD>"}, 44, 45},
        {{"individual", "--template", "<nope>"}, 44, 46},
        {{"individual", "--no-new", "--replace-old", "a", "--replace-new", "<FILENAME"}, 44, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // --save-defaults comes before the path. A refusal that happened after storing would leave
        // the settings file that is checked below.
        const CliOutcome r = cli.run(c.args + QStringList{"--save-defaults", d});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(EnglishMessage(c.title))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(EnglishMessage(c.content))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a.txt")));
    // No settings file after all six refusals.
    EXPECT_FALSE(QFile::exists(cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf")));
    // The messages follow --lang.
    const CliOutcome german = cli.run({"--lang", "de", "tag", "--template", "x", d});
    EXPECT_EQ(german.exitCode, 2);
    EXPECT_TRUE(german.err.contains(Message(QStringLiteral("de"), 44))) << german.err.toStdString();
    // The German text differs from the English one, so the check above cannot pass with English
    // text.
    EXPECT_NE(Message(QStringLiteral("de"), 44), EnglishMessage(44));
    // A template that no placeholder check can refuse in Individual: plain text.
    EXPECT_EQ(cli.run({"individual", "-n", "--template", "plain", d}).exitCode, 0);
}

// --save-defaults on a dry run still writes the number mode's settings. The check that "Date" does
// not appear shows that only the number mode's keys are stored.
TEST_F(CliTest, StoredDefaultsAreWrittenAndReadBack) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    const CliOutcome saved = cli.run(
        {"number", "-n", "--json", "--pad", "3", "--new-name", "Trip", "--save-defaults", d});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QByteArray conf = TempDir::read(cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf"));
    // The settings file holds the keys as written by the program; the checks look for substrings,
    // not whole lines.
    EXPECT_TRUE(conf.contains("NumberFile=1")) << conf.constData();
    EXPECT_TRUE(conf.contains("NumberFilenameNew=Trip"));
    EXPECT_TRUE(conf.contains("NumberNullsAutomatic=1"));
    EXPECT_TRUE(conf.contains("NumberUseSeparator=1"));
    EXPECT_FALSE(conf.contains("Date")); // only the mode's own set

    // Runs a numbering dry run on d with the given options and returns the planned name of a.txt.
    const auto planned = [&](const QStringList& args) {
        return NewNames(
                   Json(cli.run(QStringList{"number", "-n", "--json"} + args + QStringList{d}).out))
            .value(QStringLiteral("a.txt"));
    };
    // --defaults loads the stored name "Trip" and padding 3. A later --pad auto on the same line
    // overrides the stored width.
    EXPECT_EQ(planned({"--defaults"}), QStringLiteral("Trip_(001).txt"));
    EXPECT_EQ(planned({"--defaults", "--pad", "auto"}), QStringLiteral("Trip_(1).txt"));
    // Without --defaults the stored values are ignored and the built-in settings apply.
    EXPECT_EQ(planned({}), QStringLiteral("a_(1).txt")); // built-in defaults without --defaults

    // Individual switches have --no- forms that undo a stored default.
    EXPECT_EQ(cli.run({"individual", "-n", "--convert", "upper", "--remove-chars", "a",
                       "--save-defaults", d})
                  .exitCode,
              0);
    // The stored upper-case conversion still applies, while --no-remove cancels the stored
    // --remove-chars. a.txt therefore becomes A.txt; the conversion leaves the extension as it is.
    const QMap<QString, QString> undone =
        NewNames(Json(cli.run({"individual", "-n", "--json", "--defaults", "--no-remove", d}).out));
    EXPECT_EQ(undone.value(QStringLiteral("a.txt")), QStringLiteral("A.txt"));
}

// Companion files renamed for real: a phone picture's JPEG export without
// EXIF and its XMP sidecar take the picture's capture date; a picture alone
// keeps its own date and a leftover XMP without date stays as it is.
TEST_F(CliTest, CompanionFilesTakeTheDateOfTheirShot) {
    // Two sidecars: img_0001.xmp belongs to IMG_0001 despite its lower case, and IMG_0003.xmp has
    // no picture.
    const QString d = folder(QStringLiteral("trip"),
                             {QStringLiteral("img_0001.xmp"), QStringLiteral("IMG_0003.xmp")});
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARNEX_FIXTURES_DIR "/photo-plain.heic"),
                            d + QStringLiteral("/IMG_0001.HEIC")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARNEX_FIXTURES_DIR "/photo-offset.heic"),
                            d + QStringLiteral("/IMG_0002.HEIC")));
    // An image saved by QImage as JPEG carries no capture date. Only its companionship with
    // IMG_0001.HEIC can date it.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(d + QStringLiteral("/IMG_0001.JPG"), "JPEG"));
    // The capture date of the plain HEIC fixture as it appears in a date name.
    const QString day = QStringLiteral("_(2022-12-31 23-59)");

    // Without --companions, the JPEG does not get the HEIC's date.
    const QStringList captured = {"date", "-n", "--json", "--date-source", "captured", d};
    EXPECT_NE(NewNames(Json(cli.run(captured).out)).value(QStringLiteral("IMG_0001.JPG")),
              QStringLiteral("IMG_0001") + day + QStringLiteral(".JPG"));
    // With --companions, the export and the sidecar take the HEIC's date. Their <FILENAME> is
    // written as the picture's "IMG_0001", which turns img_0001.xmp into 20221231_IMG_0001.xmp.
    const QMap<QString, QString> individual =
        NewNames(Json(cli.run({"individual", "-n", "--json", "--template",
                               "<IMG_YEAR><IMG_MONTH><IMG_DAY>_<FILENAME>", "--companions", d})
                          .out));
    EXPECT_EQ(individual.value(QStringLiteral("IMG_0001.JPG")),
              QStringLiteral("20221231_IMG_0001.JPG"));
    EXPECT_EQ(individual.value(QStringLiteral("img_0001.xmp")),
              QStringLiteral("20221231_IMG_0001.xmp"));
    EXPECT_EQ(individual.value(QStringLiteral("IMG_0002.HEIC")),
              QStringLiteral("20230326_IMG_0002.HEIC"));

    // A real run with companions exits 1, because IMG_0003.xmp has no date to read. The other
    // files are renamed.
    const CliOutcome run = cli.run({"date", "--date-source", "captured", "--companions", d});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString(); // the XMP without date
    // QDir::Name sorting gives a fixed list to compare with. The lowercase sidecar now carries the
    // picture's name and date. IMG_0002 gets its own capture date, and IMG_0003.xmp keeps its
    // name.
    EXPECT_EQ(QDir(d).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("IMG_0001") + day + QStringLiteral(".HEIC"),
                           QStringLiteral("IMG_0001") + day + QStringLiteral(".JPG"),
                           QStringLiteral("IMG_0001") + day + QStringLiteral(".xmp"),
                           QStringLiteral("IMG_0002_(2023-03-26 01-45).HEIC"),
                           QStringLiteral("IMG_0003.xmp")}));
}

// A broken picture gives its empty value; the library's complaint about it
// stays off the terminal.
TEST_F(CliTest, BrokenPicturesLeaveTheTerminalQuiet) {
    // Encodes a small red image as JPEG in memory, to be damaged below.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(&buffer, "JPEG"));
    }
    // FF C0 is the JPEG baseline start-of-frame marker. The code takes the first occurrence and
    // expects it after the start of the data.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    ASSERT_GT(frame, 0);
    // After the two marker bytes come two length bytes and one precision byte. At offset 5 lie the
    // two-byte height and the two-byte width, so four zeros set both to 0.
    jpeg.replace(frame + 5, 4, QByteArray(4, '\0')); // a frame of 0 by 0 pixels
    // Cutting the data in half also removes the image's end.
    jpeg.truncate(jpeg.size() / 2);
    const QString d = folder(QStringLiteral("d"), {});
    cli.dir().write(QStringLiteral("d/broken.jpg"), jpeg);
    // The row is shown with an empty width and the run exits 0. Standard error must not contain
    // the image library's complaint, which would mention JPEG.
    const CliOutcome r = cli.run({"individual", "-n", "--template", "<IMG_WIDTH>", d});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(u"broken.jpg -> ")) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(u"JPEG")) << r.err.toStdString();
}

// The libraries behind EXIF and picture sizes, behind the digests and behind
// tags TagLib reads are mapped only by a job whose names read them, not by
// every start. An MP3 whose tags are ID3v1 or an ID3v2 tag at its start is
// read without TagLib; one with an APE tag needs it.
TEST_F(CliTest, LibrariesOfFactsAreLoadedOnlyWhenANameReadsThem) {
    // Three MP3s: v1 has only an ID3v1 trailer, v2 an ID3v2 tag at the start and no track number
    // (hence 00), and ape an APE tag. The program reads the first two itself; for the APE tag it
    // must load TagLib.
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    const QString v1 = cli.dir().mkdir(QStringLiteral("v1"));
    cli.dir().write(QStringLiteral("v1/a.mp3"), MpegFrames() + Mp3("Intro", "Band", "Live", 1));
    const QString v2 = cli.dir().mkdir(QStringLiteral("v2"));
    {
        using namespace TagLib;
        MPEG::File f(QFile::encodeName(cli.dir().write(QStringLiteral("v2/a.mp3"), MpegFrames()))
                         .constData());
        f.ID3v2Tag(true)->setArtist("Band");
        f.ID3v2Tag()->setAlbum("Live");
        f.ID3v2Tag()->setTitle("Rain");
        f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v4);
    }
    const QString ape = cli.dir().mkdir(QStringLiteral("ape"));
    {
        using namespace TagLib;
        MPEG::File f(QFile::encodeName(cli.dir().write(QStringLiteral("ape/a.mp3"), MpegFrames()))
                         .constData());
        f.APETag(true)->setArtist("Band");
        f.APETag()->setAlbum("Live");
        f.APETag()->setTitle("Snow");
        f.save(MPEG::File::APE, File::StripOthers);
    }
    // For each command line: the text a row must show, and whether the image, digest and TagLib
    // libraries may be loaded.
    const struct {
        QStringList args;
        QString renamed;
        bool images, digests, tags;
    } cases[] = {
        {{"number", "-n", d}, "a.txt -> ", false, false, false},
        {{"individual", "-n", "--template", "<MD5>", d}, "a.txt -> ", false, true, false},
        {{"individual", "-n", "--template", "<IMG_WIDTH>", d}, "a.txt -> ", true, false, false},
        {{"tag", "-n", v1}, "a.mp3 -> Band - Live - 01 - Intro.mp3", false, false, false},
        {{"tag", "-n", v2}, "a.mp3 -> Band - Live - 00 - Rain.mp3", false, false, false},
        {{"tag", "-n", ape}, "a.mp3 -> Band - Live - 00 - Snow.mp3", false, false, true},
    };
    // LD_DEBUG=files makes the glibc loader report every shared library it opens on standard
    // error. The library names can then be looked up in r.err.
    cli.environment().insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliOutcome r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains(c.renamed)) << r.out.toStdString();
        // Both the EXIF library and Qt's GUI module belong to the image case. They must be loaded
        // only when a name uses <IMG_...>.
        EXPECT_EQ(r.err.contains(u"libexiv2"), c.images);
        EXPECT_EQ(r.err.contains(u"libQt6Gui"), c.images);
        EXPECT_EQ(r.err.contains(u"libcrypto"), c.digests);
        EXPECT_EQ(r.err.contains(u"libtag"), c.tags);
    }
    // Later runs in this test would otherwise fill standard error with loader output.
    cli.environment().remove(QStringLiteral("LD_DEBUG"));
}

// A store that cannot be written stops the run before anything happens, as
// the window's forward step stays on its page.
TEST_F(CliTest, DefaultsThatCannotBeStoredStopTheRun) {
    // A folder stands where the settings file should be. Storing must fail, the run must stop with
    // exit 2, and the folder's files must be unchanged.
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    const Files before = Tree(d);
    // mkpath makes a folder at the settings file's path, so no regular file can be written there.
    ASSERT_TRUE(QDir().mkpath(cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf")));
    const CliOutcome r = cli.run({"number", "--save-defaults", d});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"could not store the defaults")) << r.err.toStdString();
    EXPECT_EQ(Tree(d), before);
}

// The digits value follows the file count whether padding is automatic or not,
// so the stored value is never below it.
// A pipe nobody writes to as the settings file or a language file: the
// program never waits on it; it works with the defaults and with German.
TEST_F(CliTest, PipesAsSettingsOrLanguageFilesNeverStopTheProgram) {
    // A FIFO as the settings file has no writer, so a plain open or read of it could block. The
    // dry run must still finish with the built-in defaults.
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    QDir().mkpath(cli.configHome() + QStringLiteral("/Brisko"));
    MakeFifo(cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf"));
    CliOutcome r = cli.run({"number", "-n", d});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"a.txt -> a_(1).txt")) << r.out.toStdString();
    // Storing into the FIFO is refused with exit 2, with the reason "(not a regular file)", and
    // nothing is renamed.
    r = cli.run({"number", "--save-defaults", d});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"(not a regular file)")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a.txt")));

    // A data folder holding the German language file copied from the build, with the English file
    // replaced by a FIFO.
    const QString data = cli.dir().mkdir(QStringLiteral("lang"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARNEX_BIN_DIR "/de.ini"), data + "/de.ini"));
    MakeFifo(data + QStringLiteral("/en.ini"));
    cli.environment().insert(QStringLiteral("ZARNEX_DATA_DIR"), data);
    r = cli.run({"number", d});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a_(1).txt")));
    // The run still renames, and it prints a German message. The English file was skipped without
    // waiting on it. The variable stays set until the end of this test.
    EXPECT_TRUE(r.out.contains(Message(QStringLiteral("de"), 34))) << r.out.toStdString();
}

// Ten files f0 to f9, so two digits are needed. The stored NumberNulls=1 is below that.
TEST_F(CliTest, StoredDigitsKeepUpWithTheFileCount) {
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    const QString d = folder(QStringLiteral("d"), names);
    const QString conf = cli.configHome() + QStringLiteral("/Brisko/Zarnex.conf");
    // Each pass rewrites the settings file from scratch with NumberNulls=1. The second pass
    // therefore does not start from the first pass's stored value.
    for (const char* pad : {"auto", "1"}) {
        SCOPED_TRACE(pad);
        ASSERT_TRUE(QDir().mkpath(cli.configHome() + QStringLiteral("/Brisko")));
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nNumberNulls=1\n");
        file.close();
        const CliOutcome r =
            cli.run({"number", "-n", "--defaults", "--pad", pad, "--save-defaults", d});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Both with automatic padding and with an explicit width of 1, the stored value is raised
        // to 2, the number of digits in 10.
        EXPECT_TRUE(TempDir::read(conf).contains("NumberNulls=2"))
            << TempDir::read(conf).constData();
    }
}

// k1 -> n1 and so on, each new name taken by a file of its own.
class OverwriteTest : public CliTest {
protected:
    // k1 to k3 and n1 to n3, each file holding its own name. Replacing k with n sends every k file
    // onto an existing n file.
    void SetUp() override {
        d = cli.dir().mkdir(QStringLiteral("d"));
        for (const char* f : {"k1.txt", "k2.txt", "k3.txt", "n1.txt", "n2.txt", "n3.txt"})
            cli.dir().write(QStringLiteral("d/") + QLatin1String(f), f);
    }
    // Passes only the three k files, so the n files are not part of the run. They are taken names
    // that belong to files that keep their names.
    QStringList args(const QStringList& extra = {}) const {
        return QStringList{"individual",    "--json", "--no-protocol", "--replace-old", "k",
                           "--replace-new", "n"} +
               extra + QStringList{d + "/k1.txt", d + "/k2.txt", d + "/k3.txt"};
    }
    // Contents of the n files, "-" for a k file still there.
    QString state() const {
        // For each i, the first two bytes of n<i>.txt's contents, then "+" if k<i>.txt still
        // exists. "n1+ n2+ n3+" means nothing moved. "k1  k2  k3" means each n file now holds its
        // k file's contents and the k files are gone. trimmed() drops the trailing spaces.
        const Files t = Tree(d);
        QString s;
        for (int i = 1; i <= 3; ++i)
            s += QString::fromUtf8(t.value(QStringLiteral("n%1.txt").arg(i)).left(2)) +
                 (t.contains(QStringLiteral("k%1.txt").arg(i)) ? QStringLiteral("+ ")
                                                               : QStringLiteral("  "));
        return s.trimmed();
    }
    // The test folder; SetUp sets it again on each call.
    QString d;
};

// The default answer is to ask. Without a terminal no question can be asked, so the run is refused
// with exit 2. The refusal names the first taken target and suggests "--overwrite all".
TEST_F(OverwriteTest, StandingAnswersWithoutATerminal) {
    // Without a terminal the question cannot be asked: refused before any rename.
    CliOutcome r = cli.run(args());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u"--overwrite all")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(d + QStringLiteral("/n1.txt")));
    EXPECT_EQ(state(), QStringLiteral("n1+ n2+ n3+"));
    // A run that did not take place leaves no record.
    const QString journals = cli.dataHome() + QStringLiteral("/Brisko Software/Zarnex/Journals");
    EXPECT_TRUE(QDir(journals).entryList({QStringLiteral("*.journal")}, QDir::Files).isEmpty());

    // --overwrite none refuses each of the three targets. Each row fails with the same message,
    // and exit 1 reports the failures.
    r = cli.run(args({"--overwrite", "none"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(state(), QStringLiteral("n1+ n2+ n3+"));
    const QJsonObject none = Json(r.out);
    EXPECT_EQ(none[QStringLiteral("failed")].toInt(), 3);
    EXPECT_EQ(none[QStringLiteral("rows")].toArray().at(0)[QStringLiteral("error")].toString(),
              EnglishMessage(26));

    // --overwrite all replaces every n file with its k file's contents.
    r = cli.run(args({"--overwrite", "all"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(state(), QStringLiteral("k1  k2  k3"));

    // Two rows sharing a name: no question, the second keeps its name.
    r = cli.run({"individual", "--json", "--template", "same", d + "/n1.txt", d + "/n2.txt"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(TempDir::read(d + QStringLiteral("/same.txt")), "k1.txt");
    EXPECT_EQ(TempDir::read(d + QStringLiteral("/n2.txt")), "k2.txt");
    EXPECT_EQ(Json(r.out)[QStringLiteral("rows")].toArray().at(0)[QStringLiteral("error")],
              EnglishMessage(94));
    // Puts n1 back so that the folder matches what the next check expects.
    QFile::rename(d + QStringLiteral("/same.txt"), d + QStringLiteral("/n1.txt"));

    // Nothing taken: 'ask' needs no terminal.
    cli.dir().write(QStringLiteral("d/k4.txt"), "k4");
    // k4 maps to the free name n4, so the default "ask" never needs a terminal.
    r = cli.run({"individual", "--replace-old", "k", "--replace-new", "n", d + "/k4.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/n4.txt")));
}

// Files of one run that hold each other's new names: no answer loses one.
TEST_F(CliTest, ChainsSwapsAndSharedNamesKeepEveryFile) {
    // expected maps each new name to the contents it must hold. Since each file starts out holding
    // its own name, this is the name of the file that moved there.
    struct Case {
        const char* name;
        QStringList files;
        QStringList args;
        QMap<QString, QString> expected; // new name -> the file it held before
        int exitCode;
    };
    QStringList holiday;
    QMap<QString, QString> renumbered;
    // By name descending: 9, 8, ..., 2, 10, 1 get 1 to 10.
    const int order[] = {9, 8, 7, 6, 5, 4, 3, 2, 10, 1};
    for (int i = 0; i < 10; ++i) {
        holiday << QStringLiteral("Holiday_(%1).jpg").arg(i + 1);
        renumbered.insert(QStringLiteral("Holiday_(%1).jpg").arg(i + 1),
                          QStringLiteral("Holiday_(%1).jpg").arg(order[i]));
    }
    // In each case the run's own targets collide with files of the same run. They are freed as the
    // run goes, so even --overwrite none loses no file. Three files given one name: only the first
    // takes it, and the exit code is 1.
    const Case cases[] = {
        {"swap by inverting the letter case",
         {"Ab.txt", "aB.txt"},
         {"individual", "--convert", "invert", "--overwrite", "all"},
         {{"aB.txt", "Ab.txt"}, {"Ab.txt", "aB.txt"}},
         0},
        {"shift by one, all",
         {"x_(1).txt", "x_(2).txt", "x_(3).txt"},
         {"number", "--new-name", "x", "--start", "2", "--overwrite", "all"},
         {{"x_(2).txt", "x_(1).txt"}, {"x_(3).txt", "x_(2).txt"}, {"x_(4).txt", "x_(3).txt"}},
         0},
        {"shift by one, none",
         {"x_(1).txt", "x_(2).txt", "x_(3).txt"},
         {"number", "--new-name", "x", "--start", "2", "--overwrite", "none"},
         {{"x_(2).txt", "x_(1).txt"}, {"x_(3).txt", "x_(2).txt"}, {"x_(4).txt", "x_(3).txt"}},
         0},
        {"renumbered in another order",
         holiday,
         {"number", "--new-name", "Holiday", "--pad", "off", "--sort", "name-desc", "--overwrite",
          "all", "--no-natural-order"},
         renumbered,
         0},
        {"three files, one new name",
         {"a.txt", "b.txt", "c.txt"},
         {"individual", "--template", "same", "--overwrite", "all"},
         {{"same.txt", "a.txt"}, {"b.txt", "b.txt"}, {"c.txt", "c.txt"}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder name in every case. It is deleted at the end of each case, so each case
        // starts from exactly its own files.
        const QString d = folder(QStringLiteral("chains"), c.files);
        const CliOutcome r = cli.run(c.args + QStringList{"--no-protocol", d});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString() << r.out.toStdString();
        Files expected;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected.insert(it.key(), it.value().toUtf8());
        // Equality with the expected map also proves that no file was added or left behind.
        EXPECT_EQ(Tree(d), expected);
        QDir(d).removeRecursively();
    }
}

// The dry run names every conflict before anything happens.
TEST_F(CliTest, DryRunShowsConflicts) {
    // taken.txt is in the folder but is not passed, so it keeps its name. a.txt's new name
    // "taken.txt" collides with it.
    const QString d = folder(QStringLiteral("d"), {"a.txt", "b.txt", "c.txt", "taken.txt"});
    const QStringList files{d + "/a.txt", d + "/b.txt", d + "/c.txt"}; // taken.txt is not renamed
    const CliOutcome r = cli.run(QStringList{"individual", "--dry-run", "--json", "--replace-old",
                                             "a", "--replace-new", "taken"} +
                                 files);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QMap<QString, QStringList> conflicts;
    // Collects each row's conflict codes by old name. b.txt becomes "bbtaken"? No: only names
    // containing "a" change, so b.txt keeps a name with no conflict and its list is empty.
    for (const QJsonValue& row : Json(r.out)[QStringLiteral("rows")].toArray()) {
        QStringList names;
        for (const QJsonValue& c : row[QStringLiteral("conflicts")].toArray())
            names << c.toString();
        conflicts.insert(row[QStringLiteral("oldName")].toString(), names);
    }
    EXPECT_EQ(conflicts.value(QStringLiteral("a.txt")), QStringList{"taken"});
    EXPECT_EQ(conflicts.value(QStringLiteral("b.txt")), QStringList{});

    struct Case {
        QStringList args;
        QString line; // a line of the text preview
    };
    // Each case gives one line of the text preview with its bracketed notes. With "taken", a.txt
    // collides with the other rows and with the file that keeps its name, so both notes appear,
    // separated by "; ". The last case checks that an unchanged name ends its line with no note.
    const Case cases[] = {
        {{"--template", "same"}, "  b.txt -> same.txt  [another file gets this name too]"},
        {{"--template", ".<FILENAME>"}, "  a.txt -> .a.txt  [becomes hidden]"},
        {{"--template", QString(300, u'x')}, "[not a valid file name]"},
        {{"--template", "taken"},
         "  a.txt -> taken.txt  [another file gets this name too; name taken by a file that "
         "keeps its name]"},
        {{"--template", "<FILENAME>"}, "  a.txt -> a.txt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The text preview lists conflicts but still exits 0.
        const CliOutcome text = cli.run(QStringList{"individual", "--dry-run"} + c.args + files);
        EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
        EXPECT_TRUE(text.out.contains(c.line)) << text.out.toStdString();
    }
}

// Each case types answers to the overwrite question: o overwrites one, a all, s skips one, n
// refuses the rest, c cancels. "S" skips like "s". Unknown answers and empty lines ask again. rows
// counts the JSON rows printed, which stay at 1 when the run stops after the first file.
TEST_F(OverwriteTest, QuestionOnATerminal) {
    struct Case {
        QByteArray typed;
        int exitCode;
        int questions;
        QString state;
        int rows;
    };
    const Case cases[] = {
        {"o\no\no\n", 0, 3, "k1  k2  k3", 3},
        {"a\n", 0, 1, "k1  k2  k3", 3},
        {"s\no\nS\n", 1, 3, "n1+ k2  n3+", 3},
        {"n\n", 1, 1, "n1+ n2+ n3+", 3},
        {"o\nc\n", 0, 2, "k1  n2+ n3+", 1},          // cancelled on purpose: nothing failed
        {"yes\n\no\no\no\n", 0, 5, "k1  k2  k3", 3}, // unknown answers ask again
        {"o\n", 0, 2, "k1  n2+ n3+", 1},             // end of input cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.constData());
        // Rebuilds the six files, since the previous case changed them.
        SetUp();
        CliCall call{args()};
        call.terminal = true;
        call.typed = c.typed;
        // Only the last case's input equals "o\n". After its one answer, Ctrl-D ends input at the
        // second question, which cancels the run without a failure.
        if (c.typed == "o\n")
            call.typed += '\x04'; // Ctrl-D: end of input
        const CliOutcome r = cli.run(call);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u"Answer [o/a/s/n/c]"), c.questions) << r.err.toStdString();
        // Each question is the first message, a blank line, the target's full path, a blank line,
        // then the second message. The first question is always about n1.
        EXPECT_TRUE(r.err.contains(EnglishMessage(24) + QStringLiteral("\n\n") + d +
                                   QStringLiteral("/n1.txt\n\n") + EnglishMessage(25)))
            << r.err.toStdString();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(Json(r.out)[QStringLiteral("rows")].toArray().size(), c.rows);
        // Removes the folder, so the next SetUp starts without leftovers.
        QDir(d).removeRecursively();
    }
}

// Ctrl-C, and the TERM or HUP of a closed terminal or a shutdown, stop the run
// at its next check; what was renamed is printed and kept in the protocol.
TEST_F(OverwriteTest, StopSignalsEndTheRunAndKeepItsRecord) {
    // n1 is removed, so k1 renames without a question and k2 asks. When the prompt appears, the
    // test sends the signal. The exit code follows the shell convention of 128 plus the signal
    // number. The run prints what it did and writes a protocol with only k1's row.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        SetUp();
        // Removing the protocol folder leaves exactly one protocol to find after each signal.
        QDir(cli.protocolFolder()).removeRecursively();
        QFile::remove(d + QStringLiteral("/n1.txt")); // k1 is renamed, k2 asks
        CliCall call{{"individual", "--replace-old", "k", "--replace-new", "n", d + "/k1.txt",
                      d + "/k2.txt", d + "/k3.txt"}};
        call.terminal = true;
        call.waitFor = QStringLiteral("Answer [o/a/s/n/c]");
        call.onSeen = [signal](qint64 pid) { ::kill(pid_t(pid), signal); };
        const CliOutcome r = cli.run(call);
        // For example, SIGINT (2) gives exit code 130.
        EXPECT_EQ(r.exitCode, 128 + signal) << r.err.toStdString();
        EXPECT_EQ(state(), QStringLiteral("k1  n2+ n3+"));
        EXPECT_TRUE(r.out.contains(u"  ok      k1.txt -> n1.txt\n")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(EnglishSummary(1, 0)));
        const QStringList protocols = QDir(cli.protocolFolder()).entryList(QDir::Files);
        ASSERT_EQ(protocols.size(), 1);
        const QByteArray protocol = TempDir::read(cli.protocolFolder() + u'/' + protocols.first());
        EXPECT_TRUE(protocol.contains("n1.txt"));
        EXPECT_FALSE(protocol.contains("k2.txt"));
    }

    // Started by nohup: the hangup is not ours to act on, the run goes on.
    SetUp();
    // With SIGHUP ignored at start, as nohup does, the program does not stop on the hangup. The
    // two answers typed after the signal rename k2 and k3, and the run exits 0.
    QFile::remove(d + QStringLiteral("/n1.txt"));
    CliCall call{args()};
    call.terminal = true;
    call.ignoreHangup = true;
    call.waitFor = QStringLiteral("Answer [o/a/s/n/c]");
    call.onSeen = [](qint64 pid) { ::kill(pid_t(pid), SIGHUP); };
    call.typedLater = "o\no\n";
    const CliOutcome r = cli.run(call);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(state(), QStringLiteral("k1  k2  k3"));
}

// The question and the refusal name the target as the lists do: a line break
// or a terminal escape in it is shown as '?'.
TEST_F(OverwriteTest, TakenTargetWithControlCharactersStaysOneLine) {
    // Old and new names with a line break and an ESC sequence. The new one already exists, so the
    // run meets a taken target.
    cli.dir().write(QStringLiteral("d/k\nx\x1b[2J.txt"), "k");
    cli.dir().write(QStringLiteral("d/n\nx\x1b[2J.txt"), "n");
    const QStringList line{"individual", "--replace-old",
                           "k",          "--replace-new",
                           "n",          d + QStringLiteral("/k\nx\x1b[2J.txt")};
    // Both the line break and ESC become '?'. The rest of the sequence, "[2J", is left as plain
    // text.
    const QString shown = d + QStringLiteral("/n?x?[2J.txt");

    // Without a terminal the refusal quotes the target with the control characters replaced, and
    // standard error holds no ESC.
    CliOutcome r = cli.run(line);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(u'\'' + shown + u'\'')) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u'\x1b')) << r.err.toStdString();

    CliCall call{line};
    call.terminal = true;
    call.typed = "s\n";
    // With a terminal, the question shows the same one-line target between line breaks. Answering
    // "s" skips it, so the run exits 1.
    r = cli.run(call);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u'\n' + shown + QStringLiteral("\n\n"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u'\x1b')) << r.err.toStdString();
}

// The onSeen action removes k2 while the question about k1 waits. k2's row fails with message 23
// and no question is asked for it, so only k1 and k3 are asked about.
TEST_F(OverwriteTest, FileDeletedBetweenPreviewAndRun) {
    // While the question about k1 waits, k2 goes away.
    CliCall call{args()};
    call.terminal = true;
    call.waitFor = QStringLiteral("Answer [o/a/s/n/c]");
    call.onSeen = [this](qint64) { QFile::remove(d + QStringLiteral("/k2.txt")); };
    call.typedLater = "s\ns\n";
    const CliOutcome r = cli.run(call);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonArray rows = Json(r.out)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1)[QStringLiteral("oldName")].toString(), QStringLiteral("k2.txt"));
    EXPECT_EQ(rows.at(1)[QStringLiteral("error")].toString(), EnglishMessage(23));
    EXPECT_EQ(r.err.count(u"Answer [o/a/s/n/c]"), 2); // no question for the vanished file

    // Answered with "overwrite": the other files are renamed all the same.
    SetUp();
    // SetUp puts k2 back, and the same call removes it again at the first prompt. Two overwrite
    // answers rename k1 and k3. In this run's rows the failed k2 row comes first. n2 keeps its own
    // contents with no k2 beside it.
    call.typedLater = "o\no\n";
    const CliOutcome o = cli.run(call);
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    const QJsonObject json = Json(o.out);
    EXPECT_EQ(json[QStringLiteral("renamed")].toInt(), 2);
    const QJsonObject failed = json[QStringLiteral("rows")].toArray().at(0).toObject();
    EXPECT_EQ(failed[QStringLiteral("oldName")].toString(), QStringLiteral("k2.txt"));
    EXPECT_EQ(failed[QStringLiteral("error")].toString(), EnglishMessage(23));
    EXPECT_EQ(state(), QStringLiteral("k1  n2  k3"));
}

// A file put at a free new name while the run waits for an answer is a file
// from outside: the question comes up for it, or the standing answer refuses
// it; it is never replaced unasked.
TEST_F(OverwriteTest, FileAppearingAtATargetBetweenPreviewAndRun) {
    // n3 is free when the run starts. A file from outside appears there while k1's question waits.
    // Skipping asks three times, and the third question is for n3. Answering "n" refuses n3
    // without asking, with message 26. Either way n3 keeps "outside".
    struct Case {
        QByteArray answers;
        int questions;
    };
    for (const Case& c : {Case{"s\ns\ns\n", 3}, Case{"n\n", 1}}) {
        SCOPED_TRACE(c.answers.constData());
        SetUp();
        QFile::remove(d + QStringLiteral("/n3.txt")); // free when the run is planned
        CliCall call{args()};
        call.terminal = true;
        call.waitFor = QStringLiteral("Answer [o/a/s/n/c]");
        call.onSeen = [this](qint64) { cli.dir().write(QStringLiteral("d/n3.txt"), "outside"); };
        call.typedLater = c.answers;
        const CliOutcome r = cli.run(call);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u"Answer [o/a/s/n/c]"), c.questions) << r.err.toStdString();
        // "ou" comes from the first two bytes of "outside".
        EXPECT_EQ(state(), QStringLiteral("n1+ n2+ ou+"));
        const QJsonArray rows = Json(r.out)[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.at(2)[QStringLiteral("oldName")].toString(), QStringLiteral("k3.txt"));
        EXPECT_EQ(rows.at(2)[QStringLiteral("error")].toString(), EnglishMessage(26));
    }
}

// Faults injected by a preloaded shim (tests/support/fault_shim.c), so they
// need neither root nor mounts and hold for root as for anyone.
class FaultTest : public CliTest {
protected:
    // Loads the fault library through LD_PRELOAD and names the folder it acts on in the given
    // variable. A second call with the same variable replaces the folder.
    void inject(const char* variable, const QString& folder) {
        cli.environment().insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZARNEX_FAULT_SHIM));
        cli.environment().insert(QString::fromLatin1(variable), folder);
    }
};

// The disk fills up while the protocol is written: the renames stand, the
// protocol is reported as not written and no cut-off protocol is left.
TEST_F(FaultTest, FullDiskWhileWritingTheProtocolKeepsTheRenames) {
    // Twenty files, and the protocol folder is marked full, so writing the protocol fails with
    // ENOSPC after the renames.
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("file%1.txt").arg(i);
    const QString d = folder(QStringLiteral("d"), names);
    ASSERT_TRUE(QDir().mkpath(cli.protocolFolder()));
    inject("ZARNEX_FAULT_FULL_FOLDER", cli.protocolFolder());

    // The renames stand; the status says their protocol is missing.
    CliOutcome r = cli.run({"number", "--json", d});
    // Exit 1 even though all 20 renames succeeded. The JSON has a null protocol and an error text
    // holding the system's wording for ENOSPC.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject json = Json(r.out);
    EXPECT_EQ(json[QStringLiteral("renamed")].toInt(), 20);
    EXPECT_TRUE(json[QStringLiteral("protocol")].isNull());
    EXPECT_TRUE(json[QStringLiteral("protocolError")].toString().contains(
        QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << r.out.toStdString();

    // A second run on the renamed files. The text output shows the summary but no "Protocol:"
    // line, and standard error says why.
    r = cli.run({"number", d});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(EnglishSummary(20, 0))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(u"Protocol: ")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u"the protocol could not be written")) << r.err.toStdString();

    // No partly written protocol is left behind.
    EXPECT_TRUE(QDir(cli.protocolFolder()).isEmpty());
    QStringList contents;
    // Each file holds the name it was first given. The sorted contents equal the original names,
    // so the two runs lost none of the 20 files.
    for (const QByteArray& c : Tree(d))
        contents << QString::fromUtf8(c);
    contents.sort();
    names.sort();
    EXPECT_EQ(contents, names);
    // file0.txt, renamed twice, no longer exists under its first name.
    EXPECT_FALSE(Tree(d).contains(QStringLiteral("file0.txt")));
}

// A folder whose entries cannot be renamed (root passes chmod 0555, the shim
// does not): its rows fail with the system's reason, a swap in it loses
// nothing, and the other folder is renamed.
TEST_F(FaultTest, ReadOnlyFolderFailsItsRowsAndLosesNothing) {
    // locked holds a and b, and open holds c. Numbering runs across both folders, so c gets 3 even
    // though a and b fail.
    const QString d = cli.dir().mkdir(QStringLiteral("d"));
    const QString locked =
        folder(QStringLiteral("d/locked"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    folder(QStringLiteral("d/open"), {QStringLiteral("c.txt")});
    const Files before = Tree(locked);
    inject("ZARNEX_FAULT_READONLY_FOLDER", locked);

    CliOutcome r = cli.run({"number", "--json", d});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    QJsonObject json = Json(r.out);
    EXPECT_EQ(json[QStringLiteral("renamed")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("failed")].toInt(), 2);
    for (const QJsonValue& row : json[QStringLiteral("rows")].toArray()) {
        if (row[QStringLiteral("status")].toString() != u"failed")
            continue;
        const QString error = row[QStringLiteral("error")].toString();
        // The error starts with message 27 and holds EACCES's number, showing that the system's
        // reason is passed through.
        EXPECT_TRUE(error.startsWith(EnglishMessage(27))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::number(EACCES))) << error.toStdString();
    }
    EXPECT_EQ(Tree(locked), before);
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/open/c_(3).txt")));

    // Two files that swap names: through an exchange or a temporary name,
    // neither of which the folder allows.
    const QString swap =
        folder(QStringLiteral("swap"), {QStringLiteral("Ab.txt"), QStringLiteral("aB.txt")});
    // Injecting for swap replaces the locked folder in the variable. Both ways of swapping two
    // names need renames that the folder refuses, so both rows fail and both files keep their
    // names and contents.
    inject("ZARNEX_FAULT_READONLY_FOLDER", swap);
    r = cli.run({"individual", "--json", "--convert", "invert", swap});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(Json(r.out)[QStringLiteral("failed")].toInt(), 2) << r.out.toStdString();
    EXPECT_EQ(Tree(swap),
              (Files{{QStringLiteral("Ab.txt"), "Ab.txt"}, {QStringLiteral("aB.txt"), "aB.txt"}}));
}

TEST_F(CliTest, BadPathsAreRefusedBeforeAnythingIsRenamed) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    // A FIFO in the runner's folder. The path of a missing entry, the FIFO and /dev/null must each
    // be refused.
    const QString fifo = cli.dir().path(QStringLiteral("pipe"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(fifo).constData(), 0600));
    struct Case {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {cli.dir().path(QStringLiteral("missing")), QStringLiteral("no such file or folder")},
        {fifo, QStringLiteral("is neither a file nor a folder")},
        {QStringLiteral("/dev/null"), QStringLiteral("is neither a file nor a folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The valid folder d comes first, and a.txt must still be there after each refusal. This
        // shows that every path is checked before anything is renamed.
        const CliOutcome r = cli.run({"number", d, c.path});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.path)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a.txt")));
    }
    // An empty selection is refused with the window's message.
    cli.dir().mkdir(QStringLiteral("empty/inner"));
    // A folder whose only entry is an empty subfolder gives no rows and is refused with message
    // 42.
    const CliOutcome empty = cli.run({"number", cli.dir().path(QStringLiteral("empty"))});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains(EnglishMessage(42))) << empty.err.toStdString();

    // The same file through a folder, a relative path and twice: one row.
    const QMap<QString, QString> once = NewNames(
        Json(cli.run({"number", "-n", "--json", d + "/a.txt", "d/./a.txt", d, "d/../d"}).out));
    EXPECT_EQ(once.size(), 1);
}

TEST_F(CliTest, OddNamesStayOneLineAndExactInJson) {
    // A line break, and CSI in its 8-bit form (U+009B), which terminals obey
    // like ESC [.
    const QString odd = QStringLiteral("two\nlines\u009B2J & <b>.txt");
    const QString d = folder(QStringLiteral("d"), {odd});
    const CliOutcome text = cli.run({"number", "-n", d});
    // The text output replaces the two control characters with '?'. '&' and "<b>" stay as they
    // are.
    EXPECT_TRUE(text.out.contains(u"  two?lines?2J & <b>.txt -> two?lines?2J & <b>_(1).txt\n"))
        << text.out.toStdString();
    const QJsonObject json = Json(cli.run({"number", "--json", d}).out);
    // JSON keeps the exact name, control characters included, and the file on disk has exactly
    // that name.
    EXPECT_EQ(NewNames(json).value(odd), QStringLiteral("two\nlines\u009B2J & <b>_(1).txt"));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/two\nlines\u009B2J & <b>_(1).txt")));
}

// A Latin-1 name from an old archive: its bytes shown as escapes, kept in
// every part of the new name, and written as UTF-8 only by the convert item;
// JSON carries every name's exact bytes, the protocol the escapes.
TEST_F(CliTest, NamesThatAreNotUtf8KeepTheirBytesUnlessConverted) {
    const QString d = cli.dir().mkdir(QStringLiteral("archive"));
    const QByteArray folderBytes = QFile::encodeName(d) + '/';
    // Creates a file with a raw byte name, not through Qt's name encoding. O_EXCL makes creation
    // fail if the name is already taken.
    const auto writeRaw = [](const QByteArray& path, const char* contents) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, contents, std::strlen(contents)), qint64(std::strlen(contents)));
        ::close(fd);
    };
    // The byte E9 before '.' is not valid UTF-8, so the name cannot be decoded as text.
    writeRaw(folderBytes + "caf\xE9.txt", "abc");
    // How the program shows the byte in text: a backslash, x, then the hex digits.
    const QString escaped = QStringLiteral("caf\\xE9");
    // The part the template adds for a file holding "abc": a hyphen, the upper-case MD5 digest,
    // and the kept extension.
    const QString md5 = QStringLiteral("-900150983CD24FB0D6963F7D28E17F72.txt");

    const QStringList named{"individual", "--template", "<FILENAME>-<MD5>"};
    const CliOutcome preview = cli.run(QStringList{named} << "-n" << d);
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.out.contains(QStringLiteral("  ") + escaped + QStringLiteral(".txt -> ") +
                                     escaped + md5 + u'\n'))
        << preview.out.toStdString();
    const QJsonObject json = Json(cli.run(QStringList{named} << "-n"
                                                             << "--json" << d)
                                      .out);
    const QJsonObject row = json[QStringLiteral("rows")].toArray().at(0).toObject();
    EXPECT_EQ(row[QStringLiteral("oldName")].toString(), escaped + QStringLiteral(".txt"));
    // JSON carries base64 of the exact bytes of the old name, the new name and the folder, with
    // the trailing slash.
    EXPECT_EQ(QByteArray::fromBase64(row[QStringLiteral("oldNameBytes")].toString().toLatin1()),
              QByteArray("caf\xE9.txt"));
    EXPECT_EQ(QByteArray::fromBase64(row[QStringLiteral("newNameBytes")].toString().toLatin1()),
              QByteArray("caf\xE9") + md5.toLatin1());
    EXPECT_EQ(QByteArray::fromBase64(row[QStringLiteral("folderBytes")].toString().toLatin1()),
              folderBytes);

    // The bytes are kept: the file keeps its legacy name with the checksum added.
    CliOutcome run = cli.run(named + QStringList{"--json", d});
    // The real run keeps the raw byte in the new name and only adds the digest.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject done = Json(run.out)[QStringLiteral("rows")].toArray().at(0).toObject();
    EXPECT_EQ(done[QStringLiteral("status")].toString(), QStringLiteral("renamed"));
    EXPECT_EQ(QByteArray::fromBase64(done[QStringLiteral("newNameBytes")].toString().toLatin1()),
              QByteArray("caf\xE9") + md5.toLatin1());
    struct stat st;
    // lstat on the raw byte name proves that the file exists under exactly those bytes.
    EXPECT_EQ(::lstat(folderBytes + "caf\xE9" + md5.toLatin1(), &st), 0);

    // The convert item writes it as UTF-8.
    run = cli.run({"individual", "--convert", "utf8", d});
    // The utf8 conversion writes the byte as "é" in UTF-8. The row shows the escaped old name and
    // the decoded new name.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString cafe = QString::fromUtf8("café");
    EXPECT_TRUE(run.out.contains(QStringLiteral("ok      ") + escaped + md5 +
                                 QStringLiteral(" -> ") + cafe + md5))
        << run.out.toStdString();
    EXPECT_EQ(Tree(d), Files({{cafe + md5, "abc"}}));
    // Newest first: two runs in one second have names that do not sort by time.
    const QStringList protocols = QDir(cli.protocolFolder()).entryList(QDir::Files, QDir::Time);
    ASSERT_EQ(protocols.size(), 2);
    const QByteArray protocol =
        TempDir::read(cli.protocolFolder() + QLatin1Char('/') + protocols.first());
    // The protocol records the old name with the escape and the new name as UTF-8. The raw byte
    // never appears.
    EXPECT_TRUE(protocol.contains("<td nowrap>caf\\xE9" + md5.toLatin1() + "</td>"));
    EXPECT_TRUE(protocol.contains("<td nowrap>caf\xC3\xA9" + md5.toLatin1() + "</td>"));
    EXPECT_FALSE(protocol.contains("caf\xE9"));
}

// The legacy name beside its UTF-8 twin (another file): a run whose options
// leave the name as it is moves nothing and loses nothing.
TEST_F(CliTest, ALegacyNameNoOptionChangesStaysBesideItsTwin) {
    // A raw Latin-1 name and its UTF-8 twin in one folder, holding "old" and "NEW".
    const QString d = cli.dir().mkdir(QStringLiteral("nu5"));
    const QByteArray folderBytes = QFile::encodeName(d) + '/';
    const int fd = ::open(folderBytes + "caf\xE9.txt", O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "old", 3), 3);
    ::close(fd);
    cli.dir().write(QStringLiteral("nu5/café.txt"), "NEW");
    // Replacing " " with "_" changes nothing here. Even with --overwrite all, the legacy file must
    // not be moved onto its twin.
    const CliOutcome r = cli.run({"individual", "--overwrite", "all", "--replace-old", " ",
                                  "--replace-new", "_", NameToText(folderBytes + "caf\xE9.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The row is marked "same" and shows the escaped name on both sides.
    EXPECT_TRUE(r.out.contains(u"  same    caf\\xE9.txt -> caf\\xE9.txt")) << r.out.toStdString();
    EXPECT_EQ(TempDir::read(d + QString::fromUtf8("/café.txt")), "NEW");
    // Eight zero bytes: after reading three, the buffer is still NUL-terminated for EXPECT_STREQ.
    char contents[8] = {};
    const int legacy = ::open(folderBytes + "caf\xE9.txt", O_RDONLY);
    ASSERT_GE(legacy, 0);
    EXPECT_EQ(::read(legacy, contents, sizeof contents), 3);
    ::close(legacy);
    EXPECT_STREQ(contents, "old");
}

// A new name that is the old one byte for byte: no question, no failure,
// counted apart, under every overwrite answer; a taken name beside it still
// behaves as taken.
TEST_F(OverwriteTest, UnchangedNamesUnderEveryAnswer) {
    // Only k2 changes, to the taken n2; k1 and k3 keep their names. Unchanged rows never cause a
    // question or a failure, whatever the answer. Cancelling at k2's question leaves k2 and k3
    // untouched, so "unchanged" drops from 2 to 1.
    struct Case {
        const char* name;
        QStringList extra;
        bool terminal;
        QByteArray typed;
        int exitCode, questions, renamed, failed, untouched;
        QString state;
    };
    // Rows: k1 -> k1 and k3 -> k3 (unchanged), k2 -> n2 (taken).
    const Case cases[] = {
        {"none", {"--overwrite", "none"}, false, {}, 1, 0, 0, 1, 0, "n1+ n2+ n3+"},
        {"all", {"--overwrite", "all"}, false, {}, 0, 0, 1, 0, 0, "n1+ k2  n3+"},
        {"ask, no terminal", {}, false, {}, 2, 0, 0, 0, 0, "n1+ n2+ n3+"},
        {"ask, overwrite", {}, true, "o\n", 0, 1, 1, 0, 0, "n1+ k2  n3+"},
        {"ask, skip", {}, true, "s\n", 1, 1, 0, 1, 0, "n1+ n2+ n3+"},
        // Stopped at k2's question: k2 and k3 are left as they were.
        {"ask, cancel", {}, true, "c\n", 0, 1, 0, 0, 2, "n1+ n2+ n3+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // --no-protocol keeps these runs out of the protocol folder.
        CliCall call{QStringList{"individual", "--json", "--no-protocol", "--replace-old", "k2",
                                 "--replace-new", "n2"} +
                     c.extra + QStringList{d + "/k1.txt", d + "/k2.txt", d + "/k3.txt"}};
        call.terminal = c.terminal;
        call.typed = c.typed;
        const CliOutcome r = cli.run(call);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u"Answer [o/a/s/n/c]"), c.questions) << r.err.toStdString();
        EXPECT_EQ(state(), c.state);
        // A refused run prints no JSON, so only the counts of runs that took place are read.
        if (c.exitCode != 2) {
            const QJsonObject json = Json(r.out);
            EXPECT_EQ(json[QStringLiteral("renamed")].toInt(), c.renamed);
            EXPECT_EQ(json[QStringLiteral("failed")].toInt(), c.failed);
            // Without a stop, k1 and k3 are both unchanged. With a stop, only k1 was reached
            // before k2's question.
            EXPECT_EQ(json[QStringLiteral("unchanged")].toInt(), c.untouched ? 1 : 2);
            EXPECT_EQ(json[QStringLiteral("untouched")].toInt(), c.untouched);
            const QString summary = json[QStringLiteral("summary")].toString();
            EXPECT_TRUE(summary.contains(c.untouched ? u"1 file unchanged" : u"2 files unchanged"))
                << summary.toStdString();
            if (c.untouched) {
                EXPECT_TRUE(summary.contains(u"Stopped: 2 files were left untouched"))
                    << summary.toStdString();
            }
        } else {
            // Refused for the taken name alone, named in the message.
            EXPECT_TRUE(r.err.contains(d + QStringLiteral("/n2.txt"))) << r.err.toStdString();
        }
        QDir(d).removeRecursively();
    }
}

TEST_F(CliTest, FailuresOfSingleFilesBecomeRows) {
    const QString d =
        folder(QStringLiteral("d"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    // A folder holds a.txt's new name x_(1).txt. The rename fails, and b.txt still gets x_(2).txt.
    cli.dir().mkdir(QStringLiteral("d/x_(1).txt")); // a folder holds a.txt's new name
    const CliOutcome r =
        cli.run({"number", "--json", "--new-name", "x", d + "/a.txt", d + "/b.txt"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject json = Json(r.out);
    const QJsonArray rows = json[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)[QStringLiteral("status")].toString(), QStringLiteral("failed"));
    // The failure carries message 27 at the start of its error text.
    EXPECT_TRUE(rows.at(0)[QStringLiteral("error")].toString().startsWith(EnglishMessage(27)));
    EXPECT_EQ(rows.at(1)[QStringLiteral("newName")].toString(), QStringLiteral("x_(2).txt"));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/x_(2).txt")));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a.txt")));
}

TEST_F(CliTest, PermissionsAreReportedNotFatal) {
    // Run as an unprivileged user so that the modes below are enforced.
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("free.txt")});
    folder(QStringLiteral("d/locked"), {QStringLiteral("inside.txt")});
    folder(QStringLiteral("d/readonly"), {QStringLiteral("kept.txt")});
    // Opens the runner's folders, the settings home and the data home to everyone, so the
    // unprivileged run can reach them and write its protocol.
    for (const QString& p : {cli.dir().path(), d, cli.configHome(), cli.dataHome()}) {
        QDir().mkpath(p);
        ::chmod(QFile::encodeName(p).constData(), 0777);
    }
    for (const QString& f : {d + "/free.txt", d + "/readonly/kept.txt", d + "/locked/inside.txt"})
        ::chmod(QFile::encodeName(f).constData(), 0666);
    ::chmod(QFile::encodeName(d + "/locked").constData(), 0);
    ::chmod(QFile::encodeName(d + "/readonly").constData(), 0555);
    // Skips the test when it does not run as root and can still read a mode-0 folder, since the
    // modes would not be enforced.
    if (::geteuid() != 0 && ::access(QFile::encodeName(d + "/locked").constData(), R_OK) == 0)
        GTEST_SKIP() << "permissions are not enforced here";

    // The unprivileged user must reach the program: every folder on its way searchable by all.
    for (QString p = QStringLiteral(ZARNEX_BIN_DIR "/zarnex-cli"); p != u"/";
         p = QFileInfo(p).path()) {
        struct stat st;
        // Each folder above the program needs the execute bit for others, or the unprivileged user
        // cannot start it.
        if (::stat(QFile::encodeName(p).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            GTEST_SKIP() << "the unprivileged user cannot run the program from here";
    }

    CliCall call{{"number", "--json", d}};
    call.unprivileged = true;
    // The modes are restored before any assertion, so the folders can be cleaned up whatever the
    // outcome.
    const CliOutcome r = cli.run(call);
    ::chmod(QFile::encodeName(d + "/locked").constData(), 0755);
    ::chmod(QFile::encodeName(d + "/readonly").constData(), 0755);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The unreadable folder is reported on standard error. The readonly folder's file counts as
    // the one failed row, and free.txt as the one rename.
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read folder '%1/locked").arg(d)))
        << r.err.toStdString();
    const QJsonObject json = Json(r.out);
    EXPECT_EQ(json[QStringLiteral("renamed")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("failed")].toInt(), 1);
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/readonly/kept.txt")));
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/locked/inside.txt")));
}

TEST_F(CliTest, ProtocolTroubleDoesNotHideTheResult) {
    const QString d = folder(QStringLiteral("d"), {QStringLiteral("a.txt")});
    // The protocol folder is taken by a file.
    cli.dir().write(QStringLiteral("data/Brisko Software/Zarnex/Logs"), "not a folder");
    // A file sits where the protocol folder belongs. The rename stands, but the exit code is 1 and
    // standard error explains that no protocol was written.
    CliOutcome r = cli.run({"number", d});
    // The renames stand, and the status says that their record is missing.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(EnglishSummary(1, 0))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u"the protocol could not be written")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a_(1).txt")));

    // A reader that goes away does not stop the run or its protocol.
    QFile::remove(cli.dir().path(QStringLiteral("data/Brisko Software/Zarnex/Logs")));
    CliCall call{{"number", d}};
    // The output is closed before the program writes. The run must still finish, with exit 0 and a
    // protocol, and rename a_(1).txt to a_(1)_(1).txt.
    call.closeOutput = true;
    r = cli.run(call);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a_(1)_(1).txt")));
    EXPECT_EQ(QDir(cli.protocolFolder()).entryList(QDir::Files).size(), 1);

    // Output that cannot be written is reported; the renames stand.
    CliCall full{{"number", "-q", d}};
    // Writes to /dev/full fail with ENOSPC. The rename still happens, standard error reports the
    // failed output, and the exit code stays 0.
    full.outputFile = QStringLiteral("/dev/full");
    r = cli.run(full);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(u"could not write the results")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(d + QStringLiteral("/a_(1)_(1)_(1).txt")));
}

TEST_F(CliTest, FullDiskWhileWritingTheProtocol) {
    const QString mountPoint = cli.dir().mkdir(QStringLiteral("small"));
    const QByteArray native = QFile::encodeName(mountPoint);
    // Mounting needs privilege, so the test is skipped where the mount is refused.
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // Detaches the mount when the test leaves the scope, including through an ASSERT failure.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{native};
    QDir().mkpath(mountPoint + QStringLiteral("/Brisko Software/Zarnex/Logs"));
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4 KiB blocks until a write or flush comes up short, so the 64 KiB file system is
        // full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names << QStringLiteral("file%1.txt").arg(i);
    const QString d = folder(QStringLiteral("d"), names);
    // The data home moves onto the full mount. The run's journal cannot be written there, and no
    // rename may start.
    cli.environment().insert(QStringLiteral("XDG_DATA_HOME"), mountPoint);
    const QMap<QString, QByteArray> before = Tree(d);
    const CliOutcome r = cli.run({"number", "--quiet", d});
    // No room for the run's journal: nothing moves, and the status says why.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"could not be written, so nothing was renamed"))
        << r.err.toStdString();
    EXPECT_EQ(Tree(d), before);
}

TEST_F(CliTest, HundredThousandFilesInOneFolder) {
    const QString d = cli.dir().mkdir(QStringLiteral("many"));
    constexpr int kCount = 100000;
    // Empty files created through raw calls, since writing 100,000 files through helpers would be
    // slower.
    for (int i = 0; i < kCount; ++i) {
        const QByteArray name = QFile::encodeName(d) + "/f" + QByteArray::number(i) + ".dat";
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // --pad 2 is below the six digits that 100000 needs.
    const CliOutcome r = cli.run({"number", "--quiet", "--pad", "2", d});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Quiet: the summary, the protocol, no rows.
    EXPECT_EQ(r.out.count(u'\n'), 2) << r.out.left(500).toStdString();
    EXPECT_TRUE(r.out.contains(EnglishSummary(kCount, 0)));
    const QStringList after = QDir(d).entryList(QDir::Files);
    EXPECT_EQ(after.size(), kCount);
    // The width is raised to the digits of the file count.
    EXPECT_TRUE(after.contains(QStringLiteral("f0_(000001).dat")));
    EXPECT_TRUE(after.contains(QStringLiteral("f99999_(100000).dat")));
}

// A run holds every folder of its files open. Desktop sessions start programs
// with a soft limit of 1,024 descriptors, which fewer folders than that would
// exhaust together with the rest of the program.
TEST_F(CliTest, MoreFoldersThanTheSoftLimitOfOpenFiles) {
    // A soft limit of 128 with 300 folders. Each folder holds one file, so this run would exceed
    // the limit if every folder stayed open at once.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    constexpr rlim_t kSoft = 128;
    constexpr int kFolders = 300;
    // The hard limit must allow at least twice the folder count. Otherwise the test is skipped.
    if (saved.rlim_max < 2 * kFolders)
        GTEST_SKIP() << "the hard limit of open files is too low here";
    const QString root = cli.dir().mkdir(QStringLiteral("wide"));
    for (int i = 0; i < kFolders; ++i)
        cli.dir().write(QStringLiteral("wide/d%1/f%1.txt").arg(i), "x");
    // The program inherits the lowered soft limit; the hard limit stays.
    struct rlimit low = saved;
    low.rlim_cur = kSoft;
    // The test process lowers its own soft limit, and the started program inherits it. The limit
    // is restored right after the run.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const CliOutcome r = cli.run({"individual", "--quiet", "--template", "<FILENAME>_x", root});
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(r.exitCode, 0) << r.out.right(400).toStdString() << r.err.toStdString();
    // All 300 files renamed: the summary counts them, and the first, middle and last folders are
    // checked on disk.
    EXPECT_TRUE(r.out.contains(EnglishSummary(kFolders, 0))) << r.out.right(400).toStdString();
    for (const int i : {0, kFolders / 2, kFolders - 1})
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/d%1/f%1_x.txt").arg(i))) << i;
}

// More folders than the hard limit allows open at once: folders are closed
// and opened again as the run goes, and every file is renamed, in a chain
// and a swap across them too; undo takes every file back.
TEST_F(CliTest, MoreFoldersThanTheHardLimitOfOpenFiles) {
    // The program is started with a limit of 64 open files, set through the call, for 200 folders
    // of two files each.
    constexpr unsigned long kLimit = 64;
    constexpr int kFolders = 200;
    const QString root = cli.dir().mkdir(QStringLiteral("wider"));
    for (int i = 0; i < kFolders; ++i) {
        // Each folder: a, and b holding the name a will take (a chain).
        cli.dir().write(QStringLiteral("wider/d%1/a.txt").arg(i), QByteArray::number(i) + 'a');
        cli.dir().write(QStringLiteral("wider/d%1/a_x.txt").arg(i), QByteArray::number(i) + 'b');
    }
    // Sorted by name, a.txt -> a_x.txt waits for a_x.txt -> a_x_x.txt.
    CliCall call{{"individual", "--quiet", "--template", "<FILENAME>_x", root}};
    call.openFilesLimit = kLimit;
    const CliOutcome r = cli.run(call);
    EXPECT_EQ(r.exitCode, 0) << r.out.right(400).toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(EnglishSummary(2 * kFolders, 0))) << r.out.right(400).toStdString();
    for (int i = 0; i < kFolders; ++i) {
        const QString d = root + QStringLiteral("/d%1").arg(i);
        // Each folder must hold exactly the two renamed files with their original contents: a's
        // contents under a_x.txt and b's under a_x_x.txt.
        EXPECT_EQ(Tree(d), Files({{QStringLiteral("a_x.txt"), QByteArray::number(i) + 'a'},
                                  {QStringLiteral("a_x_x.txt"), QByteArray::number(i) + 'b'}}))
            << i;
    }
    // Undo runs under the same limit and must bring back both names in every folder checked.
    CliCall undo{{"undo", "--quiet"}};
    undo.openFilesLimit = kLimit;
    const CliOutcome back = cli.run(undo);
    EXPECT_EQ(back.exitCode, 0) << back.out.right(400).toStdString() << back.err.toStdString();
    for (const int i : {0, kFolders / 2, kFolders - 1})
        EXPECT_EQ(Tree(root + QStringLiteral("/d%1").arg(i)),
                  Files({{QStringLiteral("a.txt"), QByteArray::number(i) + 'a'},
                         {QStringLiteral("a_x.txt"), QByteArray::number(i) + 'b'}}))
            << i;
}

} // namespace
} // namespace zarnex::test
