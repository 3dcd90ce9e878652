// Drives the real window offscreen through whole wizards and measures what a
// user feels: how long each step takes and the longest stall of the event
// loop while it runs (a 5 ms timer records the largest gap between its ticks).
//
//   zarnex-winbench walk FOLDER        Numbering: tick FOLDER, list, preview, another
//                                      order, a drag, name order again, the run (renames
//                                      FOLDER's files in name order)
//   zarnex-winbench tree FOLDER        opens the tree at FOLDER (many files)
//   zarnex-winbench million FOLDER     Numbering preview of FOLDER, peak memory, the list
//                                      scrolled to its end and back
//   zarnex-winbench individual FOLDER  Individual: first preview, the preview after a
//                                      template change, an <MD5> preview
//
// Prints one "key value" line per measurement: times in seconds, stalls in
// milliseconds, memory in MB. Run it with QT_QPA_PLATFORM=offscreen. With
// ZARNEX_WINBENCH_TRACE=MS set, every event that kept the loop busier than MS
// milliseconds is named on stderr (receiver class, object name, event type).
#include "app/filetree/checkable_file_model.h"
#include "app/filetree/file_system_tree.h"
#include "app/filetree/file_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "app/widgets/tile.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"
#include "base/app_paths.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace zarnex;

namespace {

constexpr int kTickMs = 5;
// What a phase waits after its work is done, so that the paint of its result
// counts too.
constexpr qint64 kSettleNs = 150'000'000;
constexpr qint64 kTimeoutNs = 600'000'000'000;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "zarnex-winbench: %s\n", what);
    std::exit(1);
}

struct PhaseResult {
    double seconds = 0; // from the action to the moment done() first held
    double stallMs = 0; // the largest gap between two ticks
};

// Runs act inside the event loop and ticks until done() holds (and a little
// longer); every gap between ticks is time the user could not use the window.
PhaseResult phase(const std::function<void()>& act, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QElapsedTimer clock;
    qint64 last = 0, doneAt = -1, maxGap = 0;
    bool timedOut = false;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        maxGap = std::max(maxGap, now - last);
        last = now;
        if (doneAt < 0 && done())
            doneAt = now;
        if (doneAt >= 0 && now - doneAt >= kSettleNs)
            loop.quit();
        if (now > kTimeoutNs) {
            timedOut = true;
            loop.quit();
        }
    });
    clock.start();
    ticker.start();
    QTimer::singleShot(0, &loop, act);
    loop.exec();
    if (timedOut)
        fail("a step did not end");
    return {double(doneAt) / 1e9, double(maxGap) / 1e6};
}

void print(const char* key, double value) {
    std::printf("%s %.6f\n", key, value);
    std::fflush(stdout);
}

void printPhase(const char* name, const PhaseResult& r) {
    std::printf("%s_s %.6f\n%s_stall_ms %.3f\n", name, r.seconds, name, r.stallMs);
    std::fflush(stdout);
}

// Peak resident memory of this process (VmHWM), in MB.
double peakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
    return -1;
}

// Names the events that keep the loop busy, to find what a stall is made of.
class TracingApplication : public QApplication {
public:
    TracingApplication(int& argc, char** argv)
        : QApplication(argc, argv)
        , m_limitNs(qEnvironmentVariableIntValue("ZARNEX_WINBENCH_TRACE") * qint64(1000000)) {}

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_limitNs <= 0 || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const int type = event->type();
        const bool result = QApplication::notify(receiver, event);
        const qint64 spent = timer.nsecsElapsed();
        --m_depth;
        if (spent > m_limitNs)
            std::fprintf(stderr, "trace: %.1f ms %s '%s' event %d\n", double(spent) / 1e6,
                         receiver->metaObject()->className(), qPrintable(receiver->objectName()),
                         type);
        return result;
    }

private:
    qint64 m_limitNs;
    int m_depth = 0;
};

class Bench {
public:
    explicit Bench(const QString& lang)
        : m_store(m_storeDir.filePath(QStringLiteral("Zarnex.conf"))) {
        m_store.setLanguage(lang);
        MainWindowEnvironment env;
        env.programDataFolder = ProgramDataFolder();
        env.store = &m_store;
        env.openUrl = [](const QUrl&) { return true; };
        m_window = std::make_unique<MainWindow>(env);
        InstallWizards(*m_window);
        if (!m_window->startUp())
            fail("no language files");
        m_window->resize(1200, 800);
        m_window->show();
    }

    RenameWizard& wizard(const char* word) {
        auto* w =
            m_window->findChild<RenameWizard*>(QStringLiteral("Wizard") + QLatin1String(word));
        if (w == nullptr)
            fail("no such wizard");
        return *w;
    }

    // Enters the wizard with the tree at the folder above `folder` (as a user
    // who went there), then ticks `folder` and steps forward to the options.
    PhaseResult list(RenameWizard& w, const QString& folder) {
        w.enter();
        FileTree* tree = w.selectionPage()->tree();
        phase([&] { tree->setSelectedFolder(QFileInfo(folder).absolutePath()); },
              [] { return true; });
        const PhaseResult r = phase(
            [&] {
                tree->tickPaths({folder});
                w.selectionPage()->forwardTile()->click();
            },
            [&] { return w.isIdle() && m_window->currentPage() == w.optionsPage(); });
        if (w.files().isEmpty())
            fail("nothing listed");
        return r;
    }

    PhaseResult preview(RenameWizard& w, const std::function<void()>& act) {
        const PhaseResult r = phase(act, [&] {
            return w.isIdle() && m_window->currentPage() == w.previewPage() &&
                   !w.previewPage()->isBuilding();
        });
        if (w.previewPage()->model()->rowCount() != w.files().size())
            fail("the preview lacks rows");
        return r;
    }

    PhaseResult forwardToPreview(RenameWizard& w) {
        return preview(w, [&] { w.optionsPage()->forwardTile()->click(); });
    }

    MainWindow& window() { return *m_window; }

private:
    QTemporaryDir m_storeDir;
    SettingsStore m_store;
    std::unique_ptr<MainWindow> m_window;
};

void walk(Bench& bench, const QString& folder) {
    RenameWizard& w = bench.wizard("Number");
    const PhaseResult listing = bench.list(w, folder);
    printPhase("list", listing);
    const PhaseResult built = bench.forwardToPreview(w);
    printPhase("preview", built);

    QComboBox* sort = w.previewPage()->sortBox();
    printPhase("reorder", bench.preview(w, [sort] {
        sort->setCurrentIndex(4); // by change time, ascending
        emit sort->activated(4);
    }));

    // Two rows dragged a screen further down, dropped as the view drops them.
    PreviewModel* model = w.previewPage()->model();
    printPhase(
        "drag",
        phase(
            [model] {
                QMimeData* data = model->mimeData({model->index(10, 0), model->index(11, 0)});
                model->dropMimeData(data, Qt::MoveAction, 40, 0, {});
                delete data;
            },
            [&w] { return w.isIdle() && w.previewPage()->forwardTile()->isEnabled(); }));

    // The walk renames what tick, forward, forward would: the files in name
    // order, as zarnex-cli number does (another order costs the file system
    // more: its look-ups no longer follow the folder's own order).
    printPhase("unsorted", bench.preview(w, [sort] {
        sort->setCurrentIndex(0); // by name, ascending
        emit sort->activated(0);
    }));

    const PhaseResult run = phase([&w] { w.previewPage()->forwardTile()->click(); },
                                  [&] {
                                      return w.isIdle() &&
                                             bench.window().currentPage() == w.resultPage() &&
                                             !w.resultPage()->isRunning();
                                  });
    printPhase("run", run);
    if (w.resultPage()->model()->rowCount() != w.files().size())
        fail("the result lacks rows");
    print("walk_s", listing.seconds + built.seconds + run.seconds);
}

// The user goes to the folder above a folder of many files, then opens it.
void tree(Bench& bench, const QString& folder) {
    RenameWizard& w = bench.wizard("Number");
    w.enter();
    FileTree* tree = w.selectionPage()->tree();
    FileSystemTree* fs = tree->model()->fileSystem();
    const QString above = QFileInfo(folder).absolutePath();
    const auto listed = [fs](const QString& path, int count) {
        const QModelIndex index = fs->index(path);
        return !fs->canFetchMore(index) && fs->rowCount(index) >= count;
    };
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const int aboveCount = int(QDir(above).entryList(all, QDir::Unsorted).size());
    const int count = int(QDir(folder).entryList(all, QDir::Unsorted).size());
    phase([&] { tree->setSelectedFolder(above); }, [&] { return listed(above, aboveCount); });
    printPhase("tree", phase([&] { tree->view()->expand(tree->model()->indexOf(folder)); },
                             [&] { return listed(folder, count); }));
    printPhase("tick", phase([&] { tree->tickPaths({folder}); }, [] { return true; }));
}

void million(Bench& bench, const QString& folder) {
    RenameWizard& w = bench.wizard("Number");
    printPhase("list", bench.list(w, folder));
    printPhase("preview", bench.forwardToPreview(w));
    QTableView* list = w.previewPage()->list();
    QScrollBar* bar = list->verticalScrollBar();
    const PhaseResult down =
        phase([list] { list->scrollToBottom(); }, [bar] { return bar->value() == bar->maximum(); });
    const int last = list->rowAt(list->viewport()->height() - 2);
    const PhaseResult up =
        phase([list] { list->scrollToTop(); }, [bar] { return bar->value() == 0; });
    if (last < w.previewPage()->model()->rowCount() - 30 || list->rowAt(1) != 0)
        fail("the list did not scroll");
    print("scroll_stall_ms", std::max(down.stallMs, up.stallMs));
    print("rss_mb", peakRssMb());
}

void individual(Bench& bench, const QString& folder) {
    RenameWizard& w = bench.wizard("Individual");
    printPhase("list", bench.list(w, folder));
    QLineEdit* field =
        static_cast<IndividualOptionsPanel*>(w.optionsPage()->panel())->newFilenameField();
    const auto previewOf = [&](const char* pattern) {
        if (bench.window().currentPage() == w.previewPage())
            w.previewPage()->backTile()->click();
        field->setText(QString::fromLatin1(pattern));
        return bench.forwardToPreview(w);
    };
    const PhaseResult first = previewOf("<FILENAME>_<CHANGE_YEAR>");
    printPhase("first", first);
    const PhaseResult again = previewOf("<CHANGE_YEAR>-<FILENAME>");
    printPhase("again", again);
    print("again_ratio", again.seconds / first.seconds);
    printPhase("md5", previewOf("<MD5>"));
}

} // namespace

int main(int argc, char** argv) {
    TracingApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: zarnex-winbench walk|tree|million|individual FOLDER\n", stderr);
        return 2;
    }
    ApplyTheme(app);
    const QString what = args[1];
    const QString folder = QDir(args[2]).absolutePath();
    if (!QFileInfo(folder).isDir())
        fail("no such folder");
    Bench bench(QStringLiteral("en"));
    if (what == u"walk")
        walk(bench, folder);
    else if (what == u"tree")
        tree(bench, folder);
    else if (what == u"million")
        million(bench, folder);
    else if (what == u"individual")
        individual(bench, folder);
    else
        fail("unknown scenario");
    return 0;
}
