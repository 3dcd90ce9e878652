#pragma once

#include "app/widgets/page_frame.h"

class QCheckBox;
class QComboBox;
class QStackedWidget;
class QTableView;
class QTimer;

namespace zarnex {

class PresetBar;

class CaptionedPanel;
class CountLabel;
class FileTree;
class HtmlLabel;
class OptionsPanel;
class PreviewModel;
class ProgressIndicator;
class ResultModel;
struct WizardMode;

// The four pages of a rename wizard. They only hold and lay out their
// controls, named from the mode's object word and the page; the wizard
// drives them.

// Page 1: the tree to tick files in, and the wait state while they are listed.
class SelectionPage : public PageFrame {
    Q_OBJECT
public:
    SelectionPage(const QString& word, const WizardMode& mode, QWidget* parent = nullptr);

    FileTree* tree() const { return m_tree; }
    ProgressIndicator* progress() const { return m_progress; }
    CountLabel* foundLabel() const { return m_found; }
    bool isListing() const;
    void setListing(bool listing);

private:
    HtmlLabel* m_select;
    FileTree* m_tree;
    QWidget* m_wait;
    ProgressIndicator* m_progress;
    CountLabel* m_found;
};

// Page 2: the mode's options panel, the live sample and the default box.
class OptionsPage : public PageFrame {
    Q_OBJECT
public:
    OptionsPage(const QString& word, const WizardMode& mode, OptionsPanel* panel,
                QWidget* parent = nullptr);

    OptionsPanel* panel() const { return m_panel; }
    CaptionedPanel* samplePanel() const { return m_samplePanel; }
    HtmlLabel* sampleLabel() const { return m_sample; }
    QCheckBox* defaultBox() const { return m_default; }
    PresetBar* presetBar() const { return m_presets; }

private:
    OptionsPanel* m_panel;
    CaptionedPanel* m_samplePanel;
    HtmlLabel* m_sample;
    QCheckBox* m_default;
    PresetBar* m_presets;
};

// Page 3: the preview list (with the six orders where the mode lets the user
// order), the count of rows with conflicts, and the building state.
class PreviewPage : public PageFrame {
    Q_OBJECT
public:
    PreviewPage(const QString& word, const WizardMode& mode, bool userOrder,
                QWidget* parent = nullptr);

    PreviewModel* model() const { return m_model; }
    QTableView* list() const { return m_list; }
    CaptionedPanel* listPanel() const { return m_panel; }
    // nullptr where the mode has no order of the user's.
    QComboBox* sortBox() const { return m_sort; }
    // Rows the run will refuse; the items are the tool tips of the marks.
    CountLabel* conflictLabel() const { return m_conflicts; }
    // Rows whose new name is taken: the run asks before it replaces a file.
    CountLabel* askLabel() const { return m_asks; }
    // Rows whose new name starts with a dot: renamed, but hidden then.
    CountLabel* hiddenLabel() const { return m_hidden; }
    // The three counts from the rows the model holds now.
    void showMarks();
    // The folders and ticked items the listing could not read; the tool tip
    // names them.
    CountLabel* unreadLabel() const { return m_unread; }
    ProgressIndicator* progress() const { return m_progress; }
    bool isBuilding() const;
    void setBuilding(bool building);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showWarningColour();

    PreviewModel* m_model;
    QStackedWidget* m_stack;
    CaptionedPanel* m_panel;
    QComboBox* m_sort = nullptr;
    CountLabel* m_conflicts;
    CountLabel* m_asks;
    CountLabel* m_hidden;
    CountLabel* m_unread;
    QTableView* m_list;
    QWidget* m_wait;
    ProgressIndicator* m_progress;
    QTimer* m_waitDelay;
    bool m_building = false;
};

// The Result page: the run's progress in the wait label, then the result list
// and the totals.
class ResultPage : public PageFrame {
    Q_OBJECT
public:
    ResultPage(const QString& word, const WizardMode& mode, QWidget* parent = nullptr);

    ResultModel* model() const { return m_model; }
    QTableView* list() const { return m_list; }
    HtmlLabel* waitLabel() const { return m_waitLabel; }
    ProgressIndicator* progress() const { return m_progress; }
    bool isRunning() const;
    void setRunning(bool running);

private:
    ResultModel* m_model;
    HtmlLabel* m_waitLabel;
    ProgressIndicator* m_progress;
    QTableView* m_list;
};

} // namespace zarnex
