#include "facts/facts_source.h"
#include "naming/builders.h"
#include "naming/name_rules.h"

#include <QDate>
#include <QTime>

#include <array>

namespace zarnex {

namespace {

// The date of the chosen source as a timestamp; components the source cannot
// give stay 0.
Timestamp DateOf(const QString& path, DateSource source, FactsSource& facts) {
    Timestamp none{0, 0, 0, 0, 0, 0, 0};
    switch (source) {
    case DateSource::Creation:
        return facts.creationTime(path);
    case DateSource::Change:
        return facts.changeTime(path);
    case DateSource::Capture:
        return facts.captureTime(path).value_or(none);
    case DateSource::Today:
        return facts.now();
    case DateSource::Media: {
        // Taken in this order; the first text that is no whole number ends it.
        const DateFields f = facts.mediaDate(path);
        const std::array<std::pair<const QString*, int*>, 6> parts = {{
            {&f.year, &none.year},
            {&f.month, &none.month},
            {&f.day, &none.day},
            {&f.hour, &none.hour},
            {&f.minute, &none.minute},
            {&f.second, &none.second},
        }};
        for (const auto& [text, value] : parts) {
            bool ok = false;
            const int v = text->toInt(&ok);
            if (!ok)
                break;
            *value = v;
        }
        // A broken container may name month 13 or hour 25: that is no date.
        if (!QDate(none.year, none.month, none.day).isValid() ||
            !QTime(none.hour, none.minute, none.second).isValid())
            return Timestamp{0, 0, 0, 0, 0, 0, 0};
        return none;
    }
    }
    return none;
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
                                     FactsSource& facts) {
    const Timestamp t = DateOf(path, options.source, facts);
    if (t.year == 0 || t.month == 0 || t.day == 0 || t.isZeroDate())
        return std::nullopt;
    const DateFields f = FormatDateFields(t);
    const QString inserted =
        FillTemplate(options.format, DatePlaceholders(),
                     {f.year, f.yr, f.month, f.day, f.hour, f.minute, f.second});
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
