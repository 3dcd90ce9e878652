/*
 * Tests LanguageManager against language files written into a temporary folder. The fixture builds
 * a small QObject tree: a form with one child, plus separate language and version labels and a
 * callback that records every stored code. Each test writes de.ini and en.ini (and sometimes
 * fr.ini) and then calls applyLanguage or translateWithDefault. It checks the outcome, the current
 * code, the stored codes, the label texts, the message tables and the captions. A text missing
 * from a newly applied language keeps its previous value, and a code with no file of its own falls
 * back to German.
 */
#include "i18n/language_manager.h"

#include "support/fifo.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QLocale>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace zarnex {
namespace {

// A window-like tree without widgets: the engine translates any QObject.
class Item : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QString text MEMBER text)
public:
    // The object name is what the engine matches against file keys: "LabelTitle" plus the property
    // "Caption" is filled from the key LabelTitle_Caption.
    Item(const char* name, QObject* parent)
        : QObject(parent) {
        setObjectName(QString::fromLatin1(name));
    }
    // Starts as "design" so a test can tell whether a caption was ever translated; the form's
    // caption must still read "design" after applying a language.
    QString caption = QStringLiteral("design");
    // Left empty; the manager writes the language code or the version HTML here through the label
    // pointers it is given.
    QString text;
};

// Members are built in declaration order, so dir and the four Items exist before manager is built
// from dir.path() and handed pointers to them. On destruction the manager goes first, while those
// objects are still alive.
class LanguageManagerTest : public ::testing::Test {
protected:
    LanguageManagerTest()
        : manager(dir.path()) {
        // Only objects under this root are translated; the language and version labels have no
        // parent and are reached only through their own setters.
        manager.addRoot(&form);
        // As the window configures it: its own caption stays.
        manager.formTranslator().settings().ignoreFormCaption = true;
        manager.setLanguageLabel(&languageLabel);
        manager.setVersionLabel(&versionLabel);
        // Records every code the manager asks to store, so a test can see that
        // translateWithDefault stores nothing and that a fallback stores "de".
        manager.setStoreLanguage([this](const QString& code) { stored.append(code); });
    }

    // Every file gets the [FormMain] header, because keys are only read inside that section.
    void writeLanguage(const char* code, const QByteArray& body) {
        dir.write(QString::fromLatin1(code) + QStringLiteral(".ini"), "[FormMain]\n" + body);
    }

    test::TempDir dir;
    // Declared before title and destroyed after it. title therefore leaves form's child list
    // first, and form never deletes a member object.
    Item form{"FormMain", nullptr};
    Item title{"LabelTitle", &form};
    Item languageLabel{"LabelLanguage", nullptr};
    Item versionLabel{"HTMLabelVersion", nullptr};
    QStringList stored;
    LanguageManager manager;
};

TEST_F(LanguageManagerTest, AppliesCodeInAnyCaseAndFillsEverything) {
    writeLanguage("de", "Str0=Kein Datum\nLabelTitle_Caption=Titel\n");
    writeLanguage("en", "Str0=No date\nStr79=last\nStr80=unused\nStr91=added\n"
                        "FormMain_Caption=Window\n"
                        "LabelTitle_Caption=Title\n");
    // Before any language is applied, every slot from 0 to kCount - 1 is empty.
    for (int id = 0; id < MessageTable::kCount; ++id)
        ASSERT_TRUE(manager.langStrings().text(id).isEmpty());

    QStringList hookSaw;
    manager.addMessageCaptionHook(
        [&](const MessageTable& m) { hookSaw.append(m.text(0) + u'|' + m.text(79)); });
    // The version is set before applying, so the version label is already filled on the first
    // apply.
    manager.setProgramVersion({3, 0, 0, 1});

    // The code is taken in any case. It is stored and reported as "en", while the label shows
    // "EN".
    EXPECT_EQ(manager.applyLanguage(QStringLiteral("EN")), LanguageOutcome::Applied);
    EXPECT_EQ(manager.currentCode(), QStringLiteral("en"));
    EXPECT_EQ(stored, QStringList{QStringLiteral("en")});
    EXPECT_EQ(languageLabel.text, QStringLiteral("EN"));
    EXPECT_EQ(versionLabel.text, VersionLabelHtml({3, 0, 0, 1}));
    EXPECT_TRUE(versionLabel.text.contains(QStringLiteral("Zarnex v3.001")));
    EXPECT_EQ(manager.langStrings().text(0), QStringLiteral("No date"));
    // The hook runs once per apply, after the table is filled, so it sees Str0 and Str79 from the
    // new file.
    EXPECT_EQ(hookSaw, QStringList{QStringLiteral("No date|last")});
    EXPECT_EQ(title.caption, QStringLiteral("Title"));
    // The window's own caption is never taken from the file.
    EXPECT_EQ(form.caption, QStringLiteral("design"));
    // Str80 .. Str90 are loaded but never copied.
    EXPECT_EQ(manager.messageList().text(80), QStringLiteral("unused"));
    // Str80 reaches messageList but not langStrings; Str91 is copied again.
    EXPECT_TRUE(manager.langStrings().text(80).isEmpty());
    EXPECT_EQ(manager.langStrings().text(91), QStringLiteral("added"));
}

TEST_F(LanguageManagerTest, TextsMissingFromTheNewLanguageKeepThePreviousOnes) {
    writeLanguage("de", "Str0=Kein Datum\nStr5=Nur deutsch\nLabelTitle_Caption=Titel\n");
    writeLanguage("en", "Str0=No date\n");
    writeLanguage("fr", "Str0=Pas de date\nStr5=\nLabelTitle_Caption=Titre\n");

    // The English file lacks Str5 and LabelTitle_Caption, so after "de" then "en" both keep their
    // German values.
    manager.applyLanguage(QStringLiteral("de"));
    manager.applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(manager.langStrings().text(0), QStringLiteral("No date"));
    EXPECT_EQ(manager.langStrings().text(5), QStringLiteral("Nur deutsch"));
    EXPECT_EQ(title.caption, QStringLiteral("Titel"));

    // An empty "Str5=" counts as missing, so the German text stays. The French caption is present
    // and replaces "Titel".
    manager.applyLanguage(QStringLiteral("fr"));
    EXPECT_EQ(manager.langStrings().text(5), QStringLiteral("Nur deutsch"));
    EXPECT_EQ(title.caption, QStringLiteral("Titre"));
}

TEST_F(LanguageManagerTest, ConstructionPassWithGermanFillsGapsOfTheFirstLanguage) {
    writeLanguage("de", "Str5=Nur deutsch\nLabelTitle_Caption=Titel\n");
    writeLanguage("en", "Str0=No date\n");
    // Translates the form from de.ini without storing a code and without filling langStrings: Str5
    // stays empty here.
    manager.translateWithDefault();
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_TRUE(manager.langStrings().text(5).isEmpty());
    EXPECT_EQ(title.caption, QStringLiteral("Titel"));

    // Only a real apply copies the German Str5 into the gaps that en.ini leaves.
    manager.applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(manager.langStrings().text(5), QStringLiteral("Nur deutsch"));
    EXPECT_EQ(title.caption, QStringLiteral("Titel"));
}

TEST_F(LanguageManagerTest, MissingFilesFallBackToGermanOrReportMissingLanguageFiles) {
    writeLanguage("en", "Str0=No date\n");
    // en alone is enough for en; anything else needs de.ini.
    EXPECT_EQ(manager.applyLanguage(QStringLiteral("en")), LanguageOutcome::Applied);
    // With neither fr.ini nor de.ini present, nothing changes: the code stays "en" and nothing new
    // is stored.
    EXPECT_EQ(manager.applyLanguage(QStringLiteral("fr")), LanguageOutcome::MissingLanguageFiles);
    EXPECT_EQ(manager.currentCode(), QStringLiteral("en"));
    EXPECT_EQ(stored, QStringList{QStringLiteral("en")});

    writeLanguage("de", "Str0=Kein Datum\n");
    // A folder named it.ini does not count as a language file.
    dir.mkdir(QStringLiteral("it.ini"));
    dir.write(QStringLiteral("sub/x.ini"), "[FormMain]\nStr0=outside\n");
    // None of these codes names a usable .ini directly in the folder, the path-like ones included,
    // so each falls back to de and stores "de". sub/x.ini exists but is never read.
    const char* fallBack[] = {"fr", "it", "", "x.", "../de", "sub/x"};
    for (const char* code : fallBack) {
        stored.clear();
        EXPECT_EQ(manager.applyLanguage(QString::fromLatin1(code)), LanguageOutcome::Applied);
        EXPECT_EQ(stored, QStringList{QStringLiteral("de")}) << code;
        EXPECT_EQ(languageLabel.text, QStringLiteral("DE"));
        EXPECT_EQ(manager.langStrings().text(0), QStringLiteral("Kein Datum"));
    }
    EXPECT_FALSE(MissingLanguageFilesText().isEmpty());
}

// A pipe nobody writes to, named like a language file, is no language file:
// applying it never waits and falls back as a missing file does.
TEST_F(LanguageManagerTest, PipesNamedLikeLanguageFilesAreNoLanguageFiles) {
    test::MakeFifo(dir.path(QStringLiteral("en.ini")));
    test::MakeFifo(dir.path(QStringLiteral("de.ini")));
    // Both files are pipes, so en finds no language file and no German fallback. The call must
    // return without blocking on the de.ini pipe.
    EXPECT_TRUE(test::ReturnsWithoutWaitingOn(dir.path(QStringLiteral("de.ini")), [&] {
        EXPECT_EQ(manager.applyLanguage(QStringLiteral("en")),
                  LanguageOutcome::MissingLanguageFiles);
    }));
    // Pipes are not listed as menu entries either.
    EXPECT_TRUE(LanguageMenuItems(dir.path()).isEmpty());

    QFile::remove(dir.path(QStringLiteral("de.ini")));
    writeLanguage("de", "Str0=Kein Datum\n");
    // en.ini is still a pipe, so applying "en" falls back to the now real de.ini and reports
    // Applied with current code "de".
    EXPECT_TRUE(test::ReturnsWithoutWaitingOn(dir.path(QStringLiteral("en.ini")), [&] {
        manager.translateWithDefault();
        EXPECT_EQ(manager.applyLanguage(QStringLiteral("en")), LanguageOutcome::Applied);
    }));
    EXPECT_EQ(manager.currentCode(), QStringLiteral("de"));
    EXPECT_EQ(manager.langStrings().text(0), QStringLiteral("Kein Datum"));
    EXPECT_EQ(LanguageMenuItems(dir.path()), QStringList{QStringLiteral("DE")});
}

// A stored value is returned unchanged, even upper case or an empty string. Only when nothing is
// stored does the locale decide: any German locale gives "de" and every other locale, the C locale
// included, gives "en".
TEST(StartupLanguage, StoredValueElseSystemLanguage) {
    const struct {
        std::optional<QString> stored;
        QLocale system;
        const char* expected;
    } cases[] = {
        {QStringLiteral("EN"), QLocale(QLocale::German, QLocale::Germany), "EN"},
        {QStringLiteral("fr"), QLocale(QLocale::English), "fr"},
        {QString(), QLocale(QLocale::German), ""},
        {std::nullopt, QLocale(QLocale::German, QLocale::Germany), "de"},
        {std::nullopt, QLocale(QLocale::German, QLocale::Austria), "de"},
        {std::nullopt, QLocale(QLocale::German, QLocale::Switzerland), "de"},
        {std::nullopt, QLocale(QLocale::English, QLocale::UnitedStates), "en"},
        {std::nullopt, QLocale(QLocale::French, QLocale::France), "en"},
        {std::nullopt, QLocale::c(), "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupLanguage(c.stored, c.system), QString::fromLatin1(c.expected))
            << c.system.name().toStdString();
}

// Every regular file ending in .ini, in any case, gives the upper-cased first two letters of its
// name: "x.ini" gives "X." and ".hidden.ini" gives ".H". Duplicates stay ("en" and "english" both
// give "EN"), while folders, .txt and .ini.bak files are skipped.
TEST(LanguageMenu, EveryIniFileByItsFirstTwoLetters) {
    test::TempDir dir;
    for (const char* name : {"de.ini", "en.ini", "english.ini", "x.ini", ".hidden.ini", "notes.INI",
                             "readme.txt", "de.ini.bak"})
        dir.write(QString::fromLatin1(name), "[FormMain]\n");
    dir.mkdir(QStringLiteral("zz.ini"));

    QStringList items = LanguageMenuItems(dir.path());
    // Sorted first, because the comparison should not depend on directory listing order.
    std::sort(items.begin(), items.end());
    const QStringList expected = {QStringLiteral(".H"), QStringLiteral("DE"), QStringLiteral("EN"),
                                  QStringLiteral("EN"), QStringLiteral("NO"), QStringLiteral("X.")};
    EXPECT_EQ(items, expected);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(LanguageMenuItems(dir.path(QStringLiteral("missing"))).isEmpty());
}

} // namespace
} // namespace zarnex

#include "language_manager_test.moc"
