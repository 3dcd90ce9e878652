// Values to try for each row of the option tables, and a comparison of two
// option sets as the tables see them.
#pragma once

#include "settings/option_schema.h"

#include <QStringList>

#include <vector>

namespace zarnex::test {

// Calls f with the built-in options of each mode.
template <typename F> void ForEachOptionSet(F&& f) {
    f(NumberOptions{});
    f(DateOptions{});
    f(TagOptions{});
    f(IndividualOptions{});
}

// Values a row may hold that its flag can also spell: every word of a
// choice, both states of a switch, the ends and middle of a range, and
// texts of each kind the flag accepts.
template <typename Options> std::vector<OptionValue> SampleValues(const OptionRow<Options>& row) {
    const OptionFlag& f = row.flag;
    switch (row.type) {
    case OptionType::Switch:
        return {true, false};
    case OptionType::Number: {
        std::vector<OptionValue> values;
        for (const FlagWord& w : f.words)
            values.push_back(w.value);
        if (f.value != FlagValue::Word)
            for (int n : {row.min, row.max, row.min / 2 + row.max / 2})
                values.push_back(n);
        return values;
    }
    case OptionType::Text:
        if (f.value == FlagValue::Digits)
            return {QStringLiteral("0"), QStringLiteral("05"), QString(f.maxDigits, u'9')};
        if (f.value == FlagValue::Character)
            return {QString(), QStringLiteral("-")};
        return {QString(), QStringLiteral("a b,c; d=e"),
                QStringLiteral("%1 Grüße").arg(std::get<QString>(row.get(Options{})))};
    }
    return {};
}

// The members whose values differ, as the rows read them; only the rows the
// store keeps when stored is set.
template <typename Options>
QStringList DifferingMembers(const Options& a, const Options& b, bool stored = false) {
    QStringList differ;
    for (const OptionRow<Options>& row : OptionSchema<Options>())
        if ((!stored || !row.key.isEmpty()) && row.get(a) != row.get(b))
            differ << row.member;
    return differ;
}

inline QString ValueText(const OptionValue& v) {
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const int* n = std::get_if<int>(&v))
        return QString::number(*n);
    return QLatin1Char('"') + std::get<QString>(v) + QLatin1Char('"');
}

} // namespace zarnex::test
