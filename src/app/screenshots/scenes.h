#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace zarnex {

class MainWindow;

// One picture of the screenshot helper: puts the window into a state and
// answers the widget to grab (the window itself, or a dialog).
struct ScreenshotScene {
    const char* name;
    std::function<QWidget*(MainWindow&)> prepare;
    // A dialog looks the same at every window size: one picture per language.
    bool dialog = false;
};

// Every page worth a picture, in the order they are taken. A new page adds
// one entry here.
std::vector<ScreenshotScene> ScreenshotScenes();

} // namespace zarnex
