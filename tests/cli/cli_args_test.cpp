// The reading of the command line over the option tables, in process.
#include "cli/cli_args.h"
#include "cli/cli_help.h"

#include "support/option_samples.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::ForEachOptionSet;
using test::SampleValues;
using test::ValueText;

const SettingsStore& NoStore() {
    ADD_FAILURE() << "the stored defaults were asked for";
    std::abort();
}

// Each value of each option, written as flags by the table and read back by
// the parser, gives the options it was written from.
TEST(CliArgsTest, EveryOptionRoundTripsThroughTheCommandLine) {
    ForEachOptionSet([](auto defaults) {
        using Options = decltype(defaults);
        const QString word = ModeWord(ModeOf(ModeOptions(defaults)));
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            for (const OptionValue& sample : SampleValues(row)) {
                Options options = defaults;
                row.set(options, sample);
                const QStringList args =
                    QStringList{word} + CommandLineOf(options) + QStringList{"file"};
                SCOPED_TRACE((row.member + QStringLiteral(" = ") + ValueText(sample) +
                              QStringLiteral(": ") + args.join(u' '))
                                 .toStdString());
                const CliParseResult parsed = ParseCommandLine(args, NoStore);
                ASSERT_EQ(parsed.error, QString());
                const Options& back = std::get<Options>(parsed.request.options);
                EXPECT_EQ(row.get(back), row.get(options));
                EXPECT_EQ(test::DifferingMembers(back, options), QStringList());
            }
        }
    });
}

// A flag of the table that the mode's help leaves out is a flag nobody finds;
// suggestions and completion know every spelling and every word.
TEST(CliArgsTest, EveryFlagIsInItsModesHelpSuggestionsAndWords) {
    ForEachOptionSet([](auto defaults) {
        using Options = decltype(defaults);
        const RenameMode mode = ModeOf(ModeOptions(defaults));
        const QString help = HelpText(mode);
        const QStringList known = CommandOptions(ModeWord(mode));
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            const OptionFlag& f = row.flag;
            if (f.form == FlagForm::None)
                continue;
            SCOPED_TRACE((ModeWord(mode) + QStringLiteral(" --") + f.name).toStdString());
            EXPECT_TRUE(help.contains(QStringLiteral("--") + f.name + u' ') ||
                        help.contains(QStringLiteral("--no-") + f.name + u' '));
            QStringList words;
            for (const FlagWord& w : f.words)
                words << w.word;
            if (f.form == FlagForm::Value) {
                EXPECT_EQ(OptionWords(ModeWord(mode), f.name), words);
            }
            if (f.form != FlagForm::OffSwitch) {
                EXPECT_TRUE(known.contains(f.name));
            }
            if (f.form != FlagForm::Value) {
                EXPECT_TRUE(known.contains(QStringLiteral("no-") + f.name));
            }
        }
    });
}

} // namespace
} // namespace zarnex
