// The manual tool on small documents laid out on a real PDF, and the manuals
// the build put beside the language files.
#include "manual_document.h"
#include "manual_pages.h"
#include "support/temp_dir.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace zarnex::manual;

namespace {

// Used both as the writer's resolution and to read the paint rectangle, so m_page is measured in
// the same device pixels the document is laid out in.
constexpr int kDpi = 300;

// A document laid out on an A4 PDF the way zarnex-manual lays it out.
class ManualLayoutTest : public ::testing::Test {
protected:
    // Makes a fresh writer on each call. It is kept in a member because the document was built
    // against it and ToCssPixels uses it later.
    std::unique_ptr<QTextDocument> build(const QString& markdown) {
        m_writer = std::make_unique<QPdfWriter>(m_dir.path(QStringLiteral("out.pdf")));
        m_writer->setResolution(kDpi);
        m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(20, 18, 20, 22), QPageLayout::Millimeter));
        // The A4 paint area minus the 20/18/20/22 mm margins, in pixels at kDpi. It is used as the
        // page size for layout.
        m_page = m_writer->pageLayout().paintRectPixels(kDpi).size();
        // The token table maps ZARNEX_VERSION to "9.876", so "Manual @ZARNEX_VERSION@" turns into
        // "Manual 9.876".
        ManualSource source{
            markdown, m_dir.path(), {{QStringLiteral("ZARNEX_VERSION"), QStringLiteral("9.876")}}};
        return BuildManualDocument(source, m_writer.get(), m_page);
    }

    // Creates shots/ first so names under it can be saved. Fills the image with one colour and
    // fails the test if saving fails.
    QString writeImage(const QString& name, QSize size) {
        m_dir.mkdir(QStringLiteral("shots"));
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x32, 0x32, 0x32));
        const QString path = m_dir.path(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    zarnex::test::TempDir m_dir;
    std::unique_ptr<QPdfWriter> m_writer;
    QSizeF m_page;
};

// Collects every image format in document order by walking each fragment of each block.
std::vector<QTextImageFormat> Images(const QTextDocument& doc) {
    std::vector<QTextImageFormat> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back(it.fragment().charFormat().toImageFormat());
    return images;
}

// Returns the first block whose trimmed text equals the given text, or an invalid block, which
// callers check before use.
QTextBlock BlockWithText(const QTextDocument& doc, const QString& text) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text().trimmed() == text)
            return block;
    return {};
}

// Each chapter adds an h2 and an h3 heading, then nine paragraphs; chapters 3, 6, 9 and 12 also
// open with a captioned picture. With 12 chapters that gives 24 headings.
QString Chapters(int count) {
    QString markdown;
    for (int chapter = 1; chapter <= count; ++chapter) {
        markdown += QStringLiteral("## Chapter %1\n\n### Section %1\n\n").arg(chapter);
        // Every third section opens with a tall captioned picture.
        if (chapter % 3 == 0)
            markdown += QStringLiteral("![Shot %1](shots/tall.png)\n\n").arg(chapter);
        for (int para = 0; para < 9; ++para)
            markdown += QStringLiteral("Text of chapter %1, paragraph %2, long enough to fill most "
                                       "of a line of the page and a little of the next one.\n\n")
                            .arg(chapter)
                            .arg(para);
    }
    return markdown;
}

TEST_F(ManualLayoutTest, ImagesThatExistAreScaledAndCaptionedOthersLeaveNoTrace) {
    writeImage(QStringLiteral("shots/wide.png"), {1800, 1200});
    writeImage(QStringLiteral("shots/small@2x.png"), {80, 60});
    const auto doc = build(QStringLiteral("Before.\n\n![Main menu](shots/wide.png)\n\n"
                                          "![Not made yet](shots/missing.png)\n\n"
                                          "![](shots/small@2x.png)\n\nAfter.\n"));
    const std::vector<QTextImageFormat> images = Images(*doc);
    // Only two images survive; the line with missing.png leaves nothing behind.
    ASSERT_EQ(images.size(), 2u);
    // The page width converted to CSS pixels. The 1800×1200 image is wider, so it is scaled to
    // exactly that width and its height is two thirds of it.
    const qreal textWidth = ToCssPixels(m_page.width(), m_writer.get());
    EXPECT_NEAR(images[0].width(), textWidth, 0.5);
    EXPECT_NEAR(images[0].height(), textWidth * 1200 / 1800, 0.5);
    // Named @2x, the 80×60 image is shown 40 wide.
    EXPECT_NEAR(images[1].width(), 40, 0.01) << "small images keep their size on screen";

    // The caption block holds the alt text alone; italics may sit on the block or on its first
    // fragment.
    const QTextBlock caption = BlockWithText(*doc, QStringLiteral("Main menu"));
    ASSERT_TRUE(caption.isValid());
    EXPECT_TRUE(caption.charFormat().fontItalic() ||
                caption.begin().fragment().charFormat().fontItalic());
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("Not made yet")));
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("missing.png")));
}

TEST_F(ManualLayoutTest, MarkdownLosesMissingImageLinesAndGetsItsTokens) {
    writeImage(QStringLiteral("here.png"), {10, 10});
    ManualSource source;
    source.imageFolder = m_dir.path();
    source.tokens.insert(QStringLiteral("ZARNEX_VERSION"), QStringLiteral("1.001"));
    source.markdown = QStringLiteral("Version @ZARNEX_VERSION@\n![a](here.png)\n"
                                     "  ![b](gone.png \"title\")  \nText ![c](gone.png) inline\n");
    // Tokens are replaced and a line holding only a missing image is removed, even with blanks and
    // a title. A missing image inside a line of text stays, as does an existing one.
    EXPECT_EQ(PrepareMarkdown(source),
              QStringLiteral("Version 1.001\n![a](here.png)\nText ![c](gone.png) inline\n"));
}

// A picture the manual names but the build cannot find stops the build,
// naming the picture, and leaves no PDF behind.
TEST_F(ManualLayoutTest, AMissingPictureFailsTheBuildByName) {
    writeImage(QStringLiteral("shots/here.png"), {10, 10});
    ManualSource source;
    source.imageFolder = m_dir.path();
    source.markdown = QStringLiteral("![a](shots/here.png)\n![b](shots/gone.png)\n"
                                     "Text ![c](shots/gone.png) and ![d](shots/also-gone.png).\n");
    // Listed in order of first appearance and each once: shots/gone.png occurs twice but is named
    // once.
    EXPECT_EQ(MissingImages(source), (QStringList{QStringLiteral("shots/gone.png"),
                                                  QStringLiteral("shots/also-gone.png")}));

    const QString markdown = m_dir.write(QStringLiteral("manual.md"), source.markdown.toUtf8());
    const QString pdf = m_dir.path(QStringLiteral("manual.pdf"));
    QProcess tool;
    tool.start(QStringLiteral(ZARNEX_MANUAL_TOOL), {markdown, pdf});
    // Waits up to 60 seconds for the built tool to finish.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_NE(tool.exitCode(), 0);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("shots/gone.png"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("shots/also-gone.png"))) << errors.toStdString();
    // Neither the PDF nor a ".part" file may remain after the failure.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
}

TEST_F(ManualLayoutTest, PagesKeepHeadingsWithTheirTextAndContentsPointToThem) {
    writeImage(QStringLiteral("shots/tall.png"), {1600, 1200});
    const auto doc = build(QStringLiteral("# Zarnex\n\nManual @ZARNEX_VERSION@\n\n---\n\n"
                                          "## Contents\n\n[TOC]\n\n---\n\n") +
                           Chapters(12));
    // Paginate returns the page count, which must agree with the document's own count.
    const int pages = Paginate(*doc);
    EXPECT_GE(pages, 6);
    EXPECT_EQ(doc->pageCount(), pages);
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("Manual 9.876")));

    // Every block laid out (none left at height 0, which would not print);
    // no heading ends a page, no picture is parted from its caption.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // A block of height 0 would not print, so every block must have some height.
        EXPECT_GT(doc->documentLayout()->blockBoundingRect(block).height(), 0)
            << block.text().toStdString();
        // A picture block is a single object replacement character.
        const bool picture = block.text() == QString(QChar::ObjectReplacementCharacter);
        // A heading or picture must share a page with the following block. The last block is
        // skipped because it has no next block.
        if ((block.blockFormat().headingLevel() > 0 || picture) && block.next().isValid()) {
            EXPECT_EQ(PageOfPosition(*doc, block.position()),
                      PageOfPosition(*doc, block.next().position()))
                << block.text().toStdString();
        }
    }

    // Title on page 1, contents on page 2, the first chapter on page 3; each
    // line of the contents names its heading's page.
    EXPECT_EQ(PageOfPosition(*doc, BlockWithText(*doc, QStringLiteral("Contents")).position()), 2);
    EXPECT_EQ(PageOfPosition(*doc, BlockWithText(*doc, QStringLiteral("Chapter 1")).position()), 3);
    // A contents line is optional blanks or em spaces, a heading name, a tab and a page number,
    // for example "Chapter 3\t5".
    static const QRegularExpression entry(
        QStringLiteral(R"(^[\s\x{2003}]*((?:Chapter|Section) \d+)\t(\d+)$)"));
    int entries = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch match = entry.match(block.text());
        if (!match.hasMatch())
            continue;
        ++entries;
        const QTextBlock heading = BlockWithText(*doc, match.captured(1));
        ASSERT_TRUE(heading.isValid());
        EXPECT_EQ(match.captured(2).toInt(), PageOfPosition(*doc, heading.position()))
            << match.captured(1).toStdString();
    }
    // 12 chapters with two headings each give 24 entries.
    EXPECT_EQ(entries, 24);
}

// --- The manuals of the build ---

QString RunTool(const QString& tool, const QStringList& args) {
    // Gives an empty string on a timeout or a non-zero exit, so a later match simply fails instead
    // of using partial output.
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct ManualCase {
    const char* code;
    std::vector<const char*> headings;
};

// Lets gtest print a case as just its language code.
void PrintTo(const ManualCase& manual, std::ostream* out) {
    *out << manual.code;
}

class BuiltManualTest : public ::testing::TestWithParam<ManualCase> {};

TEST_P(BuiltManualTest, IsAPdfOfAPlausibleLengthWithEveryModeAndTheCommandLine) {
    const QString pdf =
        QStringLiteral(ZARNEX_BIN_DIR "/%1.pdf").arg(QLatin1String(GetParam().code));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    const QByteArray bytes = file.readAll();
    // A complete PDF starts with "%PDF-" and ends with "%%EOF". These checks run even when the
    // tools below are missing.
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The remaining checks need pdfinfo and pdftotext, so the test is skipped when either cannot
    // be found.
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    const QString info = RunTool(pdfinfo, {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), 12);
    EXPECT_LE(pages.captured(1).toInt(), 80);
    // pdfinfo reports A4 either by name or as 595 x 842 points.
    EXPECT_TRUE(info.contains(QStringLiteral("A4")) || info.contains(QStringLiteral("595 x 842")));

    const QString text = RunTool(pdftotext, {pdf, QStringLiteral("-")});
    for (const char* heading : GetParam().headings)
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_TRUE(text.contains(QStringLiteral("zarnex-cli")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ID3_ARTIST>")));
    // Tokens and the [TOC] marker must have been replaced, not printed literally.
    EXPECT_FALSE(text.contains(QStringLiteral("@ZARNEX_VERSION@")));
    EXPECT_FALSE(text.contains(QStringLiteral("[TOC]")));
}

// Instances are named by their language code, such as "de" and "en".
INSTANTIATE_TEST_SUITE_P(
    Languages, BuiltManualTest,
    ::testing::Values(ManualCase{"de",
                                 {"Nummerieren", "Datieren", "Taggen", "Individuell", "Platzhalter",
                                  "Datei existiert bereits", "Protokolle", "Die Befehlszeile"}},
                      ManualCase{"en",
                                 {"Numbering", "Dating", "Tagging", "Individual", "Placeholders",
                                  "File already exists", "Reports", "The command line"}}),
    [](const auto& info) { return std::string(info.param.code); });

} // namespace
