#include "cli/cli_app.h"

#include "base/app_paths.h"
#include "cli/cli_args.h"
#include "cli/cli_help.h"
#include "cli/output.h"
#include "cli/render.h"
#include "cli/terminal.h"
#include "cli/undo_command.h"
#include "facts/file_facts.h"
#include "i18n/language_file.h"
#include "i18n/language_manager.h"
#include "i18n/plain_text.h"
#include "naming/name_rules.h"
#include "naming/placeholders.h"
#include "run/file_checks.h"
#include "run/pipeline.h"
#include "run/presets.h"
#include "run/protocol.h"
#include "run/rename_run.h"
#include "run/reports.h"
#include "run/selection.h"
#include "settings/settings_store.h"
#include "version.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {

namespace {

enum ExitCode { kOk = 0, kSomeFailed = 1, kRefused = 2 };

// 128 + the signal, as a shell reports a program ended by it (130 for Ctrl-C).
int InterruptedExit() {
    return 128 + InterruptSignal();
}

QString StopCause() {
    switch (InterruptSignal()) {
    case SIGINT:
        return QStringLiteral("Ctrl-C");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QStringLiteral("SIGHUP");
    }
}

void Error(const QString& text) {
    PrintError(QStringLiteral("zarnex-cli: ") + text + QLatin1Char('\n'));
}

// A title and content made of messages, as the window's message dialog shows them.
void MessageDialog(const MessageTable& m, Msg title, const std::vector<Msg>& content) {
    QString text = PlainText(m.text(title)).trimmed();
    QStringList parts;
    for (Msg id : content)
        parts << PlainText(m.text(id)).trimmed();
    PrintError(QStringLiteral("zarnex-cli: ") + text + QLatin1Char('\n') +
               parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n'));
}

// Answers without a terminal: the run asks only when a name became taken
// after the check below, and then the file is left alone.
class SkipAsker : public OverwriteAsker {
public:
    OverwriteAnswer ask(const QString&) override { return OverwriteAnswer::SkipThis; }
};

class Cli {
public:
    explicit Cli(const QStringList& args)
        : m_args(args) {}
    int run();

private:
    bool loadLanguage(const QString& wanted);
    int reports();
    int undo();
    int rename();
    QStringList tickedEntries() const;
    bool saveDefaults();
    bool savePreset();
    int dryRun(const std::vector<PreviewRow>& rows, int exitCode);
    int renameFiles(std::vector<PreviewRow>& rows, int exitCode);
    QStringList overwriteAnswers() const;
    // A step of the pipeline, with the line on standard error as its progress
    // (none when nobody would see it, which spares the work its per-file calls).
    // The job lives until the next step starts; a signal stops the one in hand.
    Job& job(const char* what) {
        ProgressFn progress;
        if (m_progress.enabled())
            progress = [this, what](qint64 done, qint64 total, const QString&) {
                m_progress.update(what, done, total);
            };
        SetInterruptTarget(&m_cancel);
        m_job = std::make_unique<Job>(messages(), std::move(progress));
        SetInterruptTarget(&m_job->cancelFlag());
        return *m_job;
    }
    const MessageTable& messages() const { return m_language->langStrings(); }
    SettingsStore& store() {
        if (!m_store)
            m_store = std::make_unique<SettingsStore>();
        return *m_store;
    }

    QStringList m_args;
    CliRequest m_req;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<LanguageManager> m_language;
    CancelFlag m_cancel{false}; // until the first step starts
    ProgressLine m_progress;
    std::unique_ptr<RenamePipeline> m_pipeline;
    std::unique_ptr<Job> m_job;
};

int Cli::run() {
    if (m_args.isEmpty()) {
        PrintError(HelpText(std::nullopt));
        return kRefused;
    }
    if (IsUndoHelp(m_args)) {
        OutputWriter out(STDOUT_FILENO);
        out << UndoHelpText();
        return kOk;
    }
    if (IsUndoCommand(m_args))
        return undo();
    CliParseResult parsed =
        ParseCommandLine(m_args, [this]() -> const SettingsStore& { return store(); });
    m_req = std::move(parsed.request);
    if (!parsed.error.isEmpty()) {
        Error(parsed.error);
        PrintError(UsageHint(m_req.mode));
        return kRefused;
    }
    switch (m_req.command) {
    case CliCommand::Version: {
        OutputWriter out(STDOUT_FILENO);
        out << "zarnex-cli " << ZARNEX_VERSION_STRING << '\n';
        return kOk;
    }
    case CliCommand::Help: {
        OutputWriter out(STDOUT_FILENO);
        const bool reportsHelp = !m_req.mode && m_args.contains(QStringLiteral("reports"));
        out << HelpText(m_req.mode, reportsHelp);
        return kOk;
    }
    case CliCommand::Reports:
        WarnAboutInterruptedRuns();
        return reports();
    case CliCommand::Rename:
        WarnAboutInterruptedRuns();
        break;
    }
    InstallInterruptHandler(&m_cancel);
    if (!loadLanguage(m_req.language))
        return kRefused;
    return rename();
}

bool Cli::loadLanguage(const QString& wanted) {
    m_language = std::make_unique<LanguageManager>(ProgramDataFolder());
    QString code = wanted;
    if (!code.isEmpty() && !QFileInfo(m_language->languageFilePath(code)).isFile()) {
        QStringList codes;
        for (const QFileInfo& f :
             QDir(m_language->folder()).entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
            codes << f.completeBaseName();
        Error(QStringLiteral("no language file for '%1' (available: %2)")
                  .arg(code, codes.isEmpty() ? QStringLiteral("none") : codes.join(u", ")));
        return false;
    }
    if (code.isEmpty())
        code = StartupLanguage(store().language());
    // Texts the chosen file lacks read as in the German file, as in the window;
    // the German file is read only for those.
    LanguageOutcome outcome = m_language->applyLanguage(code);
    if (outcome == LanguageOutcome::Applied && m_language->lastFileLackedMessages()) {
        m_language->translateWithDefault();
        outcome = m_language->applyLanguage(code);
    }
    if (outcome == LanguageOutcome::MissingLanguageFiles) {
        Error(PlainText(MissingLanguageFilesText()).simplified() +
              QStringLiteral(" (looked in %1)").arg(m_language->folder()));
        return false;
    }
    return true;
}

int Cli::reports() {
    OutputWriter out(STDOUT_FILENO);
    if (m_req.deleteAllReports) {
        const int left = DeleteAllReports();
        if (left > 0) {
            Error(QStringLiteral("%1 protocol file(s) in %2 could not be deleted")
                      .arg(left)
                      .arg(ProtocolFolder()));
            return kSomeFailed;
        }
        return kOk;
    }
    const QVector<ReportEntry> entries = ListReports();
    WriteReports(out, entries, m_req.json);
    if (entries.isEmpty() && !m_req.json)
        PrintError(QStringLiteral("No protocols in %1\n").arg(ProtocolFolder()));
    return kOk;
}

int Cli::undo() {
    QString error;
    const std::optional<UndoRequest> request = ParseUndoCommand(m_args, error);
    if (!request) {
        Error(error);
        PrintError(QStringLiteral("Try 'zarnex-cli help undo'.\n"));
        return kRefused;
    }
    WarnAboutInterruptedRuns();
    InstallInterruptHandler(&m_cancel);
    if (!loadLanguage(request->language))
        return kRefused;
    // Nothing is ever replaced on the way back, so no question comes up.
    SkipAsker skip;
    return RunUndoCommand(*request, messages(), store().programSettings().createProtocols,
                          QLocale(m_language->currentCode()), skip);
}

QStringList Cli::tickedEntries() const {
    QStringList entries;
    entries.reserve(m_req.paths.size());
    for (const QString& p : m_req.paths)
        entries << QDir::cleanPath(QDir::current().absoluteFilePath(p));
    return entries;
}

// Stores the options as a preset of the mode; false when it could not be
// written, and then nothing else happens, as with the defaults.
bool Cli::savePreset() {
    const QString error = Presets(*m_req.mode).save(m_req.savePreset, m_req.options);
    if (error.isEmpty())
        return true;
    Error(PlainText(messages().text(Msg::PresetWriteFailed)).trimmed() + QLatin1Char(' ') + error +
          QStringLiteral("; nothing was renamed"));
    return false;
}

// Stores the options as the mode's defaults; false when the store could not
// be written, and then nothing else happens, as in the window's forward step.
bool Cli::saveDefaults() {
    SettingsStore& s = store();
    m_pipeline->mode().save(s, m_req.options);
    if (s.flush())
        return true;
    Error(
        QStringLiteral("could not store the defaults in %1%2; nothing was renamed")
            .arg(s.fileName(), s.refused() ? QStringLiteral(" (not a regular file)") : QString()));
    return false;
}

int Cli::rename() {
    m_pipeline = std::make_unique<RenamePipeline>(*m_req.mode);
    m_pipeline->setSingleBuild(true);
    // Checked as the window's forward step checks it: before any file is read.
    if (!m_req.presetUnknownKeys.isEmpty())
        Error(PlainText(messages().text(Msg::PresetUnknownKeys)).trimmed() + QLatin1Char(' ') +
              m_req.presetUnknownKeys.join(QStringLiteral(", ")));
    const TemplateCheck check = m_pipeline->checkTemplate(m_req.options);
    if (!check.accepted) {
        MessageDialog(messages(), check.title, check.content);
        if (check.patternOffset >= 0)
            PrintError(PlainText(PatternErrorText(messages(), check)).trimmed() +
                       QLatin1Char('\n'));
        return kRefused;
    }

    const ListOutcome listed = m_pipeline->listSelection(tickedEntries(), job("Listing files:"));
    m_progress.clear();
    if (WasInterrupted()) {
        Error(QStringLiteral("stopped; nothing was renamed"));
        return InterruptedExit();
    }
    if (!listed.skippedEntries.isEmpty()) {
        for (const QString& entry : listed.skippedEntries) {
            struct stat st;
            const bool exists = ::lstat(NativePath(entry).constData(), &st) == 0;
            Error(exists
                      ? QStringLiteral("'%1' is neither a file nor a folder").arg(ShownName(entry))
                      : QStringLiteral("'%1': no such file or folder").arg(ShownName(entry)));
        }
        Error(QStringLiteral("nothing was renamed"));
        return kRefused;
    }
    int exitCode = kOk;
    for (const QString& folder : listed.skippedFolders) {
        Error(QStringLiteral("cannot read folder '%1'; its files are left out")
                  .arg(ShownName(folder)));
        exitCode = kSomeFailed;
    }
    if (listed.fileCount == 0) {
        MessageDialog(messages(), Msg::NothingSelectedTitle, {Msg::NothingSelectedText});
        return kRefused;
    }
    // The digits field never holds fewer digits than the file count has.
    if (m_pipeline->mode().raisesDigits) {
        NumberOptions& number = m_req.as<NumberOptions>();
        number.width = std::max(number.width, listed.leastDigits);
    }
    if (m_req.saveDefaults && !saveDefaults())
        return kRefused;
    if (!m_req.savePreset.isEmpty() && !savePreset())
        return kRefused;

    Job& building = job("Building preview:");
    PreviewOutcome preview = m_pipeline->buildPreview(m_req.options, building, m_req.sort);
    // A dry run shows what the plan finds; a real run plans once, in the run.
    if (m_req.dryRun)
        m_pipeline->checkPlan(preview.rows);
    m_pipeline->setFiles({}); // the rows hold all that is needed from here on
    m_progress.clear();
    if (WasInterrupted()) {
        Error(QStringLiteral("stopped; nothing was renamed"));
        return InterruptedExit();
    }
    return m_req.dryRun ? dryRun(preview.rows, exitCode) : renameFiles(preview.rows, exitCode);
}

int Cli::dryRun(const std::vector<PreviewRow>& rows, int exitCode) {
    qint64 marked = 0;
    {
        OutputWriter out(STDOUT_FILENO);
        marked = WritePreview(out, rows, *m_req.mode, m_req.json);
        out.flush();
        if (!out.ok()) {
            Error(QStringLiteral("could not write the preview to standard output"));
            exitCode = kSomeFailed;
        }
    }
    if (!m_req.json && IsTerminal(STDERR_FILENO)) {
        QString note = QStringLiteral("\n%1 file(s), nothing renamed (dry run)").arg(rows.size());
        if (marked > 0)
            note += QStringLiteral("; %1 marked '!' would fail for lack of a value").arg(marked);
        const qint64 conflicting = std::count_if(rows.begin(), rows.end(), [](const PreviewRow& r) {
            return r.has(RowFlag::Duplicate) || r.has(RowFlag::Taken) ||
                   r.has(RowFlag::InvalidName) || r.has(RowFlag::BecomesHidden);
        });
        if (conflicting > 0)
            note += QStringLiteral("; %1 with a conflict shown in [ ]").arg(conflicting);
        PrintError(note + QLatin1Char('\n'));
    }
    return exitCode;
}

// The captions of the overwrite dialog's five buttons: from the language file
// where it has them, else the dialog's own German texts for German and
// English ones for every other language.
QStringList Cli::overwriteAnswers() const {
    QStringList answers = m_language->currentCode() == u"de"
                              ? QStringList{QStringLiteral("Datei überschreiben"),
                                            QStringLiteral("Alle Dateien überschreiben"),
                                            QStringLiteral("Datei nicht überschreiben"),
                                            QStringLiteral("Keine Dateien überschreiben"),
                                            QStringLiteral("Umbenennung abbrechen")}
                              : QStringList{QStringLiteral("Overwrite this file"),
                                            QStringLiteral("Overwrite all files"),
                                            QStringLiteral("Do not overwrite this file"),
                                            QStringLiteral("Do not overwrite any file"),
                                            QStringLiteral("Cancel renaming")};
    const LanguageFile file =
        LanguageFile::read(m_language->languageFilePath(m_language->currentCode()));
    for (int i = 0; i < answers.size(); ++i)
        if (auto text =
                file.value(QStringLiteral("AdvTaskDialogOverwrite_CustomButtons[%1]").arg(i)))
            answers[i] = PlainText(*text).simplified();
    return answers;
}

int Cli::renameFiles(std::vector<PreviewRow>& rows, int exitCode) {
    const bool interactive = IsTerminal(STDIN_FILENO);
    const MessageTable& m = messages();
    Job& running = job("Renaming:");
    TerminalAsker terminal(PlainText(m.text(Msg::OverwriteQuestionBefore)).trimmed(),
                           PlainText(m.text(Msg::OverwriteQuestionAfter)).trimmed(),
                           overwriteAnswers(), running.cancelFlag(), &m_progress);
    SkipAsker skip;
    OverwriteAsker& asker = interactive ? static_cast<OverwriteAsker&>(terminal) : skip;

    RunRequest request;
    request.overwrite = m_req.overwrite;
    request.writeProtocol = !m_req.noProtocol && store().programSettings().createProtocols;
    request.locale = QLocale(m_language->currentCode());
    // Only a file that is not part of the run (or the file itself, under its
    // own name) can bring up the question; the plan takes care of the rest.
    request.noOneToAsk = !interactive;
    const RunOutcome outcome = m_pipeline->run(rows, request, asker, running);
    const RunResult& result = outcome.result;
    const ProtocolOutcome& protocol = outcome.protocol;
    m_progress.clear();
    if (!result.refusedForQuestion.isEmpty()) {
        Error(QStringLiteral("'%1' already exists, and the question whether to overwrite it "
                             "needs a terminal.\nRun again with --overwrite all (replace files "
                             "that are not renamed here) or --overwrite none (skip). Nothing "
                             "was renamed.")
                  .arg(ShownName(result.refusedForQuestion)));
        return kRefused;
    }
    if (!result.journalError.isEmpty()) {
        Error(PlainText(m.text(Msg::JournalFailed)).trimmed() + QLatin1Char(' ') +
              result.journalError);
        return kSomeFailed;
    }

    const QString summary = PlainText(RunSummaryText(m, result)).simplified();
    {
        OutputWriter out(STDOUT_FILENO);
        WriteRunResult(out, RunReport{result, *m_req.mode, summary, protocol, m_req.quiet},
                       m_req.json);
        out.flush();
        if (!out.ok())
            Error(QStringLiteral("could not write the results to standard output; the "
                                 "protocol holds them"));
    }
    // The protocol is the record of the old names: a run without it did not go well.
    if (!protocol.error.isEmpty()) {
        Error(QStringLiteral("the protocol could not be written: %1").arg(protocol.error));
        exitCode = kSomeFailed;
    }

    if (WasInterrupted()) {
        Error(
            QStringLiteral("stopped by %1; the files listed above were renamed").arg(StopCause()));
        return InterruptedExit();
    }
    // The cancel answer stops the run on purpose: only failures make the status.
    if (result.failureCount > 0 || (result.stopped && !result.cancelledByAnswer))
        return kSomeFailed;
    return exitCode;
}

} // namespace

int RunCli(const QStringList& args) {
    return Cli(args).run();
}

} // namespace zarnex
