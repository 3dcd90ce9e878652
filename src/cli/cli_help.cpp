/*
 * Assembles the command line's help texts from fixed text blocks and from the built-in defaults of
 * each mode's options. HelpText picks the reports text, the general overview or the help of one
 * mode. For a mode it joins the mode's intro, the camera-date and companion blocks where the mode
 * has them, a file-name block generated from the mode's option table, the common options, the
 * examples and the exit status. The generated parts read the option rows through ChoiceWords, so
 * their words and the marked defaults follow the table. UsageHint gives the one-line pointer
 * printed after a usage error.
 */
#include "cli/cli_help.h"

#include "run/mode.h"

#include "cli/cli_args.h"
#include "settings/option_schema.h"

namespace zarnex {

namespace {

// Opens the general help; it ends with an empty line, so the common options that HelpText appends
// next start after a blank line.
const char* const kOverview = R"(zarnex-cli - rename many files at once

Usage:
  zarnex-cli <mode> [options] PATH...
  zarnex-cli reports [--delete-all]
  zarnex-cli undo [--list] [RUN]
  zarnex-cli finish RUN
  zarnex-cli help <mode>|undo

Modes:
  number       give every file a running number
  date         put a date of each file into its name
  tag          name music files after their tags
  individual   build names from a template with placeholders, then
               replace text, change letter case and remove characters

A PATH is a file or a folder; a folder stands for every file below it.
Files never leave their folder, and no file is replaced unless you agree.
Try --dry-run first to see every old and new name. Every run can be taken
back with 'zarnex-cli undo', also after a crash ('zarnex-cli help undo').

)";

// Shared by the general help and every mode's help; in a mode's help HelpText places it after the
// mode-specific blocks and before the examples.
const char* const kCommonOptions = R"(Common options:
  -n, --dry-run          show the new names, rename nothing
      --overwrite WHEN   when a new name is taken: ask (default; without a
                         terminal it refuses to start), all (replace the
                         other file), none (skip)
  -q, --quiet            print only failed files and the summary
      --json             print the rows as JSON: each name as text (a byte
                         that is not UTF-8 as \xE9) and as its exact bytes
                         in base64 (folderBytes, oldNameBytes, newNameBytes)
      --no-protocol      keep no protocol of this run
      --defaults         start from the stored defaults of the mode instead
                         of the built-in ones
      --save-defaults    store the options as the mode's defaults
      --preset NAME      start from the options of a preset saved in the
                         window or with --save-preset; values this version
                         does not know are left out, with a warning
      --save-preset NAME store the options as a preset of the mode
                         (~/.config/Brisko/Zarnex/presets/MODE/NAME.ini)
      --lang CODE        language of the messages (en, de, ...)
  -h, --help             show this help
  -V, --version          show the version
)";

// Closes both the general help and the mode help; its leading newline puts a blank line between it
// and the examples before it.
const char* const kExitStatus = R"(
A file whose new name is its name already is left as it is (unchanged): no
question, no failure.

Exit status: 0 no file failed (every file renamed or unchanged, or the run
cancelled at the overwrite question), 1 some files failed, 2 usage error or refused
input, 130 stopped by Ctrl-C (143 by SIGTERM, 129 by SIGHUP; the files done
so far are kept and recorded in the protocol).
)";

// A list joined by ", ", broken into lines of at most width columns that
// continue at the column indent (where the list starts).
QString Wrapped(const QStringList& items, int indent, int width) {
    // The first item is written with no leading indent, because the caller has already placed the
    // text at column indent; each later item costs a space plus its length. Example with indent
    // 25, width 30 and items a, bb, ccc: 'a,' ends at column 27; 'bb,' would end at 31, so a
    // newline and 25 spaces go first and it ends at 28; 'ccc' would end at 32 and breaks again.
    QString text;
    int column = indent;
    for (int i = 0; i < items.size(); ++i) {
        // Every item but the last carries its comma, so the comma counts in the width check.
        const QString item = items[i] + (i + 1 < items.size() ? QStringLiteral(",") : QString());
        // Items are never split: an item longer than width minus indent stands alone on a line
        // that runs past width.
        if (i > 0 && column + 1 + item.size() > width) {
            text += QLatin1Char('\n') + QString(indent, u' ');
            column = indent;
        } else if (i > 0) {
            text += u' ';
            ++column;
        }
        text += item;
        column += item.size();
    }
    return text;
}

// The words of a choice on the command line, the default one marked.
template <typename Options>
QStringList ChoiceWords(const char* member, const Options& defaults, const QString& mark) {
    // The row is dereferenced directly, so member must name a row of the Options table, and that
    // row's value must hold the int alternative for std::get to succeed.
    const OptionRow<Options>* row = FindOptionRow<Options>(QLatin1String(member));
    const int current = std::get<int>(row->get(defaults));
    QStringList words;
    // Gives one word per value from min to max inclusive, so a word's position in the list is
    // value minus min; the word whose value equals the one held in defaults gets mark appended.
    for (int value = row->min; value <= row->max; ++value)
        words << FlagWordOf(row->flag, value) + (value == current ? mark : QString());
    return words;
}

// The file-name block with the defaults of the mode's built-in options.
template <typename Options> QString FilenameBlock(const Options& options, const QString& inserted) {
    // d holds the mode's built-in file-name defaults; they decide which word is marked '(default)'
    // and which variant of the separator and clamp lines is printed.
    const FilenameOptions& d = options.filename;
    const auto mark = [](bool isDefault) {
        return isDefault ? QStringLiteral(" (default)") : QString();
    };
    // The first five choice words fill %1 to %5, so the choice row must span at least five values;
    // the default among them carries ' (default)'.
    const QStringList choices = ChoiceWords("choice", options, mark(true));
    // The conversion list is printed unmarked, so a default-constructed Options is enough to read
    // the row. It is wrapped at indent 25, the column where the %6 slot starts after '--convert
    // HOW', and at width 76.
    const QStringList conversions = ChoiceWords("conversion", Options{}, QString());
    // Finds the default clamp pair by indexing the word list with the value itself, which matches
    // the list only while the clamps row starts at 0.
    const QString clamp = ChoiceWords("clamps", options, QString()).at(int(d.clamps));
    QString text =
        QStringLiteral(
            "File name (what happens to the present name):\n"
            "      --filename WHAT    %1, %2,\n"
            "                         %3, %4 or %5; the options below choose it for you\n"
            "      --new-name TEXT    use TEXT as the name                 (new)\n"
            "      --replace-old OLD --replace-new NEW\n"
            "                         replace every OLD, in any letter case, by NEW\n"
            "                                                              (replace)\n"
            "      --regex            OLD is a regular expression (Perl syntax); NEW\n"
            "                         may name its groups as \\1..\\9 or $1..$99;\n"
            "                         (?-i) in OLD matches letter case exactly\n"
            "      --add-front TEXT --add-end TEXT\n"
            "                         put text around the name             (add)\n"
            "      --convert HOW      %6\n"
            "                         (convert; transliterate spells out umlauts\n"
            "                         and accents: Müller Café -> Mueller Cafe)\n"
            "      --unique           a second and later file given the same name in\n"
            "                         its folder gets 'name (2).ext', 'name (3).ext', ...\n\n")
            .arg(choices[0], choices[1], choices[2], choices[3], choices[4],
                 Wrapped(conversions, 25, 76));
    // inserted names what the mode adds to the name, such as number, date or tags; the placement
    // lines below repeat it.
    text += QStringLiteral("Placement of the %1:\n").arg(inserted);
    // Exactly one of back and front gets ' (default)': the one that d.position holds.
    text += QStringLiteral("      --position WHERE   back%1 or front%2\n")
                .arg(mark(d.position == Position::Back), mark(d.position == Position::Front));
    // When a separator is on by default, its character is shown as the default; otherwise
    // --no-separator is the marked line.
    text +=
        d.useSeparator
            ? QStringLiteral("      --separator CHAR   put CHAR between name and %1 (default %2)\n"
                             "      --no-separator     no separator\n")
                  .arg(inserted, d.separator)
            : QStringLiteral("      --separator CHAR   put CHAR between name and %1\n"
                             "      --no-separator     no separator (default)\n")
                  .arg(inserted);
    // Clamps follow the same pattern: when clamps are on by default, their pair comes first and is
    // marked as the default; otherwise --no-clamps is marked.
    text += d.useClamps
                ? QStringLiteral(
                      "      --clamps PAIR      '%1' (default), '()', '[]' or '{}' around the %2\n"
                      "      --no-clamps        no clamps\n")
                      .arg(clamp, inserted)
                : QStringLiteral("      --clamps PAIR      '()', '[]' or '{}' around the %1\n"
                                 "      --no-clamps        no clamps (default)\n")
                      .arg(inserted);
    return text;
}

// Ends with a blank line because number has no camera-date block, so the generated file-name block
// follows this text directly.
const char* const kNumber = R"(zarnex-cli number - give every file a running number

Usage: zarnex-cli number [options] PATH...

The files are numbered in the chosen order; with the defaults
'photo.jpg' becomes 'photo_(1).jpg', or 'photo_(01).jpg' among ten or more.

Numbering:
      --pad WIDTH        fill with zeros: auto (default: as many digits as
                         the file count has), off, or a width from 1 to 99
                         (raised to the digits of the file count)
      --start N          first number (default 1)
      --no-start         start at 1 whatever the stored start number is
      --sort ORDER       name (default), name-desc, created, created-desc,
                         changed, changed-desc, captured, captured-desc
                         (captured: EXIF capture date, else the media
                         date of a video, else the change time)
      --no-natural-order compare names character by character ('IMG_10'
                         before 'IMG_2'); by default the name orders take
                         digit runs by their value ('IMG_2' before 'IMG_10')
      --per-folder       count anew in each folder, digits counted from
                         the folder's own files
      --companions       files of one folder with the same name before the
                         extension (IMG_0001.CR3, IMG_0001.JPG,
                         IMG_0001.xmp) are one shot: listed together, one
                         number, each keeps its extension

)";

// The clock shift and the video date, shared by Dating and Individual; each
// mode names the dates they act on in its heading.
const char* const kCameraDateFlags = R"(      --shift-days N --shift-hours N --shift-minutes N
                         put the camera's clock right: added to the date
                         before the name is built; each may be negative
                         (days -3650 to 3650, hours -23 to 23, minutes
                         -59 to 59)
      --media-date WHICH recorded (default: the QuickTime creation date a
                         phone writes, else the encoded date) or encoded
)";

// Starts with a newline so that a blank line separates it from the common options, which end with
// a single newline; the other examples blocks do the same.
const char* const kNumberExamples = R"(
Examples:
  zarnex-cli number --dry-run ~/Pictures/Holiday
  zarnex-cli number --new-name Holiday --position front --clamps '[]' DIR
      -> [01]_Holiday.jpg, [02]_Holiday.jpg, ...
  zarnex-cli number --sort created --pad 4 --start 100 --no-clamps DIR
      -> scan_0100.png, scan_0101.png, ...
  zarnex-cli number --regex --replace-old '^DSC_?(\d+)$' --replace-new 'Trip-$1' DIR
      -> DSC_0042.jpg becomes Trip-0042_(1).jpg
  zarnex-cli number --sort captured --per-folder --new-name Trip ~/Pictures/2024
      -> each folder: Trip_(1).heic, Trip_(2).jpg, ... by when they were taken
  zarnex-cli number --sort captured --companions --new-name Trip DIR
      -> Trip_(1).CR3, Trip_(1).JPG, Trip_(1).xmp, Trip_(2).HEIC, ...
)";

// Followed by its camera-date heading and the shared clock-shift flags, because date is one of the
// two modes with a cameraDates entry.
const char* const kDate = R"(zarnex-cli date - put a date of each file into its name

Usage: zarnex-cli date [options] PATH...

With the defaults 'photo.jpg' created on 31 December 2015 at 12:00 becomes
'photo_(2015-12-31 12-00).jpg'. A file without the chosen date is not
renamed and is marked '!' in the preview.

Date:
      --date-source FROM created (default), changed, captured (EXIF),
                         today, media (encoded date of a video)
      --template TEXT    default '<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>';
                         placeholders <YEAR> <YR> <MONTH> <DAY> <HOUR>
                         <MINUTE> <SECOND>, in any letter case

)";

// Appended right after the shared camera-date flags; its leading newline gives the blank line
// between them, and its trailing blank line separates it from the file-name block.
const char* const kDateCompanions = R"(
Companion files:
      --companions       files of one folder with the same name before the
                         extension (IMG_0001.CR3, IMG_0001.JPG,
                         IMG_0001.xmp) are one shot: listed together, one
                         name with the date of the file that has one, each
                         keeps its extension

)";

const char* const kDateExamples = R"(
Examples:
  zarnex-cli date --dry-run --date-source captured ~/Pictures/*.jpg
  zarnex-cli date --filename new --template '<YEAR><MONTH><DAY>_<HOUR><MINUTE>' \
      --no-clamps --no-separator DIR
      -> 20151231_1200.jpg
  zarnex-cli date --date-source captured --shift-hours -1 --shift-minutes -5 DIR
      -> a camera one hour and five minutes fast: IMG_0001_(2024-06-01 09-55).JPG
  zarnex-cli date --date-source captured --companions DIR
      -> IMG_0001_(2024-06-01 10-00).CR3, IMG_0001_(2024-06-01 10-00).JPG,
         IMG_0001_(2024-06-01 10-00).xmp (the RAW's date for all three)
)";

// Like number, tag has no camera-date block, so the file-name block follows this text; tag's
// built-in defaults decide what that block marks as default.
const char* const kTag = R"(zarnex-cli tag - name music files after their tags

Usage: zarnex-cli tag [options] PATH...

With the defaults the name is replaced by the filled template: a file
tagged 'Band', 'Live', track 1, 'Intro' becomes 'Band - Live - 01 - Intro.mp3'.
A file without artist, album and title is not renamed and is marked '!'.
Here the file name starts as 'new' (empty), without separator and clamps.

Tags:
      --template TEXT    default '<ID3_ARTIST> - <ID3_ALBUM> - <ID3_TRACK> -
                         <ID3_TITLE>'; placeholders <ID3_ARTIST> <ID3_ALBUM>
                         <ID3_TRACK> <ID3_TITLE> <ID3_COMMENT> <ID3_YEAR>
                         <ID3_ALBUMARTIST> <ID3_DISC> <ID3_GENRE>
                         <ID3_COMPOSER> <ID3_TOTALTRACKS>; a fallback such as
                         <ID3_ALBUMARTIST|ID3_ARTIST> gives the first value
                         that is not empty
      --tag-source FROM  all (default): every tag of MP3 (ID3v2, APE, ID3v1),
                         FLAC, Ogg Vorbis, Opus, MP4/M4A, WMA, WAV and more,
                         the fullest first and the others filling its gaps;
                         id3v1: only the ID3v1 tag at the end of an MP3 file,
                         as earlier versions read it

)";

const char* const kTagExamples = R"(
Examples:
  zarnex-cli tag --dry-run ~/Music/Album
  zarnex-cli tag --template '<ID3_TRACK> <ID3_TITLE>' ~/Music/Album
      -> 01 Intro.mp3
  zarnex-cli tag --template '<ID3_ALBUMARTIST|ID3_ARTIST> - <ID3_DISC|ID3_YEAR>-<ID3_TRACK>' DIR
      -> Various - 2-03.flac
)";

// The only mode help without a file-name block: HelpText skips that block for IndividualOptions,
// so the common options follow the camera-date and companion blocks.
const char* const kIndividual = R"(zarnex-cli individual - build names from a template

Usage: zarnex-cli individual [options] PATH...

Four steps run in this order, each on the result of the one before; the
template replaces the name without its extension.

New name (on by default):
      --template TEXT    the new name, default '<FILENAME>' (unchanged)
      --no-new           leave this step out
      --date-base FROM   created, changed, captured, today or media: the date
                         family the window's date tiles insert; kept with
                         --save-defaults, no effect on the names

Replace (on with any of its options, or --replace):
      --replace-old OLD --replace-new NEW
                         replace OLD (in any letter case) by NEW, which
                         may hold placeholders
      --replace-count N  all (default) or only the N-th occurrence, 1 to 9
      --regex            OLD is a regular expression (Perl syntax); NEW may
                         name its groups as \1..\9 or $1..$99
      --replace-case-sensitive   match letter case exactly
      --replace-extension        also replace in the extension
      --no-replace       leave this step out

Convert (on with --convert):
      --convert RULE     upper, lower, start-upper, start-lower,
                         first-upper, first-lower, invert, utf8: a name
                         in an old encoding (bytes that are not UTF-8, read
                         as Windows-1252) written as UTF-8 (no other option
                         ever changes a name's bytes), or transliterate
                         (umlauts and accents spelled out: ä -> ae, é -> e)
      --convert-apply ON name (default), extension, both
      --no-convert       leave this step out

Remove (on with any of its options, or --remove):
      --remove-chars TEXT        remove each of these characters
      --remove-case-sensitive    match letter case exactly
      --remove-extension         also remove them from the extension
      --remove-from N    cut the name from character N on
      --remove-to N      cut the name before character N
      --no-remove        leave this step out

All steps:
      --no-natural-order <FILENUMBER> counts the files of a folder by their
                         names character by character; by default digit
                         runs count by value (IMG_2 before IMG_10)
      --unique           a second and later file given the same name in its
                         folder gets 'name (2).ext', 'name (3).ext', ...
The switches have --no- forms (--no-replace-extension, ...) to undo a
stored default.

Placeholders (any letter case):
  <FILENAME> <FILEEXT> <FILENUMBER> <FOLDERNAME> <MD5> <SHA1>
  <VERSION_MAJOR> <VERSION_MINOR>
  <ID3_ARTIST> <ID3_ALBUM> <ID3_TRACK> <ID3_TITLE> <ID3_COMMENT> <ID3_YEAR>
  <ID3_ALBUMARTIST> <ID3_DISC> <ID3_GENRE> <ID3_COMPOSER> <ID3_TOTALTRACKS>
  (from every tag of the file)
  <IMG_WIDTH> <IMG_HEIGHT> <IMG_AUTHOR>
  <VIDEO_WIDTH> <VIDEO_HEIGHT> <VIDEO_DURATION>
  <FAMILY_PART> dates: FAMILY is CREATION, CHANGE, IMG (EXIF capture),
  CURRENT or MEDIA; PART is YEAR, YR, MONTH, DAY, HOUR, MINUTE or SECOND,
  e.g. <CREATION_YEAR> or <IMG_MONTH>
  <NAME|NAME...> a fallback: the first value that is not empty, e.g.
  <ID3_ALBUMARTIST|ID3_ARTIST> or <IMG_YEAR|CREATION_YEAR>

)";

// Appended after the individual mode's camera-date flags, in the same way as the date mode's
// companion block.
const char* const kIndividualCompanions = R"(
Companion files:
      --companions       files of one folder with the same name before the
                         extension (IMG_0001.CR3, IMG_0001.JPG,
                         IMG_0001.xmp) are one shot: listed together, one
                         name from the facts of the file with a capture
                         or media date, each keeps its extension

)";

const char* const kIndividualExamples = R"(
Examples:
  zarnex-cli individual --dry-run --template '<FOLDERNAME>_<FILENUMBER>' ~/Scans
      -> Scans_01.pdf, Scans_02.pdf, ...
  zarnex-cli individual --template '<IMG_YEAR>-<IMG_MONTH>-<IMG_DAY> <FILENAME>' DIR
  zarnex-cli individual --template '<MEDIA_YEAR><MEDIA_MONTH><MEDIA_DAY> <FILENAME>' \
      --shift-days 1 ~/Videos
  zarnex-cli individual --replace-old ' ' --replace-new _ --convert lower DIR
      -> 'My Photo.JPG' becomes my_photo.JPG
  zarnex-cli individual --no-new --remove-from 9 DIR
      -> keeps the first eight characters of every name
  zarnex-cli individual --no-new --regex --replace-old '(\d{4})-(\d\d)-(\d\d)' \
      --replace-new '$3.$2.$1' DIR
      -> 'Trip 2024-12-31.jpg' becomes 'Trip 31.12.2024.jpg'
  zarnex-cli individual --template '<FOLDERNAME>_<FILENUMBER>' --save-preset scans DIR
  zarnex-cli individual --preset scans --dry-run ~/Scans/2025
  zarnex-cli individual --template '<FOLDERNAME>' --unique --convert transliterate DIR
      -> the pictures of the folder Köln become Koeln.jpg, Koeln (2).jpg, ...
  zarnex-cli individual --template '<IMG_YEAR><IMG_MONTH><IMG_DAY>_<FILENAME>' \
      --companions DIR
      -> 20240601_IMG_0001.CR3, 20240601_IMG_0001.JPG, 20240601_IMG_0001.xmp
)";

// Returned on its own for the reports command, without the common options or the exit status.
const char* const kReports = R"(zarnex-cli reports - list or delete the stored protocols

Usage: zarnex-cli reports [--json]
       zarnex-cli reports --delete-all

Every run that renames files leaves an HTML protocol in the data folder
(unless protocols are switched off in the settings or --no-protocol is
given). This lists them, newest first, with their first line.

Options:
      --delete-all       delete every protocol file
      --json             print the list as JSON
)";

} // namespace

QString HelpText(std::optional<RenameMode> mode, bool reports) {
    // reports takes precedence over mode: when both are given, only the reports text is returned.
    if (reports)
        return QString::fromUtf8(kReports);
    // No mode: the overview, the common options, examples that cover every command, and the exit
    // status.
    if (!mode)
        return QString::fromUtf8(kOverview) + QString::fromUtf8(kCommonOptions) +
               QStringLiteral(
                   "\nExamples:\n"
                   "  zarnex-cli number --dry-run ~/Pictures/Holiday\n"
                   "  zarnex-cli date --date-source captured ~/Pictures/*.jpg\n"
                   "  zarnex-cli tag --overwrite none ~/Music/Album\n"
                   "  zarnex-cli individual --template '<FOLDERNAME>_<FILENUMBER>' ~/Scans\n"
                   "  zarnex-cli reports\n\n"
                   "See 'zarnex-cli help <mode>' for the options of a mode.\n") +
               QString::fromUtf8(kExitStatus);
    // The help of each mode, in the order of the modes; a mode without the
    // file-name block names nothing that is inserted.
    struct ModeHelp {
        // intro opens the mode's help, examples follow the common options, and inserted is the
        // word FilenameBlock puts into its placement heading and lines.
        const char* intro;
        const char* examples;
        const char* inserted;
        const char* cameraDates = nullptr; // the heading of the camera date flags
        // Read only when cameraDates is set, so the two are given together.
        const char* companions = nullptr;
    };
    // Indexed by int(*mode), so the entries must stay in the order of the RenameMode values.
    // inserted is null only for individual, whose options never reach FilenameBlock, so fromLatin1
    // is never given a null pointer.
    static const ModeHelp kModes[kRenameModeCount] = {
        {kNumber, kNumberExamples, "number"},
        {kDate, kDateExamples, "date", "Camera dates (capture and media dates only):\n",
         kDateCompanions},
        {kTag, kTagExamples, "tags"},
        {kIndividual, kIndividualExamples, nullptr,
         "Camera dates (the IMG_ and MEDIA_ dates only):\n", kIndividualCompanions},
    };
    const ModeHelp& help = kModes[int(*mode)];
    QString text = QString::fromUtf8(help.intro);
    // Number and tag have no cameraDates entry and skip both blocks; number describes --companions
    // in its own intro.
    if (help.cameraDates)
        text += QString::fromUtf8(help.cameraDates) + QString::fromUtf8(kCameraDateFlags) +
                QString::fromUtf8(help.companions);
    // The help shows the built-in defaults, not stored ones, because it reads builtInDefaults()
    // and never the settings.
    const ModeOptions defaults = Describe(*mode).builtInDefaults();
    // std::visit hands the lambda the concrete option set held in ModeOptions, so FilenameBlock
    // and ChoiceWords are instantiated for that set's table.
    std::visit(
        [&](const auto& options) {
            using Options = std::decay_t<decltype(options)>;
            // Decided at compile time: the individual options have no file-name block, so nothing
            // is added for them.
            if constexpr (!std::is_same_v<Options, IndividualOptions>)
                text +=
                    FilenameBlock(options, QString::fromLatin1(help.inserted)) + QLatin1Char('\n');
        },
        defaults);
    // Final order: the mode blocks, the common options, the mode's examples, then the exit status.
    return text + QString::fromUtf8(kCommonOptions) + QString::fromUtf8(help.examples) +
           QString::fromUtf8(kExitStatus);
}

// With a mode, the hint points at that mode's help by its command-line word from ModeWord; without
// one, it points at the general help.
QString UsageHint(std::optional<RenameMode> mode) {
    return mode ? QStringLiteral("Try 'zarnex-cli help %1' for its options.\n").arg(ModeWord(*mode))
                : QStringLiteral("Try 'zarnex-cli --help' for more information.\n");
}

} // namespace zarnex
