#pragma once

#include "facts/facts_source.h"
#include "facts/file_times.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace zarnex::test {

// A FactsSource that answers from values set per path and counts every read
// per family, so a test can check that a builder asks only for what its
// template needs. A path without values answers like a plain file without
// any metadata.
class FakeFacts : public FactsSource {
public:
    enum Family { Creation, Change, Capture, Media, Audio, Image, Video, Md5, Sha1, Version, Now };
    static constexpr int kFamilies = Now + 1;

    struct Values {
        Timestamp creation;
        Timestamp change;
        std::optional<Timestamp> capture = Timestamp::zero();
        DateFields media = DateFields::zeros();
        Timestamp recorded = Timestamp::zero();
        AudioTagsResult audio;
        ImageFacts image;
        VideoFacts video;
        QString md5, sha1;
        FileVersion version;
    };

    // The values of one path, created on first use; change them in place.
    Values& set(const QString& path) { return m_values[path]; }

    // The clock that now() answers.
    Timestamp clock = {2020, 2, 29, 23, 59, 58, 0};

    // Reads of a family, over all paths or for one path.
    int reads(Family f) const { return m_total[f]; }
    int reads(Family f, const QString& path) const {
        const auto it = m_perPath.find(path);
        return it == m_perPath.end() ? 0 : (*it)[f];
    }
    int totalReads() const {
        int n = 0;
        for (int r : m_total)
            n += r;
        return n;
    }
    void resetCounts() {
        m_total.fill(0);
        m_perPath.clear();
    }

    Timestamp creationTime(const QString& p) override { return get(Creation, p).creation; }
    Timestamp changeTime(const QString& p) override { return get(Change, p).change; }
    std::optional<Timestamp> captureTime(const QString& p) override {
        return get(Capture, p).capture;
    }
    DateFields mediaDate(const QString& p) override { return get(Media, p).media; }
    // Read along with the media date, as one opening of the file gives both: not counted.
    Timestamp recordedTime(const QString& p) override {
        const auto it = m_values.constFind(p);
        return it == m_values.constEnd() ? Timestamp::zero() : it->recorded;
    }
    AudioTagsResult audioTags(const QString& p, TagSource source, TagFields) override {
        lastTagSource = source;
        return get(Audio, p).audio;
    }
    ImageFacts imageFacts(const QString& p, bool wantWidth, bool wantHeight) override {
        lastWantWidth = wantWidth;
        lastWantHeight = wantHeight;
        return get(Image, p).image;
    }
    VideoFacts videoFacts(const QString& p) override { return get(Video, p).video; }
    QString md5(const QString& p) override { return get(Md5, p).md5; }
    QString sha1(const QString& p) override { return get(Sha1, p).sha1; }
    FileVersion fileVersion(const QString& p) override { return get(Version, p).version; }
    Timestamp now() override {
        ++m_total[Now];
        return clock;
    }

    // The source asked for by the last audioTags call.
    TagSource lastTagSource = TagSource::All;
    // The size wishes of the last imageFacts call.
    bool lastWantWidth = false;
    bool lastWantHeight = false;

private:
    const Values& get(Family f, const QString& path) {
        ++m_total[f];
        ++m_perPath[path][f];
        const auto it = m_values.constFind(path);
        return it == m_values.constEnd() ? m_empty : *it;
    }

    QHash<QString, Values> m_values;
    Values m_empty;
    std::array<int, kFamilies> m_total{};
    QHash<QString, std::array<int, kFamilies>> m_perPath;
};

// FakeFacts whose creation and change times are the real ones from disk.
class DiskTimesFacts : public FakeFacts {
public:
    Timestamp creationTime(const QString& p) override {
        FakeFacts::creationTime(p);
        return ReadCreationTime(p);
    }
    Timestamp changeTime(const QString& p) override {
        FakeFacts::changeTime(p);
        return ReadChangeTime(p);
    }
};

} // namespace zarnex::test
