// zarnex-manual: turns a manual written in Markdown into an A4 PDF.
//
//   zarnex-manual [--set NAME=VALUE]... SOURCE.md OUTPUT.pdf
//
// Images are looked up relative to the Markdown file; a picture that cannot be
// read fails the build with its name, so a renamed screenshot never silently
// drops out of the manual. Runs without a display (offscreen is the default).

#include "manual_document.h"
#include "manual_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int kResolution = 300; // dots per inch of the PDF's coordinate space
const QMarginsF kMarginsMm(20, 18, 20, 12);
constexpr qreal kFooterMm = 10;

int Fail(const QString& text) {
    std::fprintf(stderr, "zarnex-manual: %s\n", qPrintable(text));
    return 1;
}

// "Zarnex – User manual": the first heading and the paragraph under it.
QString DocumentTitle(const QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        const QString subtitle = block.next().isValid() ? block.next().text().trimmed() : QString();
        return subtitle.isEmpty() ? block.text() : block.text() + QStringLiteral(" – ") + subtitle;
    }
    return QStringLiteral("Zarnex");
}

// Keeps the build log to what matters: the offscreen platform's note about a
// missing runtime folder is no concern of a tool that opens no window.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "zarnex-manual: %s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);

    zarnex::manual::ManualSource source;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--set") && i + 1 < args.size()) {
            const QString pair = args[++i];
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return Fail(QStringLiteral("--set needs NAME=VALUE, got '%1'").arg(pair));
            source.tokens.insert(pair.left(eq), pair.mid(eq + 1));
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Fail(
            QStringLiteral("usage: zarnex-manual [--set NAME=VALUE]... SOURCE.md OUTPUT.pdf"));

    QFile input(files[0]);
    if (!input.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(files[0], input.errorString()));
    source.markdown = QString::fromUtf8(input.readAll());
    source.imageFolder = QFileInfo(files[0]).absolutePath();
    const QStringList missing = zarnex::manual::MissingImages(source);
    for (const QString& path : missing)
        Fail(QStringLiteral("%1: picture not found: %2").arg(files[0], path));
    if (!missing.isEmpty())
        return 1;

    // Written under a temporary name so that a failed build leaves no half PDF.
    const QString partial = files[1] + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         kMarginsMm, QPageLayout::Millimeter));
        writer.setCreator(QStringLiteral("Zarnex"));
        const QSizeF paint = writer.pageLayout().paintRectPixels(kResolution).size();
        const qreal footer = kFooterMm / 25.4 * kResolution;
        const QSizeF page(paint.width(), paint.height() - footer);

        auto doc = zarnex::manual::BuildManualDocument(source, &writer, page);
        writer.setTitle(DocumentTitle(*doc));
        zarnex::manual::Paginate(*doc);
        zarnex::manual::PrintPages(*doc, writer, footer);
    }
    QFile::remove(files[1]);
    if (!QFile::rename(partial, files[1]))
        return Fail(QStringLiteral("cannot write %1").arg(files[1]));
    return 0;
}
