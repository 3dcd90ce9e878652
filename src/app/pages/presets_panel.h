#pragma once

#include "app/widgets/captioned_panel.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarnex {

class MessageTable;
class TaskDialog;

// The presets of the settings page in one line: the presets of one mode at a
// time, the one chosen renamed to the name typed or deleted after a question. Presets are saved and
// loaded on the options pages.
class PresetsPanel : public CaptionedPanel {
    Q_OBJECT
public:
    explicit PresetsPanel(QWidget* parent = nullptr);

    // The names as the preset folder holds them now.
    void refresh();
    // Where failures are told and the delete question is asked.
    void setDialogs(TaskDialog* message, TaskDialog* question, const MessageTable* messages);

    QComboBox* modeBox() const { return m_mode; }
    QComboBox* list() const { return m_list; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void renameChosen();
    void deleteChosen();
    void tell(const QString& text);

    QComboBox* m_mode;
    QComboBox* m_list;
    QLineEdit* m_name;
    QPushButton* m_rename;
    QPushButton* m_delete;
    TaskDialog* m_message = nullptr;
    TaskDialog* m_question = nullptr;
    const MessageTable* m_messages = nullptr;
};

} // namespace zarnex
