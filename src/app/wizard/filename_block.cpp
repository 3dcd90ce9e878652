/*
 * Builds the file-name block as a grid: five exclusive choices in a button group, the fields each
 * choice reads beside or below it, and two power-tool boxes, with an empty stretch row last so
 * everything packs at the top. Every edit, choice, conversion pick or box toggle is forwarded to
 * the one changed signal, so an owner listens there and reads values back through the accessors.
 * addBelow later puts extra controls into that stretch row. PlaceBesideFilenameBlock splits an
 * owner's width evenly between the block and a mode's own panel.
 */
#include "app/wizard/filename_block.h"

#include "app/wizard/name_field.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>

namespace zarnex {

namespace {

// Makes an unparented label; the layout it is added to gives it its parent.
QLabel* smallLabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

FilenameBlock::FilenameBlock(const QString& word, QWidget* parent)
    : CaptionedPanel(QStringLiteral("AdvSmoothPanel") + word + QStringLiteral("2Filename"),
                     QStringLiteral("Dateiname"), parent) {
    // Every object name in the block is built from this prefix, so the word "Date" gives, for
    // example, "RadioButtonDate2FilenameNew" and "AdvEditDate2FilenameReplaceOld".
    const QString prefix = word + QStringLiteral("2Filename");
    // roles and captions are read by the same index. Index i is also the button's group id and its
    // slot in m_choices, which choiceButton reads by int(FilenameChoice).
    const char* roles[5] = {"Original", "New", "Replace", "Add", "Convert"};
    const char* captions[5] = {"Original-Dateinamen beibehalten", "Neuen Dateinamen verwenden",
                               "Im Original-Dateinamen ersetzen", "An Original-Dateinamen anfügen",
                               "Original-Dateinamen umwandeln"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_choices[i] = new QRadioButton(QString::fromUtf8(captions[i]));
        m_choices[i]->setObjectName(QStringLiteral("RadioButton") + prefix +
                                    QLatin1String(roles[i]));
        // The captions stay whole; the fields beside them give way.
        m_choices[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Ids 0 to 4 follow the array order; idClicked below uses them only to raise changed.
        group->addButton(m_choices[i], i);
    }
    // The group makes the choices exclusive; the first, keeping the original name, starts checked
    // so that one choice holds from the start.
    m_choices[0]->setChecked(true);

    m_new = MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("New"));
    m_replaceOld = MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("ReplaceOld"));
    m_replaceNew = MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("ReplaceNew"));
    m_addFront = MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("AddFront"));
    m_addEnd = MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("AddEnd"));
    m_convert = new QComboBox;
    m_convert->setObjectName(QStringLiteral("ComboBox") + prefix + QStringLiteral("Convert"));
    m_convert->addItems({QStringLiteral("Dateinamen in Großbuchstaben"),
                         QStringLiteral("Extension in Großbuchstaben"),
                         QStringLiteral("Dateinamen & Extension in Großbuchstaben"),
                         QStringLiteral("Dateinamen in Kleinbuchstaben"),
                         QStringLiteral("Extension in Kleinbuchstaben"),
                         QStringLiteral("Dateinamen & Extension in Kleinbuchstaben"),
                         QStringLiteral("Anfangsbuchstaben in Großbuchstaben"),
                         QStringLiteral("Nur erstes Zeichen in Großbuchstaben"),
                         QStringLiteral("Umlaute und Akzente ersetzen")});
    // The conversions are long phrases: the box gets a line of its own below
    // its choice and takes the width of that line.
    m_convert->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With AdjustToMinimumContentsLengthWithIcon the box asks for room for only 8 characters, not
    // its longest entry, so the long phrases do not widen the block; the Expanding policy then
    // stretches it over its line.
    m_convert->setMinimumContentsLength(8);
    m_convert->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* replace = new QHBoxLayout;
    replace->setSpacing(6);
    replace->addWidget(m_replaceOld, 1);
    replace->addWidget(smallLabel(QStringLiteral("Label") + prefix + QStringLiteral("Replace"),
                                  QStringLiteral("durch")));
    replace->addWidget(m_replaceNew, 1);
    // The original name between the two added texts; a sign, not a word.
    auto* add = new QHBoxLayout;
    add->setSpacing(6);
    add->addWidget(m_addFront, 1);
    add->addWidget(
        smallLabel(QStringLiteral("Label") + prefix + QStringLiteral("Add2"), QStringLiteral("…")));
    add->addWidget(m_addEnd, 1);

    // Power tools: the old text as a regular expression; equal names made unique.
    m_replaceRegex = new QCheckBox(QStringLiteral("Regulärer Ausdruck"));
    m_replaceRegex->setObjectName(QStringLiteral("CheckBox") + prefix +
                                  QStringLiteral("ReplaceRegex"));
    m_makeUnique = new QCheckBox(QStringLiteral("Gleiche Namen eindeutig machen"));
    m_makeUnique->setObjectName(QStringLiteral("CheckBox") + prefix + QStringLiteral("MakeUnique"));

    // Grid rows: 0 keep, 1 new name, 2 replace, 3 regex box, 4 add, 5 convert choice, 6 conversion
    // box, 7 make unique, 8 the stretch row. Column 1, the field column, takes the spare width.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_choices[0], 0, 0, 1, 2);
    grid->addWidget(m_choices[1], 1, 0);
    grid->addWidget(m_new, 1, 1);
    grid->addWidget(m_choices[2], 2, 0);
    grid->addLayout(replace, 2, 1);
    // Under the caption of its choice, past the round button, over both columns
    // (in the field column it would squeeze the captions).
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    // indent is the radio indicator's width plus its label spacing, so the box lines up with the
    // caption text of the replace choice above it.
    auto* regex = new QHBoxLayout;
    regex->setContentsMargins(indent, 0, 0, 0);
    regex->addWidget(m_replaceRegex);
    regex->addStretch(1);
    grid->addLayout(regex, 3, 0, 1, 2);
    grid->addWidget(m_choices[3], 4, 0);
    grid->addLayout(add, 4, 1);
    grid->addWidget(m_choices[4], 5, 0, 1, 2);
    // Under the caption of its choice, past the round button.
    auto* convert = new QHBoxLayout;
    convert->setContentsMargins(indent, 0, 0, 0);
    convert->addWidget(m_convert);
    grid->addLayout(convert, 6, 0, 1, 2);
    grid->addWidget(m_makeUnique, 7, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);

    connect(group, &QButtonGroup::idClicked, this, &FilenameBlock::changed);
    for (QLineEdit* field : {m_new, m_replaceOld, m_replaceNew, m_addFront, m_addEnd})
        connect(field, &QLineEdit::textChanged, this, &FilenameBlock::changed);
    connect(m_convert, &QComboBox::currentIndexChanged, this, &FilenameBlock::changed);
    // Switching the regex box changes what the two replace fields accept: the old text becomes a
    // free pattern, and the new text may also hold backslashes. Switching it off brings back the
    // name rules, with brackets refused. changed is emitted only after both validators are set.
    connect(m_replaceRegex, &QCheckBox::toggled, this, [this](bool on) {
        SetFieldText(m_replaceOld, on ? FieldText::Pattern : FieldText::Name);
        SetFieldText(m_replaceNew, on ? FieldText::Replacement : FieldText::Name);
        emit changed();
    });
    connect(m_makeUnique, &QCheckBox::toggled, this, &FilenameBlock::changed);
}

// Precondition: choice converts to 0 to 4, in the order of roles in the constructor.
QRadioButton* FilenameBlock::choiceButton(FilenameChoice choice) const {
    return m_choices[int(choice)];
}

void FilenameBlock::addBelow(QWidget* control) {
    // Relies on the panel's layout being the grid made in the constructor, and on its last row
    // being the empty stretch row.
    auto* grid = static_cast<QGridLayout*>(layout());
    // Into the stretch row, which moves one row down.
    const int row = grid->rowCount() - 1;
    // Example: the constructor leaves rows 0 to 8, with row 8 stretching. The first call puts
    // control on row 8 across both columns and moves the stretch to row 9; the next call uses row
    // 9, and so on.
    grid->setRowStretch(row, 0);
    grid->addWidget(control, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
}

void PlaceBesideFilenameBlock(QWidget* owner, FilenameBlock* block, QWidget* panel) {
    // The layout is installed on owner, so owner should have no layout yet; Qt does not replace an
    // existing one.
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* w : {static_cast<QWidget*>(block), panel}) {
        // An Ignored horizontal policy makes the layout disregard both widgets' size hints, so the
        // equal stretch of 1 gives each half the width. Each widget keeps its own vertical policy.
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
        layout->addWidget(w, 1);
    }
}

} // namespace zarnex
