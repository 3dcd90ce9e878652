#include "app/jobs/overwrite_dialog.h"

#include "app/jobs/job_runner.h"
#include "i18n/message_table.h"

#include <array>

namespace zarnex {
namespace {

// The buttons from top to bottom.
constexpr std::array<OverwriteAnswer, 5> kButtons = {
    OverwriteAnswer::OverwriteThis, OverwriteAnswer::OverwriteAll, OverwriteAnswer::SkipThis,
    OverwriteAnswer::SkipAll, OverwriteAnswer::CancelRun};

int CodeOf(OverwriteAnswer answer) {
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (kButtons[i] == answer)
            return TaskDialog::kFirstCustom + int(i);
    return TaskDialog::kFirstCustom + int(kButtons.size()) - 1;
}

// A code no button gives (the dialog closed otherwise) stops the renaming.
OverwriteAnswer AnswerOf(int code) {
    const int position = code - TaskDialog::kFirstCustom;
    if (position < 0 || position >= int(kButtons.size()))
        return OverwriteAnswer::CancelRun;
    return kButtons[size_t(position)];
}

} // namespace

OverwriteDialog::OverwriteDialog(QWidget* parent)
    : TaskDialog(QStringLiteral("AdvTaskDialogOverwrite"), Icon::Information, Buttons::Custom,
                 parent) {
    setTitle(QStringLiteral("Datei existiert bereits"));
    setCustomButtons(
        {QStringLiteral("Datei überschreiben"), QStringLiteral("Alle Dateien überschreiben"),
         QStringLiteral("Datei nicht überschreiben"), QStringLiteral("Keine Dateien überschreiben"),
         QStringLiteral("Umbenennung abbrechen")});
    // Neither Enter nor Escape may replace a file: Enter keeps this file,
    // Escape and closing the dialog stop the renaming.
    setDefaultAnswer(CodeOf(OverwriteAnswer::SkipThis));
    setEscapeAnswer(CodeOf(OverwriteAnswer::CancelRun));
}

void OverwriteDialog::ask(const MessageTable& messages, const QString& target) {
    setContent(OverwriteQuestionText(messages, target));
    adjustSize();
    open();
}

void OverwriteDialog::withdraw() {
    if (isVisible())
        QDialog::done(QDialog::Rejected); // nobody waits for an answer any more
}

QPushButton* OverwriteDialog::button(OverwriteAnswer answer) const {
    return TaskDialog::button(CodeOf(answer));
}

void OverwriteDialog::done(int code) {
    QDialog::done(code);
    emit answered(AnswerOf(code));
}

QString OverwriteQuestionText(const MessageTable& messages, const QString& target) {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return messages.text(Msg::OverwriteQuestionBefore) + crlf2 + target + crlf2 +
           messages.text(Msg::OverwriteQuestionAfter);
}

void ConnectOverwriteDialog(JobRunner& runner, OverwriteDialog& dialog,
                            const MessageTable& messages) {
    QObject::connect(&runner, &JobRunner::overwriteAsked, &dialog,
                     [&dialog, &messages](const QString& target) { dialog.ask(messages, target); });
    // The dialog serves every wizard; only the runner whose question is open takes the answer.
    QObject::connect(&dialog, &OverwriteDialog::answered, &runner, &JobRunner::answerOverwrite);
    QObject::connect(&runner, &JobRunner::questionWithdrawn, &dialog, &OverwriteDialog::withdraw);
}

} // namespace zarnex
