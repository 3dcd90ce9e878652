#pragma once

#include "app/jobs/job_runner.h"
#include "run/rename_run.h"

namespace zarnex {

// Lets a rename run on a worker put the overwrite question to the window:
// the runner emits questionAsked and the run waits for JobRunner::answer().
// A cancel or the window's close while it waits answers "cancel the run".
class OverwriteBridge : public OverwriteAsker {
public:
    explicit OverwriteBridge(const JobContext& ctx)
        : m_ctx(ctx) {}
    int ask(const QString& question, const QString& target) override {
        return m_ctx.ask(question, target, CancelRun);
    }

private:
    JobContext m_ctx;
};

} // namespace zarnex
