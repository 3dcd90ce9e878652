#include "app/wizard/rename_wizard.h"

#include "app/filetree/file_tree.h"
#include "app/jobs/job_runner.h"
#include "app/jobs/overwrite_dialog.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "app/widgets/captioned_panel.h"
#include "app/widgets/focus_steps.h"
#include "app/widgets/html_label.h"
#include "app/widgets/progress_indicator.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/count_label.h"
#include "app/wizard/options_panel.h"
#include "app/wizard/preset_bar.h"
#include "app/wizard/wizard_modes.h"
#include "app/wizard/wizard_pages.h"
#include "base/native_name.h"
#include "i18n/markup_value.h"
#include "i18n/plain_text.h"
#include "run/job.h"
#include "run/presets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QTableView>

namespace zarnex {
namespace {

// A list of paths short enough for a tool tip or a dialog.
QStringList FirstPaths(const QStringList& paths, int most) {
    QStringList shown = paths.mid(0, most);
    if (paths.size() > most)
        shown.append(QStringLiteral("…"));
    return shown;
}

} // namespace

RenameWizard::RenameWizard(MainWindow& window, const WizardMode& mode)
    : QObject(&window)
    , m_window(window)
    , m_descriptor(Describe(mode.mode))
    , m_mode(mode)
    , m_runner(new JobRunner(this))
    , m_pipeline(std::make_shared<RenamePipeline>(mode.mode)) {
    const QString word = m_descriptor.objectWord;
    setObjectName(QStringLiteral("Wizard") + word);
    m_selection = new SelectionPage(word, mode);
    m_options = new OptionsPage(word, mode, mode.makePanel());
    m_preview = new PreviewPage(word, mode, m_descriptor.userOrder);
    m_result = new ResultPage(word, mode);
    for (QWidget* page : {static_cast<QWidget*>(m_selection), static_cast<QWidget*>(m_options),
                          static_cast<QWidget*>(m_preview), static_cast<QWidget*>(m_result)})
        window.addPage(page);

    connect(m_selection->cancelTile(), &Tile::clicked, this, &RenameWizard::selectionCancel);
    connect(m_selection->forwardTile(), &Tile::clicked, this, &RenameWizard::selectionForward);
    connect(m_selection->tree(), &FileTree::selectedFolderChanged, this,
            [this](const QString& folder, bool byUser) {
                if (byUser && m_window.isUserChange() && !folder.isEmpty())
                    m_window.store().setLastFolder(folder);
            });

    connect(m_options->cancelTile(), &Tile::clicked, this, &RenameWizard::leave);
    connect(m_options->backTile(), &Tile::clicked, this,
            [this] { m_window.showPage(m_selection); });
    connect(m_options->forwardTile(), &Tile::clicked, this, &RenameWizard::optionsForward);
    connect(m_options->panel(), &OptionsPanel::changed, this, &RenameWizard::refreshSample);
    connect(m_options->presetBar(), &PresetBar::loadRequested, this, &RenameWizard::loadPreset);
    connect(m_options->presetBar(), &PresetBar::saveRequested, this, &RenameWizard::savePreset);

    connect(m_preview->cancelTile(), &Tile::clicked, this, &RenameWizard::leave);
    connect(m_preview->backTile(), &Tile::clicked, this, [this] { m_window.showPage(m_options); });
    connect(m_preview->forwardTile(), &Tile::clicked, this, &RenameWizard::startRun);
    if (QComboBox* sort = m_preview->sortBox())
        connect(sort, &QComboBox::activated, this, &RenameWizard::buildPreview);
    PreviewModel* preview = m_preview->model();
    if (m_descriptor.userOrder) {
        preview->setRenumber([this](std::vector<PreviewRow>& rows, size_t first, size_t last) {
            renumber(rows, first, last);
        });
        connect(preview, &PreviewModel::reordered, this, &RenameWizard::checkPlanAgain);
    }
    CountLabel* conflicts = m_preview->conflictLabel();
    const auto markTexts = [this, preview, conflicts] {
        preview->setConflictTexts({conflicts->item(0), conflicts->item(1), conflicts->item(2),
                                   conflicts->item(3),
                                   PlainText(m_window.messages().text(Msg::BecomesHiddenRefused)),
                                   conflicts->item(4), conflicts->item(5), conflicts->item(6)});
    };
    markTexts();
    connect(conflicts, &CountLabel::itemsChanged, this, markTexts);
    connect(m_preview->unreadLabel(), &CountLabel::itemsChanged, this, &RenameWizard::showUnread);

    connect(m_result->cancelTile(), &Tile::clicked, this, &RenameWizard::resultCancel);
    connect(m_result->forwardTile(), &Tile::clicked, this, &RenameWizard::leave);

    connect(m_runner, &JobRunner::progress, this, &RenameWizard::showProgress);
    ConnectOverwriteDialog(*m_runner, *m_window.overwriteDialog(), m_window.messages());
    connect(m_runner, &JobRunner::finished, this, &RenameWizard::jobFinished);

    m_window.languages().addMessageCaptionHook(
        [this](const MessageTable& messages) { setMessageCaptions(messages); });
    // Closing the window stops a job at its next check and waits for it, so a
    // stopped run still writes its protocol.
    m_window.installEventFilter(this);
}

RenameWizard::~RenameWizard() = default;

template <class Work, class Done> bool RenameWizard::startJob(Phase phase, Work work, Done done) {
    if (m_phase == Phase::Sampling) {
        // The runner starts the new job once the dropped sample has let go of the pipeline.
        m_runner->discard();
        m_sampleWanted = m_sampleWanted || phase != Phase::Sampling;
        m_phase = Phase::Idle;
    }
    const bool started = m_runner->startStep(m_window.messages(), std::move(work), std::move(done));
    if (started)
        m_phase = phase;
    return started;
}

void RenameWizard::stopJob(bool discard) {
    if (discard)
        m_runner->discard();
    else
        m_runner->cancel();
}

bool RenameWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Close)
        m_runner->stopAndWait();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Entering and leaving

void RenameWizard::enter() {
    reset();
    // A selection handed over at start (from a file manager) is ticked as if
    // the user had ticked it, with the tree open at its first folder.
    const QStringList handed = m_window.takePendingSelection();
    if (!handed.isEmpty()) {
        const QFileInfo first(handed.first());
        m_selection->tree()->setSelectedFolder(first.isDir() ? first.absoluteFilePath()
                                                             : first.absolutePath());
        m_selection->tree()->tickPaths(handed);
    }
    m_window.showPage(m_selection);
}

void RenameWizard::leave() {
    m_window.showMainMenu();
    reset();
}

void RenameWizard::reset() {
    // Whatever still runs belongs to the wizard as it was: its result is dropped.
    stopJob(true);
    m_phase = Phase::Idle;
    m_checkAgain = false;
    m_sampleWanted = false;
    m_fileCount = 0;
    m_pipeline = std::make_shared<RenamePipeline>(m_descriptor.mode);
    m_unread.clear();
    showUnread();

    m_selection->tree()->clearChecks();
    m_selection->setListing(false);
    m_preview->model()->clear();
    m_preview->showMarks();
    m_preview->setBuilding(false);
    m_result->model()->clear();
    m_result->setRunning(false);
    // The order is not stored: every entry starts by name, ascending.
    if (QComboBox* sort = m_preview->sortBox())
        sort->setCurrentIndex(0);

    SettingsStore& store = m_window.store();
    if (const std::optional<QString> folder = store.lastFolder())
        m_selection->tree()->setSelectedFolder(*folder); // a folder gone since is no error
    m_loading = true;
    m_options->panel()->load(m_descriptor.load(store));
    m_loading = false;
    showPresetNames();
}

// ---------------------------------------------------------------------------
// Page 1

void RenameWizard::selectionForward() {
    if (busy())
        return;
    const QStringList ticked = m_selection->tree()->tickedEntries();
    m_selection->setListing(true);
    m_listingStopped = false;
    startJob(
        Phase::Listing,
        [pipeline = m_pipeline, ticked](Job& job, JobContext&) {
            return pipeline->listSelection(ticked, job);
        },
        [this](ListOutcome outcome) { selectionListed(outcome); });
}

void RenameWizard::selectionCancel() {
    // While the selection is being listed, Cancel stops the listing and keeps
    // the ticks, so a folder ticked by mistake costs no more than a click.
    if (m_phase == Phase::Listing) {
        m_listingStopped = true;
        stopJob(false);
        return;
    }
    leave();
}

void RenameWizard::selectionListed(const ListOutcome& outcome) {
    m_selection->setListing(false);
    // A listing the user stopped keeps page 1, even when it was done already.
    if (outcome.stopped || m_listingStopped)
        return;
    // What could not be read is told, not hidden: its files are missing from
    // the preview and the run.
    m_unread = outcome.skippedFolders + outcome.skippedEntries;
    showUnread();
    m_fileCount = outcome.fileCount;
    if (outcome.fileCount == 0) {
        // Asked once this delivery has ended, so the runner is idle meanwhile.
        QMetaObject::invokeMethod(this, &RenameWizard::showNothingSelected, Qt::QueuedConnection);
        return;
    }
    m_options->panel()->selectionListed(outcome.fileCount);
    m_window.showPage(m_options);
    refreshSample();
}

void RenameWizard::showNothingSelected() {
    const MessageTable& m = m_window.messages();
    QString content = m.text(Msg::NothingSelectedText);
    // A folder the user cannot read looks empty: say why nothing was found.
    if (!m_unread.isEmpty())
        content += QStringLiteral("\n\n") + m_preview->unreadLabel()->item(0) + u'\n' +
                   FirstPaths(m_unread, 10).join(u'\n');
    m_window.messageDialog()->ask(m.text(Msg::NothingSelectedTitle), content);
}

void RenameWizard::showUnread() {
    CountLabel* label = m_preview->unreadLabel();
    label->setCount(m_unread.size());
    QString tip;
    if (!m_unread.isEmpty()) {
        // Rich text, so a name that looks like markup shows as it is.
        QStringList lines{label->item(0).toHtmlEscaped()};
        for (const QString& path : FirstPaths(m_unread, 20))
            lines.append(path.toHtmlEscaped());
        tip = QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
              QStringLiteral("</p>");
    }
    label->setToolTip(tip);
}

// ---------------------------------------------------------------------------
// Page 2

// The sample reads facts of the first file (a digest of a huge file takes its
// time): on the worker, one at a time with the other steps, the stale one
// dropped as soon as the options change again.
void RenameWizard::refreshSample() {
    if (m_loading || m_fileCount == 0)
        return;
    m_sampleWanted = true;
    // Another job (a plan check after Back) may be using the facts meanwhile.
    if (!busy())
        startSample();
}

void RenameWizard::startSample() {
    m_sampleWanted = false;
    startJob(
        Phase::Sampling,
        [pipeline = m_pipeline, options = m_options->panel()->options()](Job& job, JobContext&) {
            return pipeline->sample(options, job);
        },
        [this](const SampleName& sample) { showSample(sample); });
}

void RenameWizard::showSample(const SampleName& sample) {
    const MessageTable& m = m_window.messages();
    m_options->sampleLabel()->setText(
        InPresentLook(m.text(m_descriptor.sampleBefore) + sample.oldName.toHtmlEscaped() +
                      m.text(m_descriptor.sampleBetween) + sample.newName.toHtmlEscaped()));
}

void RenameWizard::optionsForward() {
    if (busy())
        return;
    const ModeOptions options = m_options->panel()->options();
    const TemplateCheck check = m_pipeline->checkTemplate(options);
    if (!check.accepted) {
        const MessageDialogTexts texts = TemplateRefusalTexts(m_window.messages(), check);
        m_window.messageDialog()->ask(texts.title, texts.content);
        if (QWidget* field = m_options->panel()->templateField())
            field->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_previewOptions = options;
    // The build starts first: the page change and the write of the defaults
    // happen while it runs.
    const bool building = startBuilding();
    m_window.showPage(m_preview);
    if (building)
        showBuilding();
    if (m_options->defaultBox()->isChecked()) {
        m_descriptor.save(m_window.store(), options);
        m_window.store().sync();
    }
}

void RenameWizard::showPresetNames() {
    m_options->presetBar()->setNames(Presets(m_descriptor.mode).names());
}

void RenameWizard::loadPreset(const QString& name) {
    if (busy())
        return;
    const MessageTable& m = m_window.messages();
    const Presets::Loaded loaded = Presets(m_descriptor.mode).load(name);
    if (!loaded.ok) {
        m_window.messageDialog()->ask(m.text(Msg::PresetLoadTitle), m.text(Msg::PresetLoadFailed) +
                                                                        QStringLiteral("\r\n\r\n") +
                                                                        loaded.error);
        return;
    }
    m_loading = true;
    m_options->panel()->load(loaded.options);
    m_loading = false;
    refreshSample();
    if (!loaded.unknownKeys.isEmpty())
        m_window.messageDialog()->ask(m.text(Msg::PresetLoadTitle),
                                      m.text(Msg::PresetUnknownKeys) + u' ' +
                                          loaded.unknownKeys.join(QStringLiteral(", ")));
}

void RenameWizard::savePreset(const QString& name) {
    const MessageTable& m = m_window.messages();
    if (!ValidPresetName(name)) {
        m_window.messageDialog()->ask(m.text(Msg::PresetSaveTitle), m.text(Msg::PresetBadName));
        return;
    }
    const QString error = Presets(m_descriptor.mode).save(name, m_options->panel()->options());
    if (!error.isEmpty()) {
        m_window.messageDialog()->ask(m.text(Msg::PresetSaveTitle), m.text(Msg::PresetWriteFailed) +
                                                                        QStringLiteral("\r\n\r\n") +
                                                                        error);
        return;
    }
    showPresetNames();
}

// ---------------------------------------------------------------------------
// Page 3

PreviewSortOrder RenameWizard::sortOrder() const {
    const QComboBox* sort = m_preview->sortBox();
    return sort != nullptr ? PreviewSortOrder(std::max(0, sort->currentIndex()))
                           : PreviewSortOrder::NameAscending;
}

void RenameWizard::buildPreview() {
    if (startBuilding())
        showBuilding();
}

bool RenameWizard::startBuilding() {
    if (busy())
        return false;
    auto shown = std::make_shared<std::vector<PreviewRow>>(m_preview->model()->takeRows());
    return startJob(
        Phase::Building,
        [pipeline = m_pipeline, options = m_previewOptions, order = sortOrder(),
         shown](Job& job, JobContext&) {
            pipeline->takeBack(std::move(*shown)); // the new rows take their memory
            PreviewOutcome outcome = pipeline->buildPreview(options, job, order);
            if (!job.cancelled())
                pipeline->checkPlan(outcome.rows);
            return outcome;
        },
        [this](PreviewOutcome outcome) { previewBuilt(std::move(outcome)); });
}

void RenameWizard::showBuilding() {
    m_preview->showMarks();
    m_preview->setBuilding(true);
}

void RenameWizard::previewBuilt(PreviewOutcome outcome) {
    m_preview->model()->setRows(std::move(outcome.rows));
    m_preview->showMarks();
    m_preview->setBuilding(false);
    FocusIfShown(m_preview->list());
}

void RenameWizard::renumber(std::vector<PreviewRow>& rows, size_t first, size_t last) const {
    if (const auto* options = std::get_if<NumberOptions>(&m_previewOptions))
        m_pipeline->renumber(rows, *options, first, last);
}

void RenameWizard::checkPlanAgain() {
    // New numbers may meet other names: the marks are made anew from the rows.
    if (busy()) {
        m_checkAgain = true;
        return;
    }
    m_checkAgain = false;
    m_preview->forwardTile()->setEnabled(false);
    startJob(
        Phase::Checking,
        [pipeline = m_pipeline, rows = m_preview->model()->rows()](Job&, JobContext&) mutable {
            pipeline->checkPlan(rows);
            return rows;
        },
        [this](std::vector<PreviewRow> rows) {
            // Rows dragged again meanwhile are checked once more instead.
            if (!m_checkAgain && m_preview->model()->takeFlags(rows))
                m_preview->showMarks();
        });
}

// ---------------------------------------------------------------------------
// Result page

void RenameWizard::startRun() {
    if (busy())
        return;
    const MessageTable& m = m_window.messages();
    m_result->model()->clear();
    m_result->stepLabel()->setText(m.text(Msg::RunStepLabel));
    m_result->waitLabel()->setText(m.text(Msg::RunWaitFirst));
    m_result->setRunning(true);
    m_window.showPage(m_result);
    FocusIfShown(m_result->cancelTile());

    RunRequest request;
    request.writeProtocol = m_window.programSettings().createProtocols;
    request.locale = QLocale(m_window.languages().currentCode());
    // The preview is not shown again after the start: the run takes its rows
    // as they are, and lets go of them on the worker.
    startJob(
        Phase::Running,
        [pipeline = m_pipeline, rows = m_preview->model()->takeRows(),
         request](Job& job, JobContext& ctx) mutable {
            RunOutcome outcome = pipeline->run(rows, request, ctx.overwriteAsker(), job);
            std::vector<PreviewRow>().swap(rows);
            return outcome;
        },
        [this](RunOutcome outcome) { runEnded(std::move(outcome)); });
}

void RenameWizard::runEnded(RunOutcome outcome) {
    // The totals are read from the rows before the list takes them.
    const QString summary = RunSummaryText(m_window.messages(), outcome.result);
    // Without its journal or protocol a run has no record of the old names: say so.
    const MessageTable& m = m_window.messages();
    if (!outcome.result.journalError.isEmpty())
        m_window.errorDialog()->ask(PlainText(m.text(Msg::RunDoneStepLabel)).simplified(),
                                    PlainText(m.text(Msg::JournalFailed)).trimmed() +
                                        QLatin1Char(' ') + outcome.result.journalError);
    else if (!outcome.protocol.error.isEmpty())
        m_window.errorDialog()->ask(PlainText(m.text(Msg::RunDoneStepLabel)).simplified(),
                                    outcome.protocol.error);
    m_result->model()->setRows(std::move(outcome.result.rows));
    m_result->waitLabel()->setText(summary);
    m_result->stepLabel()->setText(m_window.messages().text(Msg::RunDoneStepLabel));
    m_result->setRunning(false);
}

void RenameWizard::resultCancel() {
    if (m_mode.resultCancelLeaves) {
        // The run stops at its next check behind the main menu; what it did
        // stays on disk and in its protocol.
        leave();
        return;
    }
    stopJob(false);
}

// ---------------------------------------------------------------------------
// Progress, questions, the end of a job

void RenameWizard::showProgress(qint64 done, qint64 total, const QString& path) {
    const QString current = TextWithByteEscapes(path);
    switch (m_phase) {
    case Phase::Listing:
        m_selection->foundLabel()->setCount(done);
        break;
    case Phase::Building:
        m_preview->progress()->setProgress(done, total, current);
        break;
    case Phase::Running:
        m_result->progress()->setProgress(done, total, current);
        if (!current.isEmpty())
            m_result->waitLabel()->setText(
                MessageWithValue(m_window.messages().text(Msg::RunWaitFile), current));
        break;
    case Phase::Sampling:
    case Phase::Checking:
    case Phase::Idle:
        break;
    }
}

void RenameWizard::jobFinished() {
    switch (m_phase) {
    case Phase::Listing:
        m_selection->setListing(false);
        break;
    case Phase::Building:
        m_preview->setBuilding(false);
        break;
    case Phase::Checking:
        m_preview->forwardTile()->setEnabled(true);
        break;
    case Phase::Running:
        m_result->setRunning(false);
        break;
    case Phase::Sampling:
    case Phase::Idle:
        break;
    }
    m_phase = Phase::Idle;
    if (m_checkAgain)
        checkPlanAgain();
    else if (m_sampleWanted)
        startSample();
}

void RenameWizard::setMessageCaptions(const MessageTable& messages) {
    m_preview->model()->setCaptions(PreviewModel::captionsFrom(messages));
    m_result->model()->setCaptions(ResultModel::captionsFrom(messages));
    m_result->model()->setBlankCaptionName(messages.text(Msg::AccessibleResultList));
    m_result->model()->setStatusTexts(messages.text(Msg::AccessibleRenamed),
                                      messages.text(Msg::AccessibleNotRenamed));
    m_options->samplePanel()->setCaption(messages.text(Msg::CaptionSample));
    m_selection->tree()->setAccessibleTexts(messages.text(Msg::AccessiblePartlyTicked),
                                            messages.text(Msg::AccessiblePlaces),
                                            messages.text(Msg::AccessibleTreeKeys));
    m_preview->listPanel()->setCaption(messages.text(Msg::CaptionPreview));
    m_options->panel()->setMessageCaptions(messages);
    refreshSample();
}

void InstallWizards(MainWindow& window) {
    for (const RenameMode mode : AllModes()) {
        const WizardMode& traits = WizardModeOf(mode);
        if (traits.makePanel == nullptr)
            continue;
        auto* wizard = new RenameWizard(window, traits);
        window.setModeEntry(mode, [wizard] { wizard->enter(); });
    }
}

} // namespace zarnex
