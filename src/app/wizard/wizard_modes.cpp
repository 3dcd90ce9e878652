/*
 * Holds one WizardMode entry per rename mode in a table indexed by the mode's integer value, and
 * hands each entry out by mode. Each entry pairs the mode with a factory for its options panel,
 * its title picture and its design texts. All four entries have a factory, and only Individual
 * sets resultCancelLeaves.
 */
#include "app/wizard/wizard_modes.h"

#include "app/wizard/date_options_panel.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/number_options_panel.h"
#include "app/wizard/tag_options_panel.h"

namespace zarnex {

namespace {

// Each factory returns a new panel with no parent; OptionsPage reparents it into its content, and
// from then on the page owns it.
OptionsPanel* MakeNumberPanel() {
    return new NumberOptionsPanel;
}

OptionsPanel* MakeDatePanel() {
    return new DateOptionsPanel;
}

OptionsPanel* MakeTagPanel() {
    return new TagOptionsPanel;
}

OptionsPanel* MakeIndividualPanel() {
    return new IndividualOptionsPanel;
}

// In the order of RenameMode.
const WizardMode kModes[kRenameModeCount] = {
    {RenameMode::Numbering, MakeNumberPanel, ":/pictures/numbering.svg", "Nummerieren",
     "Wählen Sie Dateien aus, die Sie nummerieren möchten.", "Reihenfolge",
     "Dateien werden sortiert.", false},
    {RenameMode::Dating, MakeDatePanel, ":/pictures/dating.svg", "Datieren",
     "Wählen Sie Dateien aus, die Sie anhand eines Datums umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", false},
    {RenameMode::Tagging, MakeTagPanel, ":/pictures/tagging.svg", "Taggen",
     "Wählen Sie Dateien aus, die Sie anhand von ID3-Tags umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", false},
    {RenameMode::Individual, MakeIndividualPanel, ":/pictures/individual.svg", "Individuell",
     "Wählen Sie Dateien aus, die Sie individuell umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", true},
};

} // namespace

// Indexes the table by int(mode), so the table's order must match RenameMode's values and mode
// must be one of the kRenameModeCount modes.
const WizardMode& WizardModeOf(RenameMode mode) {
    return kModes[int(mode)];
}

} // namespace zarnex
