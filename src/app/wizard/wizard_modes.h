#pragma once

#include "base/rename_mode.h"

namespace zarnex {

class OptionsPanel;

// What the window shows differently for each mode, beside what the engine's
// mode descriptor holds: the options panel, the pictures and the design texts
// of the pages, and how the Cancel tile of a running Result page acts. A mode
// whose panel is not built yet keeps the main window's placeholder page.
struct WizardMode {
    RenameMode mode;
    OptionsPanel* (*makePanel)(); // nullptr: no wizard for this mode yet
    const char* picture;          // title picture (SVG resource)
    const char* title;            // page title
    const char* selectText;       // instruction above the tree
    const char* previewStep;      // highlighted word of the preview's step label
    const char* waitText;         // first line of the preview's wait text
    bool resultCancelLeaves;      // Cancel of a running Result page leaves for the main menu
};

const WizardMode& WizardModeOf(RenameMode mode);

} // namespace zarnex
