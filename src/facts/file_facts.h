#pragma once

#include "base/cancel.h"
#include "facts/facts_source.h"

namespace zarnex {

// The facts source of the program: every call reads the file anew through
// the readers of this folder. A cancel flag, when given, stops a running SHA-1.
class FileFacts : public FactsSource {
public:
    explicit FileFacts(const CancelFlag* cancel = nullptr)
        : m_cancel(cancel) {}

    Timestamp creationTime(const QString& path) override;
    Timestamp changeTime(const QString& path) override;
    std::optional<Timestamp> captureTime(const QString& path) override;
    DateFields mediaDate(const QString& path) override;
    Timestamp recordedTime(const QString& path) override;
    AudioTagsResult audioTags(const QString& path, TagSource source, TagFields fields) override;
    ImageFacts imageFacts(const QString& path, bool wantWidth, bool wantHeight) override;
    VideoFacts videoFacts(const QString& path) override;
    QString md5(const QString& path) override;
    QString sha1(const QString& path) override;
    FileVersion fileVersion(const QString& path) override;
    Timestamp now() override;

private:
    const CancelFlag* m_cancel;
};

} // namespace zarnex
