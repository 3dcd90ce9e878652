/*
 * Shows the presets of one rename mode in a single row and lets the user rename or delete the
 * chosen one. The mode box drives refresh, which builds the list from a Presets object for that
 * mode. Picking a list entry copies its name into the edit field, so a rename starts from the old
 * name. Rename and delete both act on the entry chosen in the list, report failures through the
 * dialogs given to setDialogs, and refresh afterwards so the list matches what the presets now
 * hold.
 */
#include "app/pages/presets_panel.h"

#include "app/widgets/task_dialog.h"
#include "i18n/message_table.h"
#include "run/presets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zarnex {

PresetsPanel::PresetsPanel(QWidget* parent)
    : CaptionedPanel(QStringLiteral("AdvSmoothPanelSettingsPresets"),
                     QStringLiteral("Voreinstellungen"), parent)
    , m_mode(new QComboBox)
    , m_list(new QComboBox)
    , m_name(new QLineEdit)
    , m_rename(new QPushButton(QStringLiteral("Umbenennen")))
    , m_delete(new QPushButton(QStringLiteral("Löschen"))) {
    m_mode->setObjectName(QStringLiteral("ComboBoxSettingsPresetMode"));
    // In the order of the modes.
    m_mode->addItems({QStringLiteral("Nummerieren"), QStringLiteral("Datieren"),
                      QStringLiteral("Taggen"), QStringLiteral("Individuell")});
    m_list->setObjectName(QStringLiteral("ComboBoxSettingsPresets"));
    m_name->setObjectName(QStringLiteral("AdvEditSettingsPresetName"));
    m_name->setPlaceholderText(QStringLiteral("Neuer Name"));
    m_rename->setObjectName(QStringLiteral("ButtonSettingsPresetRename"));
    m_delete->setObjectName(QStringLiteral("ButtonSettingsPresetDelete"));

    m_list->setMinimumContentsLength(16);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 10);
    row->setSpacing(8);
    row->addWidget(m_mode);
    row->addWidget(m_list, 1);
    row->addWidget(m_name, 1);
    row->addWidget(m_rename);
    row->addWidget(m_delete);

    // Connected after the items are added, so filling the mode box triggers nothing; the explicit
    // refresh below fills the list the first time.
    connect(m_mode, &QComboBox::currentIndexChanged, this, &PresetsPanel::refresh);
    // Also fires when refresh clears and refills the list, so afterwards the field holds the first
    // name, or is empty when the mode has no presets.
    connect(m_list, &QComboBox::currentTextChanged, m_name, &QLineEdit::setText);
    connect(m_rename, &QPushButton::clicked, this, &PresetsPanel::renameChosen);
    connect(m_delete, &QPushButton::clicked, this, &PresetsPanel::deleteChosen);
    refresh();
}

void PresetsPanel::setDialogs(TaskDialog* message, TaskDialog* question,
                              const MessageTable* messages) {
    m_message = message;
    m_question = question;
    m_messages = messages;
}

void PresetsPanel::refresh() {
    m_list->clear();
    // currentIndex is -1 only while the mode box is empty; the clamp then falls back to mode 0.
    m_list->addItems(Presets(RenameMode(std::max(0, m_mode->currentIndex()))).names());
}

void PresetsPanel::tell(const QString& text) {
    // Without a message dialog or a message table, nothing is shown.
    if (m_message && m_messages)
        m_message->ask(m_messages->text(Msg::PresetSaveTitle), text);
}

void PresetsPanel::renameChosen() {
    // With an empty list there is nothing chosen to act on.
    if (m_list->currentIndex() < 0)
        return;
    const QString from = m_list->currentText();
    const QString to = m_name->text();
    // The new name is checked before any preset is touched; a bad name is only reported.
    if (!ValidPresetName(to)) {
        tell(m_messages ? m_messages->text(Msg::PresetBadName) : QString());
        return;
    }
    const QString error = Presets(RenameMode(m_mode->currentIndex())).rename(from, to);
    // An empty error string means the rename went through; in either case the list is read again.
    if (!error.isEmpty())
        tell(error);
    refresh();
}

void PresetsPanel::deleteChosen() {
    if (m_list->currentIndex() < 0)
        return;
    const QString name = m_list->currentText();
    // Only an explicit Yes goes on; any other answer keeps the preset.
    if (m_question && m_messages &&
        m_question->ask(m_messages->text(Msg::PresetSaveTitle),
                        m_messages->text(Msg::PresetDeleteText).arg(name)) != TaskDialog::kYes)
        return;
    const QString error = Presets(RenameMode(m_mode->currentIndex())).remove(name);
    if (!error.isEmpty())
        tell(error);
    refresh();
}

} // namespace zarnex
