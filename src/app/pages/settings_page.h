#pragma once

#include "app/widgets/page_frame.h"
#include "settings/settings_store.h"

class QCheckBox;
class QLabel;

namespace zarnex {

class CaptionedPanel;
class HtmlLabel;
class PresetsPanel;

// The settings page: three check boxes with their explanations, Apply at the
// bottom right and Cancel at the bottom left. It shows and reads values; the
// window decides what is stored.
class SettingsPage : public PageFrame {
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);

    void load(const ProgramSettings& s);
    ProgramSettings values() const;

    QCheckBox* updateBox() const { return m_update; }
    QCheckBox* windowBox() const { return m_window; }
    QCheckBox* logsBox() const { return m_logs; }
    QCheckBox* contrastBox() const { return m_contrast; }
    // The folder the protocols go to, as it is on this machine.
    QLabel* logsFolderLabel() const { return m_logsFolder; }
    CaptionedPanel* panel() const { return m_panel; }
    PresetsPanel* presetsPanel() const { return m_presets; }

signals:
    void applyClicked();
    void cancelClicked();

private:
    void showLogsFolder();

    QCheckBox* m_update;
    QCheckBox* m_window;
    QCheckBox* m_logs;
    QCheckBox* m_contrast;
    QLabel* m_logsFolder;
    CaptionedPanel* m_panel;
    PresetsPanel* m_presets;
};

} // namespace zarnex
