// The option tables: each row's names are its own, what a row points at
// exists, and every value a row can hold survives the store.
#include "settings/option_schema.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"

#include "support/option_samples.h"
#include "support/temp_dir.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::ForEachOptionSet;
using test::SampleValues;
using test::ValueText;

// Builds a label for SCOPED_TRACE from the implementation-defined typeid name. It only has to tell
// the option sets apart in a failure message, so it need not be readable.
template <typename Options> QString ModeName() {
    return QString::fromLatin1(typeid(Options).name());
}

// The spellings of a row's flag on the command line.
QStringList Spellings(const OptionFlag& f) {
    // A Switch answers to both its name and the "no-" form, an OffSwitch only to the "no-" form, a
    // Value only to the bare name, and None to nothing. For example, a Switch named "x" gives
    // {"x", "no-x"}.
    switch (f.form) {
    case FlagForm::None:
        return {};
    case FlagForm::Switch:
        return {f.name, QStringLiteral("no-") + f.name};
    case FlagForm::OffSwitch:
        return {QStringLiteral("no-") + f.name};
    case FlagForm::Value:
        return {f.name};
    }
    // Reached only for a form value that none of the cases above name.
    return {};
}

TEST(OptionSchemaTest, NamesAreUniqueAndEveryReferenceHolds) {
    // The keys set starts with every SettingsDecl name, so an option row key may not reuse a
    // program setting's name. The keys and controls sets persist across all option sets, so names
    // must be unique program-wide.
    QSet<QString> keys, controls;
    for (std::size_t k = 0; k < kSettingsValueCount; ++k)
        keys.insert(SettingsDecl(SettingsValue(k)).name);
    ForEachOptionSet([&](auto defaults) {
        using Options = decltype(defaults);
        const OptionRows<Options>& rows = OptionSchema<Options>();
        // The flag spellings set is rebuilt for each option set, so two modes may share a
        // spelling, but two rows of one mode may not.
        QSet<QString> spellings;
        // The comma-separated list of members that have a key lets a keyless row check below that
        // some other row stores its member.
        QString storedMembers;
        for (const OptionRow<Options>& row : rows)
            if (!row.key.isEmpty())
                storedMembers += row.member + QStringLiteral(", ");

        for (const OptionRow<Options>& row : rows) {
            SCOPED_TRACE((ModeName<Options>() + u' ' + row.member).toStdString());
            const OptionFlag& f = row.flag;
            // Names: a key, flag spelling or object name stands for one row.
            if (!row.key.isEmpty()) {
                EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
                keys.insert(row.key);
            } else {
                // The search looks for the member name followed by a comma, the way the list above
                // is joined.
                EXPECT_TRUE(storedMembers.contains(row.member + u',')) << "stored by no row";
            }
            for (const QString& s : Spellings(f)) {
                EXPECT_FALSE(spellings.contains(s)) << s.toStdString();
                spellings.insert(s);
            }
            for (const QString& c : row.controls) {
                EXPECT_FALSE(controls.contains(c)) << c.toStdString();
                controls.insert(c);
            }
            // A row's declared type must match the alternative its getter yields: index 0 is a
            // switch, 1 a number, anything else text.
            EXPECT_EQ(row.type, row.get(defaults).index() == 0   ? OptionType::Switch
                                : row.get(defaults).index() == 1 ? OptionType::Number
                                                                 : OptionType::Text);

            // References: what a flag turns on or picks is a row of the right kind.
            for (const QString& member : f.turnsOn) {
                const OptionRow<Options>* on = FindOptionRow<Options>(member);
                ASSERT_TRUE(on) << member.toStdString();
                EXPECT_EQ(on->type, OptionType::Switch);
            }
            if (!f.picks.isEmpty()) {
                const OptionRow<Options>* choice = FindOptionRow<Options>(f.picks);
                ASSERT_TRUE(choice);
                EXPECT_FALSE(FlagWordOf(choice->flag, f.pickedValue).isEmpty());
            }
            // A switch with only its --no- form is turned on by its value option.
            if (f.form == FlagForm::OffSwitch) {
                // An OffSwitch row must be turned on by a Value row that has the same flag name.
                const auto valueRow = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                    return r.flag.form == FlagForm::Value && r.flag.name == f.name;
                });
                ASSERT_NE(valueRow, rows.end());
                EXPECT_TRUE(valueRow->flag.turnsOn.contains(row.member));
            }
            // Every value of a choice's list has a word, and a radio button
            // when it has several. (A position is stored as any number.)
            if (f.value == FlagValue::Word && f.form == FlagForm::Value &&
                qint64(row.max) - row.min < 100) {
                // Checks only ranges narrower than 100, such as min 0 and max 3 checking 0 to 3.
                // The difference is taken in qint64 so that a range like INT_MIN..INT_MAX cannot
                // overflow.
                for (int v = row.min; v <= row.max; ++v)
                    EXPECT_FALSE(FlagWordOf(f, v).isEmpty()) << v;
            }
            // A row with several controls is a radio group, and each button index 0 to n-1 needs a
            // flag word. The size()>1 condition skips rows with a single control.
            for (int i = 0; i < row.controls.size() && row.controls.size() > 1; ++i) {
                EXPECT_FALSE(FlagWordOf(f, i).isEmpty()) << i;
            }
            if (f.value == FlagValue::Custom && f.form == FlagForm::Value) {
                EXPECT_TRUE(row.parse && row.format && !f.expected.isEmpty());
            }
            if (f.value == FlagValue::Digits && f.form == FlagForm::Value) {
                EXPECT_TRUE(f.maxDigits > 0 && !f.expected.isEmpty());
            }
        }
    });
}

// The overloads pick the setter by argument type, so the generic lambda below can store any option
// set.
void Store(SettingsStore& s, const NumberOptions& o) {
    s.setNumberOptions(o);
}
void Store(SettingsStore& s, const DateOptions& o) {
    s.setDateOptions(o);
}
void Store(SettingsStore& s, const TagOptions& o) {
    s.setTagOptions(o);
}
void Store(SettingsStore& s, const IndividualOptions& o) {
    s.setIndividualOptions(o);
}

// The getter is chosen at compile time. Any type other than the first three falls to
// individualOptions().
template <typename Options> Options Stored(const SettingsStore& s) {
    if constexpr (std::is_same_v<Options, NumberOptions>)
        return s.numberOptions();
    else if constexpr (std::is_same_v<Options, DateOptions>)
        return s.dateOptions();
    else if constexpr (std::is_same_v<Options, TagOptions>)
        return s.tagOptions();
    else
        return s.individualOptions();
}

TEST(OptionSchemaTest, EveryStoredValueRoundTripsThroughTheStore) {
    test::TempDir dir;
    // A counter gives each sample its own numbered .conf file, so no sample reads values left by
    // another.
    int file = 0;
    ForEachOptionSet([&](auto defaults) {
        using Options = decltype(defaults);
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            if (row.key.isEmpty())
                continue;
            for (const OptionValue& sample : SampleValues(row)) {
                SCOPED_TRACE((ModeName<Options>() + u' ' + row.member + QStringLiteral(" = ") +
                              ValueText(sample))
                                 .toStdString());
                // Starting from the defaults means the sample is the only member that is set on
                // purpose.
                Options options = defaults;
                row.set(options, sample);
                const QString ini = dir.path(QStringLiteral("%1.conf").arg(++file));
                {
                    SettingsStore store(ini);
                    Store(store, options);
                    ASSERT_TRUE(store.flush());
                }
                // A new store on the same file reads from disk, not from the writer's memory.
                // DifferingMembers then catches any other member the round trip changed.
                const Options back = Stored<Options>(SettingsStore(ini));
                EXPECT_EQ(row.get(back), row.get(options));
                EXPECT_EQ(test::DifferingMembers(back, options, true), QStringList());
            }
        }
    });
}

} // namespace
} // namespace zarnex
