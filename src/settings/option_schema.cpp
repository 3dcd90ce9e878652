/*
 * Builds a table of option rows for each renaming mode's options type. Each row ties one option
 * member to its store key, its command-line flag and the interface controls that show it, and
 * carries its type, range, and get and set accessors that pass values as OptionValue. Row and
 * BlockRow build the accessors from member pointers, and the small flag builders compose an
 * OptionFlag. FilenameRows, CameraDateRows and CompanionRows give row groups that several modes
 * share, and operator+ joins them. Where the stored or typed form differs from the member, a row
 * replaces get, set, parse or format after it is built; OptionSchema hands out each table, built
 * once on first use.
 */
#include "settings/option_schema.h"

#include <type_traits>

namespace zarnex {

namespace {

// Accessors of a member, directly or inside the file-name block. Switches,
// whole numbers (enumerations by their number) and texts.
template <typename M> constexpr OptionType TypeOf() {
    // Picks the stored type from the member's C++ type alone: bool is a switch, QString is a text,
    // and every other type, such as int or an enumeration, is a number.
    if constexpr (std::is_same_v<M, bool>)
        return OptionType::Switch;
    else if constexpr (std::is_same_v<M, QString>)
        return OptionType::Text;
    else
        return OptionType::Number;
}

// Numbers go out as int, so an enumeration is stored by its underlying number; switches and texts
// go out unchanged.
template <typename M> OptionValue ToValue(const M& m) {
    if constexpr (TypeOf<M>() == OptionType::Number)
        return int(m);
    else
        return m;
}

// The inverse of ToValue: v must hold the alternative that TypeOf picks for M (int for numbers,
// bool for switches, QString for texts). A number is cast back to M with no range check, so the
// row's min and max are what keep an enumeration's number among its values.
template <typename M> M FromValue(const OptionValue& v) {
    if constexpr (TypeOf<M>() == OptionType::Number)
        return M(std::get<int>(v));
    else if constexpr (TypeOf<M>() == OptionType::Switch)
        return std::get<bool>(v);
    else
        return std::get<QString>(v);
}

// Builds a row for a member that lies directly in O. O and M are deduced from the member pointer,
// so Row("x", &O::x, ...) needs no template arguments.
template <typename O, typename M>
OptionRow<O> Row(const char* member, M O::*field, const QString& key, OptionFlag flag,
                 QStringList controls) {
    OptionRow<O> r;
    r.member = QLatin1String(member);
    r.type = TypeOf<M>();
    r.key = key;
    r.flag = std::move(flag);
    r.controls = std::move(controls);
    // The lambdas capture only the member pointer, so a row holds no reference to any options
    // object and works on whichever instance it is given.
    r.get = [field](const O& o) { return ToValue(o.*field); };
    r.set = [field](O& o, const OptionValue& v) { o.*field = FromValue<M>(v); };
    return r;
}

// Same as Row, but for a member of the FilenameOptions block that O holds as its filename member.
// O cannot be deduced from the pointer here, so callers write BlockRow<O>(...).
template <typename O, typename M>
OptionRow<O> BlockRow(const char* member, M FilenameOptions::*field, const QString& key,
                      OptionFlag flag, QStringList controls) {
    OptionRow<O> r;
    r.member = QLatin1String(member);
    r.type = TypeOf<M>();
    r.key = key;
    r.flag = std::move(flag);
    r.controls = std::move(controls);
    r.get = [field](const O& o) { return ToValue(o.filename.*field); };
    r.set = [field](O& o, const OptionValue& v) { o.filename.*field = FromValue<M>(v); };
    return r;
}

// A number row accepts the range; a choice's range is its list.
template <typename O> OptionRow<O> Ranged(OptionRow<O> r, int min, int max) {
    // Leaves every other field as built, so Ranged can wrap a row straight from Row or BlockRow.
    r.min = min;
    r.max = max;
    return r;
}

// A switch added after users had stored their options: a store that holds
// other options of the mode but not this one predates it, and reads it off,
// so that their names do not change under them.
template <typename O> OptionRow<O> NaturalOrderRow(OptionRow<O> r) {
    // Only predating changes; the row is otherwise as Row or BlockRow built it.
    r.predating = false;
    return r;
}

// A default-built flag, for members the command line does not set on their own; useNulls and
// customWidth, for example, are set through --pad instead.
OptionFlag NoFlag() {
    return {};
}

OptionFlag Switch(const char* name) {
    OptionFlag f;
    f.name = QLatin1String(name);
    f.form = FlagForm::Switch;
    return f;
}

// Built from Switch so it keeps the name; only the form changes.
OptionFlag OffSwitch(const char* name) {
    OptionFlag f = Switch(name);
    f.form = FlagForm::OffSwitch;
    return f;
}

OptionFlag Value(const char* name, FlagValue kind) {
    OptionFlag f;
    f.name = QLatin1String(name);
    f.form = FlagForm::Value;
    f.value = kind;
    return f;
}

// Several words may share one number, as the clamps list does; FlagWordOf then returns the first
// of them.
OptionFlag Words(const char* name, std::vector<FlagWord> words) {
    OptionFlag f = Value(name, FlagValue::Word);
    f.words = std::move(words);
    return f;
}

// maxDigits bounds the length of the typed value and expected is the text that describes an
// accepted one; e.g. Digits("start", 9, ...) allows at most 999999999.
OptionFlag Digits(const char* name, int maxDigits, const char* expected) {
    OptionFlag f = Value(name, FlagValue::Digits);
    f.maxDigits = maxDigits;
    f.expected = QLatin1String(expected);
    return f;
}

// members are the member texts of other rows that this flag also turns on, e.g. a --separator
// value also turns on useSeparator.
OptionFlag TurnsOn(OptionFlag f, QStringList members) {
    f.turnsOn = std::move(members);
    return f;
}

// Marks the flag as also setting the member named choice to this choice's number, so a value for
// --new-name goes with C::New without a separate --filename word.
OptionFlag Picks(OptionFlag f, FilenameChoice choice) {
    f.picks = QStringLiteral("choice");
    f.pickedValue = int(choice);
    return f;
}

// One number per word, and every row that uses this list is ranged 0 to 4 to match its five
// entries.
std::vector<FlagWord> DateSourceWords() {
    return {{QStringLiteral("created"), int(DateSource::Creation)},
            {QStringLiteral("changed"), int(DateSource::Change)},
            {QStringLiteral("captured"), int(DateSource::Capture)},
            {QStringLiteral("today"), int(DateSource::Today)},
            {QStringLiteral("media"), int(DateSource::Media)}};
}

// The rows of the file-name block and the placement of the inserted text,
// which Numbering, Dating and Tagging each store under their own word.
// word: the mode's word in value and object names ("Number"); placed: the
// prefix of the placement controls ("Number2Number").
template <typename O> OptionRows<O> FilenameRows(const QString& word, const QString& placed) {
    // The store keys start with the mode's word itself, e.g. "Number" gives "NumberFile" and
    // "NumberFilenameNew".
    const QString key = word;
    // The block's controls are named after word + "2Filename", e.g.
    // "RadioButtonNumber2FilenameOriginal"; the placement controls use placed instead, e.g.
    // "CheckBoxNumber2NumberSeparator".
    const QString block = word + QStringLiteral("2Filename");
    const auto name = [](const char* kind, const QString& prefix, const char* role) -> QString {
        return QLatin1String(kind) + prefix + QLatin1String(role);
    };
    using F = FilenameOptions;
    using C = FilenameChoice;

    // The choice and the conversion are stored as one code: 0..3 the first
    // four choices, 4 + conversion for Convert. The conversion starts at its
    // first entry; codes 0..3 leave it there.
    OptionRow<O> code;
    // The member text names both members because this single row reads and writes both.
    code.member = QStringLiteral("choice, conversion");
    code.type = OptionType::Number;
    code.min = 0;
    code.max = FilenameOptions::kLastStoredCode;
    // This is the only store key for the choice and the conversion; their own rows below have
    // empty keys and serve the command line and the controls.
    code.key = key + QStringLiteral("File");
    code.get = [](const O& o) { return OptionValue(o.filename.storedCode()); };
    code.set = [](O& o, const OptionValue& v) {
        // The reset must come first: as the comment above says, codes 0..3 leave the conversion
        // where it is, so without it a conversion left in o from earlier would survive loading
        // such a code.
        o.filename.conversion = NameConversion::NameUpper;
        o.filename.setStoredCode(std::get<int>(v));
    };

    OptionRows<O> rows;
    rows.push_back(code);
    // Five words and five radio buttons, one per choice, with the range 0 to 4 covering the five
    // choices.
    rows.push_back(Ranged(
        BlockRow<O>("choice", &F::choice, QString(),
                    Words("filename", {{QStringLiteral("keep"), int(C::Original)},
                                       {QStringLiteral("new"), int(C::New)},
                                       {QStringLiteral("replace"), int(C::Replace)},
                                       {QStringLiteral("add"), int(C::Add)},
                                       {QStringLiteral("convert"), int(C::Convert)}}),
                    {name("RadioButton", block, "Original"), name("RadioButton", block, "New"),
                     name("RadioButton", block, "Replace"), name("RadioButton", block, "Add"),
                     name("RadioButton", block, "Convert")}),
        0, 4));
    // Nine conversion words. Through Picks, a --convert word also selects C::Convert, so it takes
    // effect without --filename convert.
    rows.push_back(Ranged(
        BlockRow<O>(
            "conversion", &F::conversion, QString(),
            Picks(
                Words("convert",
                      {{QStringLiteral("name-upper"), int(NameConversion::NameUpper)},
                       {QStringLiteral("ext-upper"), int(NameConversion::ExtensionUpper)},
                       {QStringLiteral("all-upper"), int(NameConversion::NameAndExtensionUpper)},
                       {QStringLiteral("name-lower"), int(NameConversion::NameLower)},
                       {QStringLiteral("ext-lower"), int(NameConversion::ExtensionLower)},
                       {QStringLiteral("all-lower"), int(NameConversion::NameAndExtensionLower)},
                       {QStringLiteral("start-upper"), int(NameConversion::NameStartUpper)},
                       {QStringLiteral("first-upper"), int(NameConversion::NameFirstUpper)},
                       {QStringLiteral("transliterate"), int(NameConversion::NameTransliterate)}}),
                C::Convert),
            {name("ComboBox", block, "Convert")}),
        0, int(NameConversion::NameTransliterate)));
    // Each text row of the block picks the choice it belongs to: --new-name picks New, the two
    // replace flags pick Replace, and the two add flags pick Add.
    rows.push_back(BlockRow<O>("newName", &F::newName, key + QStringLiteral("FilenameNew"),
                               Picks(Value("new-name", FlagValue::Text), C::New),
                               {name("AdvEdit", block, "New")}));
    rows.push_back(BlockRow<O>("replaceOld", &F::replaceOld,
                               key + QStringLiteral("FilenameRenameOld"),
                               Picks(Value("replace-old", FlagValue::Pattern), C::Replace),
                               {name("AdvEdit", block, "ReplaceOld")}));
    rows.push_back(BlockRow<O>("replaceNew", &F::replaceNew,
                               key + QStringLiteral("FilenameRenameNew"),
                               Picks(Value("replace-new", FlagValue::Pattern), C::Replace),
                               {name("AdvEdit", block, "ReplaceNew")}));
    // Power tools of the block: the old text as a regular expression, equal names made unique.
    rows.push_back(BlockRow<O>("replaceRegex", &F::replaceRegex,
                               key + QStringLiteral("FilenameReplaceRegex"), Switch("regex"),
                               {name("CheckBox", block, "ReplaceRegex")}));
    rows.push_back(BlockRow<O>("makeUnique", &F::makeUnique, key + QStringLiteral("MakeUnique"),
                               Switch("unique"), {name("CheckBox", block, "MakeUnique")}));
    rows.push_back(BlockRow<O>("addFront", &F::addFront, key + QStringLiteral("FilenameAddFront"),
                               Picks(Value("add-front", FlagValue::Text), C::Add),
                               {name("AdvEdit", block, "AddFront")}));
    rows.push_back(BlockRow<O>("addEnd", &F::addEnd, key + QStringLiteral("FilenameAddEnd"),
                               Picks(Value("add-end", FlagValue::Text), C::Add),
                               {name("AdvEdit", block, "AddEnd")}));

    // The store counts any number other than 0 as "in front".
    OptionRow<O> position =
        BlockRow<O>("position", &F::position, key + QStringLiteral("Position"),
                    Words("position", {{QStringLiteral("front"), int(Position::Front)},
                                       {QStringLiteral("back"), int(Position::Back)}}),
                    {name("RadioButton", placed, "Back"), name("RadioButton", placed, "Front")});
    // BlockRow's set would cast the number straight to Position; this one maps 0 to Back and every
    // other number, e.g. 2 or -1, to Front, as the store counts them.
    position.set = [](O& o, const OptionValue& v) {
        o.filename.position = std::get<int>(v) == 0 ? Position::Back : Position::Front;
    };
    rows.push_back(position);

    // This switch and the value row below share the flag name "separator": here in OffSwitch form,
    // there as a character that also turns useSeparator on. clamps, start, convert, remove-from
    // and remove-to pair up the same way.
    rows.push_back(BlockRow<O>("useSeparator", &F::useSeparator,
                               key + QStringLiteral("UseSeparator"), OffSwitch("separator"),
                               {name("CheckBox", placed, "Separator")}));
    rows.push_back(BlockRow<O>(
        "separator", &F::separator, key + QStringLiteral("Separator"),
        TurnsOn(Value("separator", FlagValue::Character), {QStringLiteral("useSeparator")}),
        {name("AdvEdit", placed, "Separator")}));
    rows.push_back(BlockRow<O>("useClamps", &F::useClamps, key + QStringLiteral("UseClamps"),
                               OffSwitch("clamps"), {name("CheckBox", placed, "Clamp")}));
    // Six words for three values, written with and without a space. FlagWordOf returns the first
    // match, so Clamps::Square is written back as "[]", while "[ ]" is only accepted as input.
    rows.push_back(
        Ranged(BlockRow<O>("clamps", &F::clamps, key + QStringLiteral("Clamps"),
                           TurnsOn(Words("clamps", {{QStringLiteral("()"), int(Clamps::Round)},
                                                    {QStringLiteral("[]"), int(Clamps::Square)},
                                                    {QStringLiteral("{}"), int(Clamps::Curly)},
                                                    {QStringLiteral("( )"), int(Clamps::Round)},
                                                    {QStringLiteral("[ ]"), int(Clamps::Square)},
                                                    {QStringLiteral("{ }"), int(Clamps::Curly)}}),
                                   {QStringLiteral("useClamps")}),
                           {name("ComboBox", placed, "Clamp")}),
               0, 2));
    // The rows keep the order in which they were pushed, with the code row first.
    return rows;
}

// The camera-date rows of Dating and Individual: the clock shift, one signed
// number per part, and which date of a video counts. word: the mode's word
// in value and object names ("Date").
template <typename O> OptionRows<O> CameraDateRows(const QString& word) {
    // Builds one shift row. Its own parse and format handle a signed value bounded by limit. word
    // is captured by reference, which holds because part is only called within this function.
    const auto part = [&](const char* member, const char* role, int ClockShift::*field, int limit) {
        OptionRow<O> r;
        r.member = QLatin1String(member);
        r.type = OptionType::Number;
        r.min = -limit;
        r.max = limit;
        // For example, word "Date" and role "Hours" give the key "DateShiftHours", the flag
        // "shift-hours" and the control "SpinBoxDate2ShiftHours".
        r.key = word + QLatin1String("Shift") + QLatin1String(role);
        // Value takes a const char*, so the flag starts with an empty name; the next line sets the
        // name, which is built at run time from role.
        r.flag = Value("", FlagValue::Custom);
        r.flag.name = QLatin1String("shift-") + QString::fromLatin1(role).toLower();
        // For example, limit 59 gives "a whole number from -59 to 59".
        r.flag.expected = QStringLiteral("a whole number from %1 to %2").arg(-limit).arg(limit);
        r.controls = {QLatin1String("SpinBox") + word + QLatin1String("2Shift") +
                      QLatin1String(role)};
        r.get = [field](const O& o) { return OptionValue(o.shift.*field); };
        r.set = [field](O& o, const OptionValue& v) { o.shift.*field = std::get<int>(v); };
        // Rejects text that toInt cannot read, or a value outside -limit..limit, and leaves the
        // member unchanged then. For hours, "-23" is stored, while "24" and "1.5" return false.
        r.parse = [field, limit](O& o, const QString& text) {
            bool ok = false;
            const int v = text.toInt(&ok);
            if (!ok || v < -limit || v > limit)
                return false;
            o.shift.*field = v;
            return true;
        };
        // A single item, e.g. days -2 gives "-2", which parse accepts back unchanged.
        r.format = [field](const O& o) { return QStringList{QString::number(o.shift.*field)}; };
        return r;
    };
    // Days go up to 3650, hours to 23 and minutes to 59, on either side of zero; the media date
    // has two words, hence 0 to 1.
    return {
        part("shift.days", "Days", &ClockShift::days, 3650),
        part("shift.hours", "Hours", &ClockShift::hours, 23),
        part("shift.minutes", "Minutes", &ClockShift::minutes, 59),
        Ranged(
            Row("mediaDate", &O::mediaDate, word + QStringLiteral("MediaDate"),
                Words("media-date", {{QStringLiteral("recorded"), int(MediaDateChoice::Recorded)},
                                     {QStringLiteral("encoded"), int(MediaDateChoice::Encoded)}}),
                {QStringLiteral("ComboBox") + word + QStringLiteral("2MediaDate")}),
            0, 1),
    };
}

// Companion files of Dating and Individual: "CheckBoxDate2DateCompanions".
template <typename O> OptionRows<O> CompanionRows(const QString& word) {
    // The control name repeats the word: "Date" gives the key "DateCompanions" and the control
    // "CheckBoxDate2DateCompanions".
    return {Row("companions", &O::companions, word + QStringLiteral("Companions"),
                Switch("companions"),
                {QStringLiteral("CheckBox") + word + QStringLiteral("2") + word +
                 QStringLiteral("Companions")})};
}

// Takes a by value and appends b, so a chain such as FilenameRows + rows + CameraDateRows keeps
// its parts in order.
template <typename O> OptionRows<O> operator+(OptionRows<O> a, const OptionRows<O>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

OptionRows<NumberOptions> MakeNumberRows() {
    using O = NumberOptions;
    // --pad gives the padding, its kind and its width at once: auto, off or a width.
    OptionRow<O> width = Ranged(Row("width", &O::width, QStringLiteral("NumberNulls"),
                                    Value("pad", FlagValue::Custom),
                                    {QStringLiteral("AdvEditNumber2NumberNumbers")}),
                                1, 99);
    // Replaces the expected text of a plain number flag, because --pad also takes the words auto
    // and off.
    width.flag.expected = QStringLiteral("auto, off or a width from 1 to 99");
    // "auto" turns padding on with automatic width and keeps the stored width; "off" only turns
    // padding off and keeps the width and its kind. "07" sets a custom width of 7, while "0",
    // "100", "" and "7a" return false and change nothing.
    width.parse = [](O& o, const QString& v) {
        if (v == u"auto") {
            o.useNulls = true;
            o.customWidth = false;
        } else if (v == u"off") {
            o.useNulls = false;
        } else {
            // At most two ASCII digits, checked one by one, so text that toInt alone would accept,
            // such as "+5", is refused.
            bool ok = v.size() <= 2 && !v.isEmpty();
            for (QChar c : v)
                ok = ok && c >= u'0' && c <= u'9';
            if (!ok || v.toInt() < 1)
                return false;
            o.useNulls = true;
            o.customWidth = true;
            o.width = v.toInt();
        }
        return true;
    };
    // The width and its kind stay when padding is off.
    width.format = [](const O& o) {
        // Width 3, automatic, padding off gives {"3", "auto", "off"}. Parsed in that order, "3"
        // sets a custom width of 3 with padding on, "auto" clears customWidth and "off" clears
        // useNulls, so all three members come back as they were.
        QStringList pads{QString::number(o.width)};
        if (!o.customWidth)
            pads << QStringLiteral("auto");
        if (!o.useNulls)
            pads << QStringLiteral("off");
        return pads;
    };

    // No flag of its own: a width given to --pad sets it to custom and "auto" sets it to
    // automatic.
    OptionRow<O> customWidth =
        Row("customWidth", &O::customWidth, QStringLiteral("NumberNullsAutomatic"), NoFlag(),
            {QStringLiteral("ComboBoxNumber2NumberNumbers")});
    // Stored and shown as the place in the list: automatic, custom.
    customWidth.type = OptionType::Number;
    customWidth.min = 0;
    customWidth.max = 1;
    // These replace the bool accessors: 0 is automatic and 1 is custom, and set treats any other
    // number as custom.
    customWidth.get = [](const O& o) { return OptionValue(o.customWidth ? 1 : 0); };
    customWidth.set = [](O& o, const OptionValue& v) { o.customWidth = std::get<int>(v) != 0; };

    // The file-name block rows come first, then the numbering rows in this order. The start number
    // is ranged 0 to 999999999 to match its nine-digit flag.
    return FilenameRows<O>(QStringLiteral("Number"), QStringLiteral("Number2Number")) +
           OptionRows<O>{
               Row("useNulls", &O::useNulls, QStringLiteral("NumberUseNulls"), NoFlag(),
                   {QStringLiteral("CheckBoxNumber2NumberNull")}),
               customWidth,
               width,
               Row("setStart", &O::setStart, QStringLiteral("NumberSetStart"), OffSwitch("start"),
                   {QStringLiteral("CheckBoxNumber2NumberStart")}),
               Ranged(Row("startNumber", &O::startNumber, QStringLiteral("NumberStartNumber"),
                          TurnsOn(Digits("start", 9, "a number of at most nine digits"),
                                  {QStringLiteral("setStart")}),
                          {QStringLiteral("AdvEditNumber2NumberStart")}),
                      0, 999999999),
               // Power tools: natural order of the name orders.
               NaturalOrderRow(Row("naturalOrder", &O::naturalOrder,
                                   QStringLiteral("NumberNaturalOrder"), Switch("natural-order"),
                                   {QStringLiteral("CheckBoxNumber2NumberNaturalOrder")})),
               // Numbering per folder
               Row("perFolder", &O::perFolder, QStringLiteral("NumberPerFolder"),
                   Switch("per-folder"), {QStringLiteral("CheckBoxNumber2NumberPerFolder")}),
               // Companion files
               Row("companions", &O::companions, QStringLiteral("NumberCompanions"),
                   Switch("companions"), {QStringLiteral("CheckBoxNumber2NumberCompanions")}),
           };
}

OptionRows<DateOptions> MakeDateRows() {
    using O = DateOptions;
    // Dating adds its date source and template after the file-name block, then the camera-date and
    // companion rows it shares with Individual.
    return FilenameRows<O>(QStringLiteral("Date"), QStringLiteral("Date2Date")) +
           OptionRows<O>{
               Ranged(Row("source", &O::source, QStringLiteral("DateType"),
                          Words("date-source", DateSourceWords()),
                          {QStringLiteral("ComboBoxDate2Date")}),
                      0, 4),
               Row("format", &O::format, QStringLiteral("DateFormat"),
                   Value("template", FlagValue::Template),
                   {QStringLiteral("AdvEditDate2DateFormat")}),
           } +
           CameraDateRows<O>(QStringLiteral("Date")) + CompanionRows<O>(QStringLiteral("Date"));
}

OptionRows<TagOptions> MakeTagRows() {
    using O = TagOptions;
    // Stored and shown as a switch (on: only the ID3v1 tag), named on the
    // command line by the tags it reads: all or id3v1.
    OptionRow<O> source =
        Row("source", &O::source, QStringLiteral("TagOnlyId3v1"),
            Value("tag-source", FlagValue::Custom), {QStringLiteral("CheckBoxTag2TagsOnlyId3v1")});
    // Stored as a switch although the member is a TagSource, so get and set map Id3v1 to true and
    // All to false.
    source.type = OptionType::Switch;
    source.get = [](const O& o) { return OptionValue(o.source == TagSource::Id3v1); };
    source.set = [](O& o, const OptionValue& v) {
        o.source = std::get<bool>(v) ? TagSource::Id3v1 : TagSource::All;
    };
    source.flag.expected = QStringLiteral("all or id3v1");
    // Only "all" and "id3v1" are accepted, compared exactly; anything else returns false and
    // leaves the source as it was.
    source.parse = [](O& o, const QString& v) {
        if (v != u"all" && v != u"id3v1")
            return false;
        o.source = v == u"all" ? TagSource::All : TagSource::Id3v1;
        return true;
    };
    source.format = [](const O& o) {
        return QStringList{o.source == TagSource::Id3v1 ? QStringLiteral("id3v1")
                                                        : QStringLiteral("all")};
    };
    // Tagging has only the file-name block, its template and its source: no camera-date or
    // companion rows.
    return FilenameRows<O>(QStringLiteral("Tag"), QStringLiteral("Tag2Tags")) +
           OptionRows<O>{
               Row("format", &O::format, QStringLiteral("TagFormat"),
                   Value("template", FlagValue::Template),
                   {QStringLiteral("AdvEditTag2TagsFormat")}),
               source,
           };
}

OptionRows<IndividualOptions> MakeIndividualRows() {
    using O = IndividualOptions;
    // For example, control("AdvEdit", "ReplaceOld") gives "AdvEditIndividual2ReplaceOld".
    const auto control = [](const char* kind, const char* rest) -> QString {
        return QLatin1String(kind) + QLatin1String("Individual2") + QLatin1String(rest);
    };
    const auto s = [](const char* member) { return QLatin1String(member); };
    // Individual uses no file-name block. Its rows go page by page (new, replace, convert,
    // remove), then the power tools, then the camera-date and companion rows.
    return OptionRows<O>{
               Row("newOn", &O::newOn, s("IndividualNew"), Switch("new"),
                   {control("AdvOfficePage", "New")}),
               Row("newFilename", &O::newFilename, s("IndividualNewFilename"),
                   TurnsOn(Value("template", FlagValue::Template), {s("newOn")}),
                   {control("AdvEdit", "NewFilename")}),
               Ranged(Row("newDateBase", &O::newDateBase, s("IndividualNewDateBase"),
                          Words("date-base", DateSourceWords()),
                          {control("ComboBox", "NewTags2Base")}),
                      0, 4),

               Row("replaceOn", &O::replaceOn, s("IndividualReplace"), Switch("replace"),
                   {control("AdvOfficePage", "Replace")}),
               Row("replaceOld", &O::replaceOld, s("IndividualReplaceOld"),
                   TurnsOn(Value("replace-old", FlagValue::Pattern), {s("replaceOn")}),
                   {control("AdvEdit", "ReplaceOld")}),
               Row("replaceNew", &O::replaceNew, s("IndividualReplaceNew"),
                   TurnsOn(Value("replace-new", FlagValue::TemplatePattern), {s("replaceOn")}),
                   {control("AdvEdit", "ReplaceNew")}),
               Ranged(Row("replaceCount", &O::replaceCount, s("IndividualReplaceCount"),
                          [] {
                              // One digit covers occurrences 1 to 9 and the word all stands for 0,
                              // so the row is ranged 0 to 9. The flag is built in a lambda because
                              // it needs both the Digits form and a word list.
                              OptionFlag f =
                                  Digits("replace-count", 1, "all or an occurrence from 1 to 9");
                              f.words = {{QStringLiteral("all"), 0}};
                              return f;
                          }(),
                          {control("ComboBox", "ReplaceCount")}),
                      0, 9),
               Row("replaceCaseSensitive", &O::replaceCaseSensitive,
                   s("IndividualReplaceCaseSensitive"), Switch("replace-case-sensitive"),
                   {control("CheckBox", "ReplaceCaseSensitive")}),
               Row("replaceExtension", &O::replaceExtension, s("IndividualReplaceExtension"),
                   Switch("replace-extension"), {control("CheckBox", "ReplaceExtension")}),
               // Power tools: the old text as a regular expression.
               Row("replaceRegex", &O::replaceRegex, s("IndividualReplaceRegex"), Switch("regex"),
                   {control("CheckBox", "ReplaceRegex")}),

               Row("convertOn", &O::convertOn, s("IndividualConvert"), OffSwitch("convert"),
                   {control("AdvOfficePage", "Convert")}),
               Ranged(Row("convertOption", &O::convertOption, s("IndividualConvertOption"),
                          TurnsOn(Words("convert",
                                        {{QStringLiteral("upper"), int(CaseRule::AllUpper)},
                                         {QStringLiteral("lower"), int(CaseRule::AllLower)},
                                         {QStringLiteral("start-upper"), int(CaseRule::StartUpper)},
                                         {QStringLiteral("start-lower"), int(CaseRule::StartLower)},
                                         {QStringLiteral("first-upper"), int(CaseRule::FirstUpper)},
                                         {QStringLiteral("first-lower"), int(CaseRule::FirstLower)},
                                         {QStringLiteral("invert"), int(CaseRule::Invert)},
                                         {QStringLiteral("utf8"), int(CaseRule::Utf8FromLegacy)},
                                         {QStringLiteral("transliterate"),
                                          int(CaseRule::Transliterate)}}),
                                  {s("convertOn")}),
                          {control("RadioButton", "ConvertAllUpper"),
                           control("RadioButton", "ConvertAllLower"),
                           control("RadioButton", "ConvertStartUpper"),
                           control("RadioButton", "ConvertStartLower"),
                           control("RadioButton", "ConvertFirstUpper"),
                           control("RadioButton", "ConvertFirstLower"),
                           control("RadioButton", "ConvertInvert"),
                           control("RadioButton", "ConvertUtf8"),
                           control("RadioButton", "ConvertTransliterate")}),
                      0, int(CaseRule::Transliterate)),
               Ranged(Row("convertApply", &O::convertApply, s("IndividualConvertApply"),
                          Words("convert-apply",
                                {{QStringLiteral("name"), int(ConvertTarget::Name)},
                                 {QStringLiteral("extension"), int(ConvertTarget::Extension)},
                                 {QStringLiteral("both"), int(ConvertTarget::NameAndExtension)}}),
                          {control("ComboBox", "ConvertApply")}),
                      0, 2),

               Row("removeOn", &O::removeOn, s("IndividualRemove"), Switch("remove"),
                   {control("AdvOfficePage", "Remove")}),
               Row("removeChars", &O::removeChars, s("IndividualRemoveChars"),
                   TurnsOn(Value("remove-chars", FlagValue::Text), {s("removeOn")}),
                   {control("AdvEdit", "Remove")}),
               Row("removeCaseSensitive", &O::removeCaseSensitive,
                   s("IndividualRemoveCaseSensitive"), Switch("remove-case-sensitive"),
                   {control("CheckBox", "RemoveCaseSensitive")}),
               Row("removeExtension", &O::removeExtension, s("IndividualRemoveExtension"),
                   Switch("remove-extension"), {control("CheckBox", "RemoveExtension")}),
               Row("removeFrom", &O::removeFrom, s("IndividualRemoveFrom"),
                   OffSwitch("remove-from"), {control("CheckBox", "RemoveFrom")}),
               // The positions are kept as typed: the field may hold no number.
               Row("removeFromNumber", &O::removeFromNumber, s("IndividualRemoveFromNumber"),
                   TurnsOn(Digits("remove-from", 2, "a position from 0 to 99"),
                           {s("removeFrom"), s("removeOn")}),
                   {control("AdvEdit", "RemoveFrom")}),
               Row("removeTo", &O::removeTo, s("IndividualRemoveTo"), OffSwitch("remove-to"),
                   {control("CheckBox", "RemoveTo")}),
               Row("removeToNumber", &O::removeToNumber, s("IndividualRemoveToNumber"),
                   TurnsOn(Digits("remove-to", 2, "a position from 0 to 99"),
                           {s("removeTo"), s("removeOn")}),
                   {control("AdvEdit", "RemoveTo")}),

               // Power tools: natural order of <FILENUMBER>, equal names made unique.
               NaturalOrderRow(Row("naturalOrder", &O::naturalOrder, s("IndividualNaturalOrder"),
                                   Switch("natural-order"), {control("CheckBox", "NaturalOrder")})),
               Row("makeUnique", &O::makeUnique, s("IndividualMakeUnique"), Switch("unique"),
                   {control("CheckBox", "MakeUnique")}),
           } +
           CameraDateRows<O>(QStringLiteral("Individual")) +
           CompanionRows<O>(QStringLiteral("Individual"));
}

} // namespace

// Scans the words in order and returns the first whose number matches, or an empty string when
// none does, as for a flag with no words.
QString FlagWordOf(const OptionFlag& flag, int value) {
    for (const FlagWord& w : flag.words)
        if (w.value == value)
            return w.word;
    return {};
}

// The table is built on the first call and kept for the rest of the program. C++ runs the
// initialization of a function-local static only once, even when several threads call at once, so
// every caller shares the same rows.
template <> const OptionRows<NumberOptions>& OptionSchema<NumberOptions>() {
    static const OptionRows<NumberOptions> rows = MakeNumberRows();
    return rows;
}

template <> const OptionRows<DateOptions>& OptionSchema<DateOptions>() {
    static const OptionRows<DateOptions> rows = MakeDateRows();
    return rows;
}

template <> const OptionRows<TagOptions>& OptionSchema<TagOptions>() {
    static const OptionRows<TagOptions> rows = MakeTagRows();
    return rows;
}

template <> const OptionRows<IndividualOptions>& OptionSchema<IndividualOptions>() {
    static const OptionRows<IndividualOptions> rows = MakeIndividualRows();
    return rows;
}

} // namespace zarnex
