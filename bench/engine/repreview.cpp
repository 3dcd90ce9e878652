// Times a preview built again after an option change, in one process, as the
// window's options and preview pages do. Prints "first second" in seconds:
// the first build (facts read from disk) and the build after the change.
//
//   zarnex-repreview change-year FOLDER   <FILENAME>_<CHANGE_YEAR>, then <CHANGE_YEAR>-<FILENAME>
//   zarnex-repreview md5 FOLDER           <MD5>, then <MD5>_x
//   zarnex-repreview order FOLDER         Numbering by change time ascending, then descending
#include "i18n/message_table.h"
#include "run/pipeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace zarnex;

namespace {

double Seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zarnex-repreview change-year|md5|order FOLDER\n");
        return 2;
    }
    const QString what = args[1];
    ModeOptions first, second;
    PreviewSortOrder firstOrder = PreviewSortOrder::NameAscending, secondOrder = firstOrder;
    if (what == u"change-year" || what == u"md5") {
        IndividualOptions a, b;
        a.newFilename =
            what == u"md5" ? QStringLiteral("<MD5>") : QStringLiteral("<FILENAME>_<CHANGE_YEAR>");
        b.newFilename =
            what == u"md5" ? QStringLiteral("<MD5>_x") : QStringLiteral("<CHANGE_YEAR>-<FILENAME>");
        first = a;
        second = b;
    } else if (what == u"order") {
        first = second = NumberOptions{};
        firstOrder = PreviewSortOrder::ChangedAscending;
        secondOrder = PreviewSortOrder::ChangedDescending;
    } else {
        std::fprintf(stderr, "zarnex-repreview: unknown scenario\n");
        return 2;
    }

    const MessageTable messages;
    RenamePipeline pipeline(ModeOf(first));
    Job listing(messages);
    if (pipeline.listSelection({args[2]}, listing).fileCount == 0)
        return 1;
    QElapsedTimer timer;
    Job one(messages);
    timer.start();
    PreviewOutcome a = pipeline.buildPreview(first, one, firstOrder);
    const double firstTime = Seconds(timer);
    const size_t count = a.rows.size();
    Job two(messages);
    timer.start();
    // The window gives the rows it showed back before it builds again.
    pipeline.takeBack(std::move(a.rows));
    const PreviewOutcome b = pipeline.buildPreview(second, two, secondOrder);
    const double secondTime = Seconds(timer);
    if (count != size_t(pipeline.files().size()) || b.rows.size() != count)
        return 1;
    std::printf("%.6f %.6f\n", firstTime, secondTime);
    return 0;
}
