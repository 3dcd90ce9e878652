#pragma once

#include "facts/fact_types.h"
#include "facts/timestamp.h"

#include <QString>
#include <QtGlobal>

namespace zarnex {

// What the shared file-name block does to the original name.
enum class FilenameChoice { Original = 0, New = 1, Replace = 2, Add = 3, Convert = 4 };

// The eight items of the conversion list, in list order.
enum class NameConversion {
    NameUpper = 0,
    ExtensionUpper = 1,
    NameAndExtensionUpper = 2,
    NameLower = 3,
    ExtensionLower = 4,
    NameAndExtensionLower = 5,
    NameStartUpper = 6,
    NameFirstUpper = 7,
    NameTransliterate = 8, // umlauts and accents spelled out in plain Latin
};

// The seven case rules; the numbers are the stored conversion option values.
// Individual's convert list has one more item: a name in a legacy encoding
// written as UTF-8 (the only way a name's encoding ever changes).
enum class CaseRule {
    AllUpper = 0,
    AllLower = 1,
    StartUpper = 2,
    StartLower = 3,
    FirstUpper = 4,
    FirstLower = 5,
    Invert = 6,
    Utf8FromLegacy = 7,
    Transliterate = 8, // not a case rule: umlauts and accents spelled out in plain Latin
};

enum class Position { Back = 0, Front = 1 };

enum class Clamps { Round = 0, Square = 1, Curly = 2 };

// Where the Individual convert step applies.
enum class ConvertTarget { Name = 0, Extension = 1, NameAndExtension = 2 };

// The block shared by Numbering, Dating and Tagging, with the placement of the
// inserted text. Defaults are those of Numbering and Dating.
struct FilenameOptions {
    FilenameChoice choice = FilenameChoice::Original;
    NameConversion conversion = NameConversion::NameUpper;
    QString newName;
    QString replaceOld;
    QString replaceNew;
    // Power tools of the block.
    bool replaceRegex = false; // replaceOld is a regular expression
    bool makeUnique = false;   // second and later equal new names get " (2)", " (3)", ...
    QString addFront;
    QString addEnd;
    Position position = Position::Back;
    bool useSeparator = true;
    QString separator = QStringLiteral("_");
    bool useClamps = true;
    Clamps clamps = Clamps::Round;

    // The stored code: 0..3 for the first four choices, 4 + conversion for Convert.
    int storedCode() const {
        return choice == FilenameChoice::Convert ? 4 + int(conversion) : int(choice);
    }
    // A code outside 0..kLastStoredCode changes nothing; 0..3 leave the conversion as it is.
    static constexpr int kLastStoredCode = 4 + int(NameConversion::NameTransliterate);
    void setStoredCode(int code) {
        if (code < 0 || code > kLastStoredCode)
            return;
        if (code >= 4) {
            choice = FilenameChoice::Convert;
            conversion = NameConversion(code - 4);
        } else {
            choice = FilenameChoice(code);
        }
    }
};

// How far a camera's clock was off: added to capture and media dates before
// names are built and files ordered. Each part may be negative.
struct ClockShift {
    int days = 0;    // -3650..3650
    int hours = 0;   // -23..23
    int minutes = 0; // -59..59

    qint64 msecs() const { return ((qint64(days) * 24 + hours) * 60 + minutes) * 60'000; }
    bool isZero() const { return days == 0 && hours == 0 && minutes == 0; }
};

// Which date of a video is its media date: the QuickTime creation date that
// phones write, where the file has one, or always the encoded date.
enum class MediaDateChoice { Recorded = 0, Encoded = 1 };

struct NumberOptions {
    FilenameOptions filename;
    bool useNulls = true;
    bool customWidth = false; // false: automatic width from the file count
    int width = 3;            // custom width, 1..99
    bool setStart = true;
    qint64 startNumber = 1; // at most nine digits
    // Power tools: the name orders compare digit runs by their value.
    bool naturalOrder = true;

    // Numbering per folder: each folder counts from the start number, its
    // digits counted from its own files.
    bool perFolder = false;
    // Companion files: files of one folder with the same name before the
    // extension (IMG_0001.CR3, IMG_0001.JPG, IMG_0001.xmp) are one shot,
    // shown together and given one number.
    bool companions = false;
};

struct DateOptions {
    FilenameOptions filename;
    DateSource source = DateSource::Creation;
    QString format = QStringLiteral("<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>");

    // Camera dates
    ClockShift shift;
    MediaDateChoice mediaDate = MediaDateChoice::Recorded;

    // Companion files: the files of one shot are shown together and named
    // with one stem, its date taken from the member that has one.
    bool companions = false;
};

struct TagOptions {
    // Tagging starts from a new (empty) name, without separator and clamps.
    FilenameOptions filename = [] {
        FilenameOptions f;
        f.choice = FilenameChoice::New;
        f.useSeparator = false;
        f.useClamps = false;
        return f;
    }();
    QString format = QStringLiteral("<ID3_ARTIST> - <ID3_ALBUM> - <ID3_TRACK> - <ID3_TITLE>");
    TagSource source = TagSource::All;
};

struct IndividualOptions {
    bool newOn = true;
    QString newFilename = QStringLiteral("<FILENAME>");
    DateSource newDateBase = DateSource::Creation;

    bool replaceOn = false;
    QString replaceOld;
    QString replaceNew;
    int replaceCount = 0; // 0: every occurrence, 1..9: only the n-th
    bool replaceCaseSensitive = false;
    bool replaceExtension = false;
    // Power tools.
    bool replaceRegex = false; // replaceOld is a regular expression
    bool naturalOrder = true;  // <FILENUMBER> counts the files of a folder in natural order
    bool makeUnique = false;   // second and later equal new names get " (2)", " (3)", ...

    bool convertOn = false;
    CaseRule convertOption = CaseRule::AllUpper;
    ConvertTarget convertApply = ConvertTarget::Name;

    bool removeOn = false;
    QString removeChars;
    bool removeCaseSensitive = false;
    bool removeExtension = false;
    bool removeFrom = false;
    QString removeFromNumber = QStringLiteral("9"); // kept as typed: may be no number
    bool removeTo = false;
    QString removeToNumber = QStringLiteral("9");

    // Camera dates
    ClockShift shift;
    MediaDateChoice mediaDate = MediaDateChoice::Recorded;

    // Companion files: the files of one shot are shown together and named
    // with one stem, its facts taken from the member with a capture or media date.
    bool companions = false;
};

} // namespace zarnex
