/*
 * Tests SettingsStore against an INI file in a temporary folder. The file covers built-in defaults
 * from an empty store and round trips of the four option sets, the language, the last folder and
 * the window values. It also covers the on-disk spelling of booleans and the exact set of keys
 * written. Other tests check how hand-written, spoiled or legacy values read back, that reads see
 * later changes to the file, and that a failed write is reported. Most tests write through one
 * store, flush it, and read through a second store on the same path. Fields flattens option sets
 * into tuples so one EXPECT_EQ compares many members at once.
 */
#include "settings/settings_store.h"

#include "support/temp_dir.h"

#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <tuple>

namespace zarnex {
namespace {

// Only the members listed here are compared. Enums are cast to int so a mismatch prints as plain
// numbers.
auto Fields(const FilenameOptions& f) {
    return std::make_tuple(int(f.choice), int(f.conversion), f.newName, f.replaceOld, f.replaceNew,
                           f.addFront, f.addEnd, int(f.position), f.useSeparator, f.separator,
                           f.useClamps, int(f.clamps));
}
// A mode's tuple is its filename part followed by its own members, joined with tuple_cat.
auto Fields(const NumberOptions& o) {
    return std::tuple_cat(Fields(o.filename), std::make_tuple(o.useNulls, o.customWidth, o.width,
                                                              o.setStart, o.startNumber));
}
auto Fields(const DateOptions& o) {
    return std::tuple_cat(Fields(o.filename), std::make_tuple(int(o.source), o.format));
}
auto Fields(const TagOptions& o) {
    return std::tuple_cat(Fields(o.filename), std::make_tuple(o.format, int(o.source)));
}
// Individual options have no filename part, so their tuple lists their own members only.
auto Fields(const IndividualOptions& o) {
    return std::make_tuple(o.newOn, o.newFilename, int(o.newDateBase), o.replaceOn, o.replaceOld,
                           o.replaceNew, o.replaceCount, o.replaceCaseSensitive, o.replaceExtension,
                           o.convertOn, int(o.convertOption), int(o.convertApply), o.removeOn,
                           o.removeChars, o.removeCaseSensitive, o.removeExtension, o.removeFrom,
                           o.removeFromNumber, o.removeTo, o.removeToNumber);
}

// Expect every option set of the store to equal the given ones.
void ExpectOptions(const SettingsStore& store, const NumberOptions& n, const DateOptions& d,
                   const TagOptions& t, const IndividualOptions& i) {
    // Each getter reads the set anew from the store, so this compares what the store yields, not
    // the objects that were passed in.
    EXPECT_EQ(Fields(store.numberOptions()), Fields(n));
    EXPECT_EQ(Fields(store.dateOptions()), Fields(d));
    EXPECT_EQ(Fields(store.tagOptions()), Fields(t));
    EXPECT_EQ(Fields(store.individualOptions()), Fields(i));
}

// Each test gets a fresh TempDir, with the store file named Zarnex.conf inside it.
class SettingsStoreTest : public ::testing::Test {
protected:
    QString iniPath() const { return m_dir.path(QStringLiteral("Zarnex.conf")); }
    // Lays out the store file by hand, as a user editing it would.
    void writeRaw(const QByteArray& lines) {
        m_dir.write(QStringLiteral("Zarnex.conf"), "[General]\n" + lines);
    }
    QByteArray raw() const { return test::TempDir::read(iniPath()); }

    test::TempDir m_dir;
};

// With no file on disk, every value comes from the built-in defaults. Optional values such as the
// language, last folder and window geometry stay unset.
TEST_F(SettingsStoreTest, EmptyStoreGivesBuiltInDefaults) {
    SettingsStore store(iniPath());
    const ProgramSettings p = store.programSettings();
    EXPECT_TRUE(p.updateCheck);
    EXPECT_TRUE(p.createProtocols);
    EXPECT_FALSE(p.saveWindowPos);
    EXPECT_FALSE(store.language());
    EXPECT_FALSE(store.lastFolder());
    EXPECT_TRUE(store.updateServer().startsWith(QStringLiteral("https://")));
    const WindowValues w = store.windowValues();
    EXPECT_FALSE(w.left || w.top || w.width || w.height || w.savedPpi);
    EXPECT_FALSE(w.maximized);

    ExpectOptions(store, NumberOptions{}, DateOptions{}, TagOptions{}, IndividualOptions{});
    // Tagging starts from a new name without separator and clamps; the others keep the name.
    EXPECT_EQ(store.tagOptions().filename.choice, FilenameChoice::New);
    EXPECT_FALSE(store.tagOptions().filename.useSeparator);
    EXPECT_FALSE(store.tagOptions().filename.useClamps);
    EXPECT_EQ(store.numberOptions().filename.choice, FilenameChoice::Original);
    EXPECT_TRUE(store.dateOptions().filename.useClamps);
}

// The values are chosen to test how the INI format handles them: leading and trailing spaces,
// commas and semicolons, quotes and "#", non-ASCII letters, and text starting with "@Variant(".
TEST_F(SettingsStoreTest, OptionSetsRoundTripThroughTheFile) {
    NumberOptions n;
    n.filename.choice = FilenameChoice::Convert;
    n.filename.conversion = NameConversion::NameStartUpper;
    n.filename.newName = QStringLiteral(" leading and trailing ");
    n.filename.replaceOld = QStringLiteral("a,b;c");
    n.filename.replaceNew = QStringLiteral("x = \"y\" # z");
    n.filename.addFront = QStringLiteral("Grüße ");
    n.filename.addEnd = QStringLiteral("@Variant(0)");
    n.filename.position = Position::Front;
    n.filename.useSeparator = false;
    n.filename.separator = QStringLiteral(" ");
    n.filename.useClamps = false;
    n.filename.clamps = Clamps::Curly;
    n.useNulls = false;
    n.customWidth = true;
    // Width 99 and start number 999999999 are kept intact here. The out-of-range test shows that
    // 1000000000 is rejected.
    n.width = 99;
    n.setStart = false;
    n.startNumber = 999999999;

    DateOptions d;
    d.filename.choice = FilenameChoice::Add;
    d.filename.addFront = QStringLiteral("[");
    d.source = DateSource::Media;
    d.format = QStringLiteral("<YEAR>, <MONTH>; <day>");

    TagOptions t;
    t.filename.choice = FilenameChoice::Original;
    t.filename.useSeparator = true;
    t.filename.separator = QStringLiteral("-");
    t.format = QStringLiteral("<ID3_TITLE>");
    t.source = TagSource::Id3v1;

    IndividualOptions i;
    i.newOn = false;
    i.newFilename = QStringLiteral("<FOLDERNAME>, <FILENUMBER>");
    i.newDateBase = DateSource::Capture;
    i.replaceOn = true;
    i.replaceOld = QStringLiteral("ä");
    i.replaceNew = QStringLiteral("<MD5>");
    i.replaceCount = 9;
    i.replaceCaseSensitive = true;
    i.replaceExtension = true;
    i.convertOn = true;
    i.convertOption = CaseRule::Invert;
    i.convertApply = ConvertTarget::NameAndExtension;
    i.removeOn = true;
    i.removeChars = QStringLiteral("-_");
    i.removeCaseSensitive = true;
    i.removeExtension = true;
    i.removeFrom = true;
    // The default of this field is 9, as the raw-text test shows, so an empty string must be
    // written and read back as empty.
    i.removeFromNumber = QString(); // an emptied field stays empty, not "9"
    i.removeTo = true;
    i.removeToNumber = QStringLiteral("03");

    {
        // The writing store lives only in this scope, and its flush must succeed before the second
        // store reads the file.
        SettingsStore store(iniPath());
        store.setNumberOptions(n);
        store.setDateOptions(d);
        store.setTagOptions(t);
        store.setIndividualOptions(i);
        store.setLanguage(QStringLiteral("en"));
        store.setLastFolder(QStringLiteral("/media/disk/Fotos, 2015"));
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reread(iniPath());
    ExpectOptions(reread, n, d, t, i);
    EXPECT_EQ(reread.language(), QStringLiteral("en"));
    EXPECT_EQ(reread.lastFolder(), QStringLiteral("/media/disk/Fotos, 2015"));
}

TEST_F(SettingsStoreTest, WritesEveryValueOfASetWithBooleansAsNumbers) {
    SettingsStore store(iniPath());
    store.setNumberOptions(NumberOptions{});
    store.setDateOptions(DateOptions{});
    store.setTagOptions(TagOptions{});
    store.setIndividualOptions(IndividualOptions{});
    store.setProgramSettings(ProgramSettings{});
    ASSERT_TRUE(store.flush());

    // The default set must be written with 1 and 0, never with the words true or false.
    const QByteArray text = raw();
    EXPECT_FALSE(text.contains("true")) << text.constData();
    EXPECT_FALSE(text.contains("false")) << text.constData();
    for (const char* line :
         {"UpdateCheck=1", "SaveWindowPos=0", "NumberUseSeparator=1", "TagUseClamps=0",
          "IndividualNew=1", "TagFile=1", "IndividualRemoveFromNumber=9", "NumberNulls=3"})
        EXPECT_TRUE(text.contains(line)) << line;

    // Every option value is written, defaults included; the untouched ones are not.
    QSettings s(iniPath(), QSettings::IniFormat);
    // The names are the stored settings' meaning: they never change.
    QStringList expected = {
        "UpdateCheck",
        "CreateProtocols",
        "SaveWindowPos",
        "HigherContrast",

        "NumberFile",
        "NumberFilenameNew",
        "NumberFilenameRenameOld",
        "NumberFilenameRenameNew",
        "NumberFilenameAddFront",
        "NumberFilenameAddEnd",
        "NumberPosition",
        "NumberUseSeparator",
        "NumberSeparator",
        "NumberUseClamps",
        "NumberClamps",
        "NumberUseNulls",
        "NumberNullsAutomatic",
        "NumberNulls",
        "NumberSetStart",
        "NumberStartNumber",
        // Power tools of Numbering.
        "NumberFilenameReplaceRegex",
        "NumberMakeUnique",
        "NumberNaturalOrder",
        "NumberPerFolder",
        "NumberCompanions",

        "DateFile",
        "DateFilenameNew",
        "DateFilenameRenameOld",
        "DateFilenameRenameNew",
        "DateFilenameAddFront",
        "DateFilenameAddEnd",
        "DatePosition",
        "DateUseSeparator",
        "DateSeparator",
        "DateUseClamps",
        "DateClamps",
        "DateFilenameReplaceRegex",
        "DateMakeUnique",
        "DateType",
        "DateFormat",
        "DateShiftDays",
        "DateShiftHours",
        "DateShiftMinutes",
        "DateMediaDate",
        "DateCompanions",

        "TagFile",
        "TagFilenameNew",
        "TagFilenameRenameOld",
        "TagFilenameRenameNew",
        "TagFilenameAddFront",
        "TagFilenameAddEnd",
        "TagPosition",
        "TagUseSeparator",
        "TagSeparator",
        "TagUseClamps",
        "TagClamps",
        "TagFilenameReplaceRegex",
        "TagMakeUnique",
        "TagFormat",
        "TagOnlyId3v1",

        "IndividualNew",
        "IndividualNewFilename",
        "IndividualNewDateBase",
        "IndividualReplace",
        "IndividualReplaceOld",
        "IndividualReplaceNew",
        "IndividualReplaceCount",
        "IndividualReplaceCaseSensitive",
        "IndividualReplaceExtension",
        "IndividualConvert",
        "IndividualConvertOption",
        "IndividualConvertApply",
        "IndividualRemove",
        "IndividualRemoveChars",
        "IndividualRemoveCaseSensitive",
        "IndividualRemoveExtension",
        "IndividualRemoveFrom",
        "IndividualRemoveFromNumber",
        "IndividualRemoveTo",
        "IndividualRemoveToNumber",
        // Power tools of Individual.
        "IndividualReplaceRegex",
        "IndividualNaturalOrder",
        "IndividualMakeUnique",
        "IndividualShiftDays",
        "IndividualShiftHours",
        "IndividualShiftMinutes",
        "IndividualMediaDate",
        "IndividualCompanions",
    };
    // Both lists are sorted, so the order of keys in the file does not matter. Any missing or
    // extra key still makes them differ.
    QStringList stored = s.allKeys();
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);
}

// Natural order is on for a new user, but a store written before the option
// existed keeps the order its names were made in.
TEST_F(SettingsStoreTest, NaturalOrderIsOffForStoresThatPredateIt) {
    {
        // A store with no file counts as new, so natural order is on.
        SettingsStore fresh(iniPath());
        EXPECT_TRUE(fresh.numberOptions().naturalOrder);
        EXPECT_TRUE(fresh.individualOptions().naturalOrder);
    }
    // Any Numbering key without NumberNaturalOrder marks the file as older, which reads
    // Numbering's natural order as off. IndividualNewFilename does the same for Individual.
    // makeUnique also reads as off there.
    writeRaw("NumberSetStart=0\n"
             "IndividualNewFilename=<FILENUMBER>\n"
             "DateFormat=<YEAR>\n");
    SettingsStore older(iniPath());
    EXPECT_FALSE(older.numberOptions().naturalOrder);
    EXPECT_FALSE(older.numberOptions().setStart);
    EXPECT_FALSE(older.individualOptions().naturalOrder);
    EXPECT_FALSE(older.numberOptions().filename.makeUnique);

    // Stored by this version, it reads as stored either way.
    for (bool on : {true, false}) {
        NumberOptions n;
        n.naturalOrder = on;
        older.setNumberOptions(n);
        IndividualOptions i;
        i.naturalOrder = on;
        i.replaceRegex = !on;
        i.makeUnique = on;
        older.setIndividualOptions(i);
        EXPECT_EQ(older.numberOptions().naturalOrder, on);
        EXPECT_EQ(older.individualOptions().naturalOrder, on);
        EXPECT_EQ(older.individualOptions().replaceRegex, !on);
        EXPECT_EQ(older.individualOptions().makeUnique, on);
    }
    // Only the mode's own values count: Tagging values say nothing of Numbering.
    const QString other =
        m_dir.write(QStringLiteral("Other.conf"), "[General]\nTagFormat=<ID3_TITLE>\n");
    // A file holding only a Tagging key says nothing about Numbering, which therefore keeps the
    // new-user default.
    EXPECT_TRUE(SettingsStore(other).numberOptions().naturalOrder);
}

TEST_F(SettingsStoreTest, StoredNumbersMapToTheirChoices) {
    // One stored File number carries both the choice and the conversion. 9 reads as Convert with
    // NameAndExtensionLower, and 11 gives NameFirstUpper.
    writeRaw("NumberFile=9\n"
             "NumberPosition=7\n"
             "NumberNullsAutomatic=1\n"
             "DateFile=2\n"
             "DatePosition=0\n"
             "DateClamps=2\n"
             "DateType=3\n"
             "TagFile=11\n"
             "IndividualConvertOption=3\n"
             "IndividualConvertApply=1\n"
             "IndividualReplaceCount=4\n"
             "UpdateCheck=-5\n");
    SettingsStore store(iniPath());
    const NumberOptions n = store.numberOptions();
    EXPECT_EQ(n.filename.choice, FilenameChoice::Convert);
    EXPECT_EQ(n.filename.conversion, NameConversion::NameAndExtensionLower);
    // The position examples run both ways: 7 reads as Front and 0 as Back.
    EXPECT_EQ(n.filename.position, Position::Front); // any number but 0 is "in front"
    // NumberNullsAutomatic=1 reads as a custom width.
    EXPECT_TRUE(n.customWidth);
    const DateOptions d = store.dateOptions();
    EXPECT_EQ(d.filename.choice, FilenameChoice::Replace);
    EXPECT_EQ(d.filename.conversion, NameConversion::NameUpper);
    EXPECT_EQ(d.filename.position, Position::Back);
    EXPECT_EQ(d.filename.clamps, Clamps::Curly);
    // DateClamps=2 gives Curly, and DateType=3 gives Today.
    EXPECT_EQ(d.source, DateSource::Today);
    EXPECT_EQ(store.tagOptions().filename.conversion, NameConversion::NameFirstUpper);
    const IndividualOptions i = store.individualOptions();
    EXPECT_EQ(i.convertOption, CaseRule::StartLower);
    EXPECT_EQ(i.convertApply, ConvertTarget::Extension);
    EXPECT_EQ(i.replaceCount, 4);
    // UpdateCheck=-5 still reads as true.
    EXPECT_TRUE(store.programSettings().updateCheck); // true when the number is not 0
}

// Booleans are written as 1 and 0; true and false typed into the file by hand
// (any letter case) mean what they say.
TEST_F(SettingsStoreTest, HandEditedTrueAndFalseAreBooleans) {
    // The letter case does not matter, and a space after "=" (" false") still reads as false.
    writeRaw("UpdateCheck=false\n"
             "SaveWindowPos=TRUE\n"
             "NumberUseSeparator=False\n"
             "TagUseClamps=true\n"
             "IndividualNew= false\n");
    SettingsStore store(iniPath());
    EXPECT_FALSE(store.programSettings().updateCheck);
    EXPECT_TRUE(store.programSettings().saveWindowPos);
    EXPECT_FALSE(store.numberOptions().filename.useSeparator);
    EXPECT_TRUE(store.tagOptions().filename.useClamps);
    EXPECT_FALSE(store.individualOptions().newOn);
}

// Each spoiled value lies just outside what the other tests accept. NumberFile=13 is past 9 and
// 11, NumberStartNumber=1000000000 is one past 999999999, and IndividualReplaceCount=10 is past 9.
// IndividualConvertApply=3 is past 1, and TagFile=99999999999 does not fit an int. Text such as
// "yes", "1.5" or "off" fails as a boolean.
TEST_F(SettingsStoreTest, WrongTypeOrOutOfRangeGivesTheBuiltInDefault) {
    // Each line spoils another value; every one must fall back on its default.
    writeRaw("UpdateCheck=nope\n"
             "CreateProtocols=yes\n"
             "SaveWindowPos=1.5\n"
             "MainWidth=0\n"
             "SavedPPI=abc\n"
             "MainMaximized=\n"
             "NumberFile=13\n"
             "NumberNulls=0\n"
             "NumberStartNumber=1000000000\n"
             "NumberClamps=3\n"
             "NumberNullsAutomatic=2\n"
             "NumberUseNulls=off\n"
             "DateFile=-1\n"
             "DateType=5\n"
             "DateFormat=<YEAR>, <MONTH>\n" // an unquoted comma reads as a list
             "TagFile=99999999999\n"
             "TagClamps=-1\n"
             "IndividualNewDateBase=x\n"
             "IndividualReplaceCount=10\n"
             "IndividualConvertOption=9\n" // 7 and 8 are the encoding and accent items
             "IndividualConvertApply=3\n"
             "IndividualRemoveFromNumber=@ByteArray(12)\n"
             "Language=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n");
    // No bad value may leak through, so every option set must equal a default-built one.
    SettingsStore store(iniPath());
    const ProgramSettings p = store.programSettings();
    EXPECT_TRUE(p.updateCheck);
    EXPECT_TRUE(p.createProtocols);
    EXPECT_FALSE(p.saveWindowPos);
    EXPECT_FALSE(store.windowValues().width);
    EXPECT_FALSE(store.windowValues().savedPpi);
    EXPECT_FALSE(store.windowValues().maximized);
    EXPECT_FALSE(store.language());
    ExpectOptions(store, NumberOptions{}, DateOptions{}, TagOptions{}, IndividualOptions{});
}

TEST_F(SettingsStoreTest, UpdateServerIsReadFromTheStore) {
    // A server written into the file replaces the built-in address.
    writeRaw("UpdateServer=https://127.0.0.1:8443/zarnex/\n");
    SettingsStore store(iniPath());
    EXPECT_EQ(store.updateServer(), QStringLiteral("https://127.0.0.1:8443/zarnex/"));
}

TEST_F(SettingsStoreTest, WindowValuesAndTheirSwitch) {
    SettingsStore store(iniPath());
    WindowValues w;
    w.left = -20; // a window on a screen left of the primary one
    w.top = 10;
    w.width = 1024;
    w.height = 700;
    w.savedPpi = 144;
    w.maximized = true;
    // Storing window values turns the saveWindowPos setting on as well.
    store.setWindowValues(w);
    EXPECT_TRUE(store.programSettings().saveWindowPos);

    // Switching the setting off keeps the stored size; only the switch changes.
    store.setProgramSettings(ProgramSettings{true, false, false});
    ASSERT_TRUE(store.flush());
    SettingsStore reread(iniPath());
    EXPECT_FALSE(reread.programSettings().saveWindowPos);
    EXPECT_FALSE(reread.programSettings().createProtocols);
    const WindowValues r = reread.windowValues();
    EXPECT_EQ(r.left, -20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.width, 1024);
    EXPECT_EQ(r.height, 700);
    EXPECT_EQ(r.savedPpi, 144);
    EXPECT_TRUE(r.maximized);

    // A value the window does not know is not left behind from an earlier run.
    w.left.reset();
    reread.setWindowValues(w);
    EXPECT_FALSE(reread.windowValues().left);
    EXPECT_EQ(reread.windowValues().top, 10);
}

TEST_F(SettingsStoreTest, EveryReadAsksTheStoreAnew) {
    SettingsStore reader(iniPath());
    // Width 3 is the built-in default, with no file yet.
    EXPECT_EQ(reader.numberOptions().width, 3);
    {
        SettingsStore writer(iniPath());
        NumberOptions n;
        n.width = 7;
        writer.setNumberOptions(n);
        ASSERT_TRUE(writer.flush());
    }
    // The reader sees the writer's flushed 7 without being reopened.
    EXPECT_EQ(reader.numberOptions().width, 7);
    // A value removed from the store goes back to its default at the next read.
    writeRaw("NumberUseNulls=0\n");
    reader.sync();
    EXPECT_EQ(reader.numberOptions().width, 3);
    EXPECT_FALSE(reader.numberOptions().useNulls);
}

TEST_F(SettingsStoreTest, UnwritableStoreIsReported) {
    // A folder at the store's path makes writing impossible, and flush must return false instead
    // of reporting success.
    m_dir.mkdir(QStringLiteral("Zarnex.conf")); // a folder where the file should be
    SettingsStore store(iniPath());
    store.setLanguage(QStringLiteral("de"));
    EXPECT_FALSE(store.flush());
}

} // namespace
} // namespace zarnex
