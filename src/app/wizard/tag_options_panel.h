#pragma once

#include "app/wizard/options_panel.h"

class QCheckBox;

namespace zarnex {

class FilenameBlock;
class TemplatePanel;

// The Tagging options: the shared file-name block, and a "Tags" panel with
// the placement, the tag template and its six tiles.
class TagOptionsPanel : public OptionsPanel {
    Q_OBJECT
public:
    explicit TagOptionsPanel(QWidget* parent = nullptr);

    void load(const ModeOptions& options) override;
    ModeOptions options() const override;
    void setMessageCaptions(const MessageTable& messages) override;
    QWidget* templateField() const override;

    FilenameBlock* filenameBlock() const { return m_filename; }
    TemplatePanel* tagsPanel() const { return m_tagsPanel; }
    QCheckBox* onlyId3v1() const { return m_onlyId3v1; }

private:
    FilenameBlock* m_filename;
    TemplatePanel* m_tagsPanel;
    QCheckBox* m_onlyId3v1;
};

} // namespace zarnex
