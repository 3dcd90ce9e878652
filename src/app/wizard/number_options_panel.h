#pragma once

#include "app/wizard/options_panel.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zarnex {

class CaptionedPanel;
class FilenameBlock;
class PlacementBox;

// The Numbering options: the shared file-name block, and a "Nummerierung"
// panel with the placement of the number, zero padding, its width and the
// start number.
class NumberOptionsPanel : public OptionsPanel {
    Q_OBJECT
public:
    explicit NumberOptionsPanel(QWidget* parent = nullptr);

    void load(const ModeOptions& options) override;
    ModeOptions options() const override;
    void setMessageCaptions(const MessageTable& messages) override;
    void selectionListed(qint64 fileCount) override;

    FilenameBlock* filenameBlock() const { return m_filename; }
    PlacementBox* placement() const { return m_placement; }
    QCheckBox* nullsBox() const { return m_useNulls; }
    QComboBox* widthChoice() const { return m_widthChoice; }
    QSpinBox* widthField() const { return m_width; }
    QCheckBox* startBox() const { return m_setStart; }
    QSpinBox* startField() const { return m_start; }
    QCheckBox* naturalOrderBox() const { return m_naturalOrder; }

private:
    void enableWidth();

    FilenameBlock* m_filename;
    CaptionedPanel* m_numberPanel;
    PlacementBox* m_placement;
    QCheckBox* m_useNulls;
    QComboBox* m_widthChoice;
    QSpinBox* m_width;
    QCheckBox* m_setStart;
    QSpinBox* m_start;
    QCheckBox* m_naturalOrder = nullptr;
};

} // namespace zarnex
