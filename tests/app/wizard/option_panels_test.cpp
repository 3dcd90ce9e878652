// The options panels over the option tables: every row's control is on its
// mode's panel, and every value a row can hold comes back from the controls.
#include "app/wizard/options_panel.h"
#include "app/wizard/wizard_modes.h"

#include "support/option_samples.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zarnex {
namespace {

using test::ForEachOptionSet;
using test::SampleValues;
using test::ValueText;

TEST(OptionPanelsTest, EveryOptionShowsInItsControlAndComesBack) {
    ForEachOptionSet([](auto defaults) {
        using Options = decltype(defaults);
        const RenameMode mode = ModeOf(ModeOptions(defaults));
        const std::unique_ptr<OptionsPanel> panel(WizardModeOf(mode).makePanel());
        for (const OptionRow<Options>& row : OptionSchema<Options>()) {
            SCOPED_TRACE(row.member.toStdString());
            for (const QString& name : row.controls)
                EXPECT_TRUE(panel->findChild<QWidget*>(name)) << name.toStdString();
            if (row.controls.isEmpty())
                continue;
            for (const OptionValue& sample : SampleValues(row)) {
                SCOPED_TRACE(ValueText(sample).toStdString());
                Options options = defaults;
                row.set(options, sample);
                panel->load(options);
                const ModeOptions back = panel->options();
                EXPECT_EQ(row.get(std::get<Options>(back)), row.get(options));
                EXPECT_EQ(test::DifferingMembers(std::get<Options>(back), options), QStringList());
            }
        }
    });
}

} // namespace
} // namespace zarnex
