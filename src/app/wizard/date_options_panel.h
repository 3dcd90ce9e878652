#pragma once

#include "app/wizard/options_panel.h"

class QComboBox;

namespace zarnex {

class FilenameBlock;
class TemplatePanel;

// The Dating options: the shared file-name block, and a "Datum" panel with
// the placement, the date source, the date template and its seven tiles.
class DateOptionsPanel : public OptionsPanel {
    Q_OBJECT
public:
    explicit DateOptionsPanel(QWidget* parent = nullptr);

    void load(const ModeOptions& options) override;
    ModeOptions options() const override;
    void setMessageCaptions(const MessageTable& messages) override;
    QWidget* templateField() const override;

    FilenameBlock* filenameBlock() const { return m_filename; }
    TemplatePanel* datePanel() const { return m_datePanel; }
    QComboBox* sourceBox() const { return m_source; }

private:
    FilenameBlock* m_filename;
    TemplatePanel* m_datePanel;
    QComboBox* m_source;
};

} // namespace zarnex
