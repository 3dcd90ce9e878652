#include "app/wizard/wizard_modes.h"

#include "app/wizard/number_options_panel.h"

namespace zarnex {

namespace {

OptionsPanel* MakeNumberPanel() {
    return new NumberOptionsPanel;
}

// In the order of RenameMode.
const WizardMode kModes[kRenameModeCount] = {
    {RenameMode::Numbering, MakeNumberPanel, ":/pictures/numbering.svg", "Nummerieren",
     "Wählen Sie Dateien aus, die Sie nummerieren möchten.", "Reihenfolge",
     "Dateien werden sortiert.", false},
    {RenameMode::Dating, nullptr, ":/pictures/dating.svg", "Datieren",
     "Wählen Sie Dateien aus, die Sie anhand eines Datums umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", false},
    {RenameMode::Tagging, nullptr, ":/pictures/tagging.svg", "Taggen",
     "Wählen Sie Dateien aus, die Sie anhand von ID3-Tags umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", false},
    {RenameMode::Individual, nullptr, ":/pictures/individual.svg", "Individuell",
     "Wählen Sie Dateien aus, die Sie individuell umbenennen möchten.", "Vorschau",
     "Vorschau wird generiert.", true},
};

} // namespace

const WizardMode& WizardModeOf(RenameMode mode) {
    return kModes[int(mode)];
}

} // namespace zarnex
