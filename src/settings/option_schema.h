#pragma once

#include "naming/options.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace zarnex {

// One option's value as the store, the command line and its control hand it
// over: a switch, a whole number (also the place of a choice in its list) or
// a text.
using OptionValue = std::variant<bool, int, QString>;

enum class OptionType { Switch, Number, Text };

// How the command line spells an option.
enum class FlagForm {
    None,      // not on the command line by itself
    Switch,    // --NAME turns it on, --no-NAME off
    OffSwitch, // only --no-NAME; the value option of the same name turns it on
    Value,     // --NAME VALUE
};

// What the value of a Value flag may be.
enum class FlagValue {
    Word,      // one of the flag's words
    Text,      // a text a file name may hold
    Template,  // the same, angle brackets and the bar of a fallback allowed
    Character, // a Text of at most one character
    Digits,    // up to maxDigits decimal digits (or one of the words); a Text keeps them as typed
    Custom,    // the row's own parse and format
    Pattern,   // a Text, or any text when the mode's regular-expression switch is on
    TemplatePattern, // the same for a Template
};

struct FlagWord {
    QString word;
    int value;
};

struct OptionFlag {
    QString name; // without the leading dashes; empty: none
    FlagForm form = FlagForm::None;
    FlagValue value = FlagValue::Text;
    // The words a value may be, in the order the help lists them; the first
    // word of a value is the one written for it.
    std::vector<FlagWord> words;
    int maxDigits = 0;
    QString expected; // what a refused Digits or Custom value should have been
    // Members of switches that the flag turns on, in the order given.
    QStringList turnsOn;
    // A choice the flag picks when the choice's own flag is not given: the
    // choice row's member and the value.
    QString picks;
    int pickedValue = 0;
};

// One option of a mode: the struct member it fills, the name it is stored
// under, the flag that sets it on the command line and the control that
// shows it in the window. Accessors go through OptionValue of the row's type.
// The store, the command line and the options panels know no option by name:
// a new option is a member with its default, a row here and its meaning in
// the name builder (plus its control on the panel, its help line and texts).
template <typename Options> struct OptionRow {
    QString member; // as named in naming/options.h
    OptionType type = OptionType::Text;
    int min = INT_MIN; // Number: the range the store and the controls accept
    int max = INT_MAX;
    QString key; // the settings value name; empty when another row stores it
    // The value of a store that holds other options of the mode but not this
    // one: it was written before the option existed. None: the default.
    std::optional<OptionValue> predating;
    OptionFlag flag;
    // Object names: one control, or one radio button per value of a Number.
    QStringList controls;
    std::function<OptionValue(const Options&)> get;
    std::function<void(Options&, const OptionValue&)> set;
    // FlagValue::Custom: applies a value (false: refused) and writes the
    // values that reproduce the options.
    std::function<bool(Options&, const QString&)> parse;
    std::function<QStringList(const Options&)> format;
};

template <typename Options> using OptionRows = std::vector<OptionRow<Options>>;

// The table of each mode, in the order the values are stored.
template <typename Options> const OptionRows<Options>& OptionSchema();
template <> const OptionRows<NumberOptions>& OptionSchema<NumberOptions>();
template <> const OptionRows<DateOptions>& OptionSchema<DateOptions>();
template <> const OptionRows<TagOptions>& OptionSchema<TagOptions>();
template <> const OptionRows<IndividualOptions>& OptionSchema<IndividualOptions>();

// The row of a member; null when the mode has none.
template <typename Options> const OptionRow<Options>* FindOptionRow(const QString& member) {
    for (const OptionRow<Options>& row : OptionSchema<Options>())
        if (row.member == member)
            return &row;
    return nullptr;
}

// The word written for a value of a Word flag; empty when none stands for it.
QString FlagWordOf(const OptionFlag& flag, int value);

// The options of the command line that turn the built-in defaults into these
// options: values first, then the switches they may have turned on.
template <typename Options> QStringList CommandLineOf(const Options& options) {
    QStringList values, switches;
    for (const OptionRow<Options>& row : OptionSchema<Options>()) {
        const OptionFlag& f = row.flag;
        const OptionValue v = row.get(options);
        const QString dashes = QStringLiteral("--") + f.name;
        switch (f.form) {
        case FlagForm::None:
            break;
        case FlagForm::Switch:
        case FlagForm::OffSwitch:
            if (!std::get<bool>(v))
                switches << QStringLiteral("--no-") + f.name;
            else if (f.form == FlagForm::Switch)
                switches << dashes;
            break;
        case FlagForm::Value:
            if (f.value == FlagValue::Custom) {
                for (const QString& text : row.format(options))
                    values << dashes << text;
            } else if (row.type == OptionType::Text) {
                values << dashes << std::get<QString>(v);
            } else if (const QString word = FlagWordOf(f, std::get<int>(v)); !word.isEmpty()) {
                values << dashes << word;
            } else {
                values << dashes << QString::number(std::get<int>(v));
            }
            break;
        }
    }
    return values + switches;
}

} // namespace zarnex
