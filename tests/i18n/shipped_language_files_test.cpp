// The shipped language files hold every message, in the shapes the rename
// run, the protocols and the sample labels rely on.
#include "base/app_paths.h"
#include "i18n/language_file.h"
#include "i18n/language_manager.h"
#include "i18n/message_table.h"
#include "i18n/plain_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        path = QStringLiteral(ZARNEX_LANG_SOURCE_DIR "/") + QString::fromLatin1(GetParam()) +
               QStringLiteral(".ini");
        file = LanguageFile::read(path);
        ASSERT_FALSE(file.isEmpty()) << path.toStdString();
    }
    QString msg(int id) const { return file.value(MessageTable::nameOf(id)).value_or(QString()); }

    QString path;
    LanguageFile file;
};

TEST_P(ShippedLanguageFile, HoldsEveryMessageOnceAndWellFormed) {
    for (int id = 0; id < MessageTable::kCount; ++id) {
        if (!MessageTable::inUse(id))
            continue;
        const QString text = msg(id);
        EXPECT_FALSE(text.isEmpty()) << "Str" << id;
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << "Str" << id;
        // Markup stored without the extra pair of brackets would leave stray ones.
        const QString plain = PlainText(text);
        EXPECT_FALSE(plain.contains(u'<') || plain.contains(u'>'))
            << "Str" << id << ": " << plain.toStdString();
    }

    // A key given twice silently loses its second text: a translator's slip.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QByteArray& line : raw.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq <= 0 || line.startsWith(';'))
            continue;
        const QString key = QString::fromUtf8(line.left(eq)).trimmed().toLower();
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
}

TEST_P(ShippedLanguageFile, KeepsTheShapesOthersRelyOn) {
    // The no-value markers lie inside the no-value names.
    EXPECT_TRUE(msg(0).contains(msg(18)));
    EXPECT_TRUE(msg(1).contains(msg(19)));
    // Only protocol titles open the header the Reports page looks for;
    // labels use point sizes because Qt rich text caps <font size> at 7.
    for (int id = 0; id < MessageTable::kCount; ++id) {
        const bool title = id == 29 || id == 41 || id == 57 || id == 60 || id == 115 || id == 116;
        EXPECT_EQ(msg(id).startsWith(QStringLiteral("<font size=\"5\"><b>"), Qt::CaseInsensitive),
                  title)
            << "Str" << id;
        if (!title) {
            EXPECT_FALSE(msg(id).contains(QStringLiteral("size="), Qt::CaseInsensitive))
                << "Str" << id;
        }
    }
    // The wait label ends in an open font element that the path fills and
    // "</FONT>" closes.
    EXPECT_TRUE(msg(22).contains(QRegularExpression(QStringLiteral("<font [^<>]*>$"),
                                                    QRegularExpression::CaseInsensitiveOption)));
    for (int id : {16, 63})
        EXPECT_TRUE(msg(id).contains(QStringLiteral("color:#E87400"))) << "Str" << id;
    for (int id : {17, 64})
        EXPECT_TRUE(msg(id).contains(QStringLiteral("color:#61CC00"))) << "Str" << id;
}

TEST_P(ShippedLanguageFile, ValuesJoinedIntoMessagesStandApart) {
    // Each composed text with its inserted values; a value glued to a word
    // means a blank was lost (a text with end blanks stored unwrapped).
    const struct {
        QString composed;
        QStringList values;
    } cases[] = {
        {msg(6) + QStringLiteral("3.104") + msg(7), {QStringLiteral("3.104")}},
        {msg(8) + QStringLiteral("3.104") + msg(9), {QStringLiteral("3.104")}},
        {msg(91) + QStringLiteral("3.104") + msg(92), {QStringLiteral("3.104")}},
        {msg(16) + QStringLiteral("a.jpg") + msg(17) + QStringLiteral("b.jpg"),
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}},
        {msg(63) + QStringLiteral("a.jpg") + msg(64) + QStringLiteral("b.jpg"),
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}},
        {msg(22) + QStringLiteral("/home/x.jpg") + QStringLiteral("</FONT>"),
         {QStringLiteral("/home/x.jpg")}},
        {msg(27) + QStringLiteral("4711") + msg(28), {QStringLiteral("4711")}},
        {msg(34) + QStringLiteral("12") + msg(35) + QStringLiteral("3") + msg(36),
         {QStringLiteral("12"), QStringLiteral("3")}},
        {msg(57) + QStringLiteral("13. Dezember 2026") + msg(30) + QStringLiteral("10:15") +
             msg(31) + QStringLiteral("12") + msg(32) + QStringLiteral("3") + msg(33),
         {QStringLiteral("13. Dezember 2026"), QStringLiteral("10:15"), QStringLiteral("12"),
          QStringLiteral("3")}},
    };
    for (const auto& c : cases) {
        const QString plain = PlainText(c.composed);
        qsizetype from = 0;
        for (const QString& value : c.values) {
            const qsizetype at = plain.indexOf(value, from);
            ASSERT_GE(at, 0) << plain.toStdString();
            const qsizetype after = at + value.size();
            EXPECT_TRUE(at == 0 || !plain[at - 1].isLetterOrNumber()) << plain.toStdString();
            EXPECT_TRUE(after == plain.size() || !plain[after].isLetterOrNumber())
                << plain.toStdString();
            from = after;
        }
    }
}

TEST(ShippedLanguageFiles, LieBesideTheProgramAndApply) {
    LanguageManager manager(ProgramDataFolder());
    const QStringList items = LanguageMenuItems(manager.folder());
    EXPECT_TRUE(items.contains(QStringLiteral("DE")));
    EXPECT_TRUE(items.contains(QStringLiteral("EN")));
    ASSERT_EQ(manager.applyLanguage(QStringLiteral("EN")), LanguageOutcome::Applied);
    EXPECT_EQ(manager.currentCode(), QStringLiteral("en"));
    const LanguageFile en = LanguageFile::read(QStringLiteral(ZARNEX_LANG_SOURCE_DIR "/en.ini"));
    EXPECT_EQ(manager.langStrings().text(0), en.value(u"Str0"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageFile, ::testing::Values("de", "en"));

} // namespace
} // namespace zarnex
