#pragma once

#include "app/jobs/job_runner.h"
#include "run/rename_run.h"

namespace zarnex {

// Lets a rename run on a worker put the overwrite question to the window:
// the runner emits questionAsked and the run waits for AnswerOverwrite().
// A cancel or the window's close while it waits answers "cancel the run".
class OverwriteBridge : public OverwriteAsker {
public:
    explicit OverwriteBridge(const JobContext& ctx)
        : m_ctx(ctx) {}
    OverwriteAnswer ask(const QString& question, const QString& target) override {
        const int answer = m_ctx.ask(question, target, int(OverwriteAnswer::CancelRun));
        if (answer < int(OverwriteAnswer::OverwriteThis) ||
            answer > int(OverwriteAnswer::CancelRun))
            return OverwriteAnswer::CancelRun;
        return OverwriteAnswer(answer);
    }

private:
    JobContext m_ctx;
};

// The user's answer to the question the runner's questionAsked showed.
inline void AnswerOverwrite(JobRunner& runner, OverwriteAnswer answer) {
    runner.answer(int(answer));
}

} // namespace zarnex
