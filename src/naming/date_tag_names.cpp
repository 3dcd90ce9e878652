#include "facts/facts_source.h"
#include "naming/builders.h"
#include "naming/camera_dates.h"
#include "naming/name_rules.h"

namespace zarnex {

namespace {

// The date of the chosen source as a timestamp; components the source cannot
// give stay 0. Capture and media dates come from the camera's clock and get
// its shift.
Timestamp DateOf(const QString& path, const DateOptions& options, FactsSource& facts) {
    switch (options.source) {
    case DateSource::Creation:
        return facts.creationTime(path);
    case DateSource::Change:
        return facts.changeTime(path);
    case DateSource::Capture:
        return Shifted(facts.captureTime(path).value_or(Timestamp{0, 0, 0, 0, 0, 0, 0}),
                       options.shift);
    case DateSource::Today:
        return facts.now();
    case DateSource::Media:
        return Shifted(MediaTime(path, options.mediaDate, facts), options.shift);
    }
    return Timestamp{0, 0, 0, 0, 0, 0, 0};
}

// All values where the template may name one beyond the common ones (a name
// anywhere in it, a fallback included, is enough to read them).
// Asked once per file of a job, answered once per template and thread.
TagFields TagFieldsFor(const QString& format) {
    thread_local QString lastFormat;
    thread_local TagFields lastFields = TagFields::All;
    if (!lastFormat.isNull() && format == lastFormat)
        return lastFields;
    lastFields = TagFields::Common;
    for (const char* name : {"ID3_ALBUMARTIST", "ID3_DISC", "ID3_COMPOSER", "ID3_TOTALTRACKS"}) {
        if (format.contains(QLatin1String(name), Qt::CaseInsensitive))
            lastFields = TagFields::All;
    }
    lastFormat = format;
    return lastFields;
}

} // namespace

std::optional<QString> BuildDateName(const QString& path, const DateOptions& options,
                                     FactsSource& facts, const QString* datesFrom) {
    const Timestamp t = DateOf(datesFrom ? *datesFrom : path, options, facts);
    if (t.year == 0 || t.month == 0 || t.day == 0 || t.isZeroDate())
        return std::nullopt;
    const DateFields f = FormatDateFields(t);
    const QString inserted =
        FillTemplate(options.format, DatePlaceholders(),
                     {f.year, f.yr, f.month, f.day, f.hour, f.minute, f.second});
    if (datesFrom)
        return ComposeNewName(CompanionNamePath(*datesFrom, path), options.filename, inserted);
    return ComposeNewName(path, options.filename, inserted);
}

std::optional<QString> BuildTagName(const QString& path, const TagOptions& options,
                                    FactsSource& facts) {
    const AudioTagsResult read =
        facts.audioTags(path, options.source, TagFieldsFor(options.format));
    if (read.failed)
        return std::nullopt;
    const AudioTags& t = read.tags;
    // Cleaned before the test: a text of characters no name may hold is no value.
    // In the order of TagPlaceholders().
    const QStringList values = {
        CleanFileValue(t.artist),      CleanFileValue(t.album),      CleanFileValue(t.track),
        CleanFileValue(t.title),       CleanFileValue(t.comment),    CleanFileValue(t.year),
        CleanFileValue(t.albumArtist), CleanFileValue(t.disc),       CleanFileValue(t.genre),
        CleanFileValue(t.composer),    CleanFileValue(t.totalTracks)};
    if (values[0].isEmpty() && values[1].isEmpty() && values[3].isEmpty())
        return std::nullopt;
    return ComposeNewName(path, options.filename,
                          FillTemplate(options.format, TagPlaceholders(), values));
}

} // namespace zarnex
