#pragma once

#include "run/mode.h"
#include "run/pipeline.h"

#include <QObject>

#include <memory>

namespace zarnex {

class JobRunner;
class MainWindow;
class OptionsPage;
class PreviewPage;
class ResultPage;
class SelectionPage;
struct WizardMode;

// One rename wizard: selection, options, preview and Result pages for a
// mode, and every step between them. The engine's pipeline does the work;
// listing, the live sample, preview building, the plan check and the run go
// one at a time through the wizard's job runner to a worker thread, so the
// window stays responsive, every Cancel acts at once and the pipeline is
// never used by two threads at once.
//
// Entering resets the wizard (no ticks, no rows, the stored options, the
// tree at the last folder); leaving stops whatever runs, drops its result
// and resets again, so a late result never lands on a wizard entered anew.
class RenameWizard : public QObject {
    Q_OBJECT
public:
    // Adds the four pages to the window. The mode must have an options panel.
    RenameWizard(MainWindow& window, const WizardMode& mode);
    ~RenameWizard() override;

    // The main-menu tile: reset, then page 1.
    void enter();
    // Cancel tiles of pages 1 to 3 and the finish tile: back to the main menu.
    void leave();

    SelectionPage* selectionPage() const { return m_selection; }
    OptionsPage* optionsPage() const { return m_options; }
    PreviewPage* previewPage() const { return m_preview; }
    ResultPage* resultPage() const { return m_result; }
    JobRunner* runner() const { return m_runner; }
    // The files of the last listing.
    const QStringList& files() const { return m_pipeline->files(); }
    // True while no job of this wizard runs (the live sample counts).
    bool isIdle() const { return m_phase == Phase::Idle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sampling gives way to every other job: the sample is dropped and made
    // again once that job has ended.
    enum class Phase { Idle, Listing, Sampling, Building, Checking, Running };

    void reset();
    void selectionForward();
    void selectionCancel();
    void selectionListed(const ListOutcome& outcome);
    void showNothingSelected();
    void showUnread();
    void refreshSample();
    void startSample();
    void showSample(const SampleName& sample);
    void optionsForward();
    // Presets of the options page.
    void showPresetNames();
    void loadPreset(const QString& name);
    void savePreset(const QString& name);
    PreviewSortOrder sortOrder() const;
    void buildPreview();
    // The build on the worker, then the page's look while it runs; between
    // the two the page may change.
    bool startBuilding();
    void showBuilding();
    void previewBuilt(PreviewOutcome outcome);
    void renumber(std::vector<PreviewRow>& rows, size_t first, size_t last) const;
    void checkPlanAgain();
    void startRun();
    void runEnded(RunOutcome outcome);
    void resultCancel();
    void showProgress(qint64 done, qint64 total, const QString& current);
    void jobFinished();
    void setMessageCaptions(const MessageTable& messages);

    // A job other than the sample runs or waits to run.
    bool busy() const { return m_phase != Phase::Idle && m_phase != Phase::Sampling; }
    // Starts the step work(Job&, JobContext&) on the runner, whose Job copies
    // the messages now; done(result) runs here if still wanted.
    template <class Work, class Done> bool startJob(Phase phase, Work work, Done done);
    // Stops the job: its result still comes (cancel) or never comes (discard).
    void stopJob(bool discard);

    MainWindow& m_window;
    const ModeDescriptor& m_descriptor;
    const WizardMode& m_mode;
    SelectionPage* m_selection;
    OptionsPage* m_options;
    PreviewPage* m_preview;
    ResultPage* m_result;
    JobRunner* m_runner;
    std::shared_ptr<RenamePipeline> m_pipeline;
    Phase m_phase = Phase::Idle;
    // Files of the last listing; the UI thread's own count, so that it never
    // reads the pipeline a worker may be using.
    qint64 m_fileCount = 0;
    // The options changed while another job ran: the sample is made after it.
    bool m_sampleWanted = false;
    ModeOptions m_previewOptions;
    bool m_loading = false;
    bool m_checkAgain = false;
    bool m_listingStopped = false;
    // Folders and ticked items the last listing could not read.
    QStringList m_unread;
};

// Makes the wizard of every mode that has its options panel and lets the
// main menu's tiles enter them. Call before MainWindow::startUp, so that
// their texts are translated with the rest of the window.
void InstallWizards(MainWindow& window);

} // namespace zarnex
