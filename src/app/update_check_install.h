#pragma once

namespace zarnex {

class MainWindow;
class UpdateController;

// Gives the window its update check: the popup under the version label, the
// manual check from the label's top line and the window's dialogs for what
// the check reports. The caller runs checkAtStartup() once the language is
// applied, as the last start-up step.
UpdateController* InstallUpdateCheck(MainWindow& window);

} // namespace zarnex
