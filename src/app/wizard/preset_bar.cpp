/*
 * Shows an editable list of preset names with Load and Save buttons and turns their clicks into
 * requests carrying the list's current text. The wizard acts on those requests and refills the
 * list through setNames.
 */
#include "app/wizard/preset_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarnex {

PresetBar::PresetBar(const QString& word, QWidget* parent)
    : QWidget(parent)
    , m_names(new QComboBox)
    , m_load(new QPushButton(QStringLiteral("Laden")))
    , m_save(new QPushButton(QStringLiteral("Speichern"))) {
    setObjectName(QStringLiteral("Panel") + word + QStringLiteral("2Presets"));
    auto* label = new QLabel(QStringLiteral("Voreinstellung:"));
    label->setObjectName(QStringLiteral("Label") + word + QStringLiteral("2Presets"));
    m_names->setObjectName(QStringLiteral("ComboBox") + word + QStringLiteral("2Presets"));
    m_names->setEditable(true);
    // NoInsert keeps Enter from adding the typed name to the list, so its items change only
    // through setNames.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumContentsLength(14);
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(m_names);
    m_load->setObjectName(QStringLiteral("Button") + word + QStringLiteral("2PresetLoad"));
    m_save->setObjectName(QStringLiteral("Button") + word + QStringLiteral("2PresetSave"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label);
    layout->addWidget(m_names);
    layout->addWidget(m_load);
    layout->addWidget(m_save);

    connect(m_load, &QPushButton::clicked, this,
            [this] { emit loadRequested(m_names->currentText()); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { emit saveRequested(m_names->currentText()); });
}

void PresetBar::setNames(const QStringList& names) {
    // clear() empties the edit text as well, so the typed name is kept first and put back even
    // when it is not among the new names.
    const QString typed = m_names->currentText();
    m_names->clear();
    m_names->addItems(names);
    m_names->setCurrentText(typed);
}

} // namespace zarnex
