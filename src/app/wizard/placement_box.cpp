/*
 * Builds a reusable block of placement controls for a mode that inserts text into names: a
 * back/front radio pair, an optional one-character separator and an optional clamp pair. Every
 * object name is formed from the prefix, so one mode's block is told apart from another's by name.
 * Every edit is re-emitted as changed.
 */
#include "app/wizard/placement_box.h"

#include "app/wizard/name_field.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace zarnex {

PlacementBox::PlacementBox(const QString& prefix, const Captions& captions, QWidget* parent)
    : QWidget(parent)
    , m_back(new QRadioButton(captions.back))
    , m_front(new QRadioButton(captions.front))
    , m_useSeparator(new QCheckBox(QStringLiteral("Trennzeichen einfügen:")))
    , m_separator(MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("Separator")))
    , m_useClamps(new QCheckBox(captions.clamp))
    , m_clamps(new QComboBox) {
    // With prefix "Number2Number" this yields "RadioButtonNumber2NumberBack".
    m_back->setObjectName(QStringLiteral("RadioButton") + prefix + QStringLiteral("Back"));
    m_front->setObjectName(QStringLiteral("RadioButton") + prefix + QStringLiteral("Front"));
    m_useSeparator->setObjectName(QStringLiteral("CheckBox") + prefix +
                                  QStringLiteral("Separator"));
    m_useClamps->setObjectName(QStringLiteral("CheckBox") + prefix + QStringLiteral("Clamp"));
    m_clamps->setObjectName(QStringLiteral("ComboBox") + prefix + QStringLiteral("Clamp"));
    // setText below fills the field before the textChanged connection exists, so building the box
    // sends no changed.
    m_separator->setMaxLength(1);
    m_separator->setText(QStringLiteral("_"));
    m_separator->setFixedWidth(40);
    m_clamps->addItems({QStringLiteral("( )"), QStringLiteral("[ ]"), QStringLiteral("{ }")});
    // Back is the start state; the button group keeps exactly one of the two checked.
    m_back->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_back);
    group->addButton(m_front);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_back, 0, 0, 1, 3);
    grid->addWidget(m_front, 1, 0, 1, 3);
    grid->addWidget(m_useSeparator, 2, 0);
    grid->addWidget(m_separator, 2, 1);
    grid->addWidget(m_useClamps, 3, 0);
    grid->addWidget(m_clamps, 3, 1);
    grid->setColumnStretch(2, 1);

    connect(m_back, &QRadioButton::clicked, this, &PlacementBox::changed);
    connect(m_front, &QRadioButton::clicked, this, &PlacementBox::changed);
    connect(m_useSeparator, &QCheckBox::clicked, this, &PlacementBox::changed);
    connect(m_useClamps, &QCheckBox::clicked, this, &PlacementBox::changed);
    // Unlike clicked, textChanged and currentIndexChanged also fire on programmatic updates, so
    // loading options into these two fields reports changes.
    connect(m_separator, &QLineEdit::textChanged, this, &PlacementBox::changed);
    connect(m_clamps, &QComboBox::currentIndexChanged, this, &PlacementBox::changed);
}

} // namespace zarnex
