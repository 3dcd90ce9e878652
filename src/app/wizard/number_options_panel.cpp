/*
 * Builds the Numbering mode's option controls and moves NumberOptions in and out of them. The
 * constructor places a file-name block beside a captioned panel. That panel holds a PlacementBox
 * and a grid of padding, digit width, start number and ordering boxes. Every user edit is routed
 * to the panel's changed signal. load and options go through LoadControls and ReadControls, which
 * find each control by its object name. selectionListed raises the digits field's floor to fit
 * each new listing.
 */
#include "app/wizard/number_options_panel.h"

#include "app/widgets/captioned_panel.h"
#include "app/wizard/filename_block.h"
#include "app/wizard/option_controls.h"
#include "app/wizard/placement_box.h"
#include "i18n/message_table.h"
#include "naming/name_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// A number field that looks like the other text fields and never holds
// anything but a whole number in its range.
QSpinBox* numberField(const QString& name, int minimum, int maximum, const QString& widest) {
    // The spin box is created without a parent; it becomes owned by the panel once the layouts
    // below place it inside m_numberPanel.
    auto* field = new QSpinBox;
    field->setObjectName(name);
    field->setRange(minimum, maximum);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A typed value outside the range is pulled to the nearest bound when editing ends: 150 in the
    // digits field (1 to 99) becomes 99.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The width is the pixel advance of the widest text the field must show, plus 20 pixels, so
    // the field is sized to its content rather than stretched by the grid.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(widest) + 20);
    return field;
}

} // namespace

NumberOptionsPanel::NumberOptionsPanel(QWidget* parent)
    : OptionsPanel(parent)
    , m_filename(new FilenameBlock(QStringLiteral("Number")))
    , m_numberPanel(new CaptionedPanel(QStringLiteral("AdvSmoothPanelNumber2Number"),
                                       QStringLiteral("Nummerierung")))
    , m_placement(new PlacementBox(QStringLiteral("Number2Number"),
                                   {QStringLiteral("Nummerierung hinter Dateinamen anfügen"),
                                    QStringLiteral("Nummerierung vor Dateinamen anfügen"),
                                    QStringLiteral("Nummerierung einklammern")}))
    , m_useNulls(new QCheckBox(QStringLiteral("Mit Nullen auffüllen")))
    , m_widthChoice(new QComboBox)
    , m_width(
          numberField(QStringLiteral("AdvEditNumber2NumberNumbers"), 1, 99, QStringLiteral("99")))
    , m_setStart(new QCheckBox(QStringLiteral("Startnummer vergeben:")))
    , m_start(numberField(QStringLiteral("AdvEditNumber2NumberStart"), 0, 999999999,
                          QStringLiteral("9999999999"))) {
    // These object names are what LoadControls and ReadControls search for below the panel;
    // renaming a control unbinds it from its option row.
    setObjectName(QStringLiteral("PanelNumber2Options"));
    m_useNulls->setObjectName(QStringLiteral("CheckBoxNumber2NumberNull"));
    m_widthChoice->setObjectName(QStringLiteral("ComboBoxNumber2NumberNumbers"));
    // Index 0 means automatic and index 1 custom; enableWidth switches the digits field on only at
    // index 1.
    m_widthChoice->addItems({QStringLiteral("automatisch"), QStringLiteral("benutzerdefiniert")});
    m_setStart->setObjectName(QStringLiteral("CheckBoxNumber2NumberStart"));
    auto* widthLabel = new QLabel(QStringLiteral("Anzahl der Ziffern:"));
    widthLabel->setObjectName(QStringLiteral("LabelNumber2NumberNumbers"));

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(10);
    numbers->setVerticalSpacing(6);
    numbers->addWidget(m_useNulls, 0, 0, 1, 3);
    auto* width = new QHBoxLayout;
    width->setSpacing(8);
    width->addWidget(m_widthChoice, 1);
    width->addWidget(m_width);
    numbers->addWidget(widthLabel, 1, 0);
    numbers->addLayout(width, 1, 1);
    numbers->addWidget(m_setStart, 2, 0);
    numbers->addWidget(m_start, 2, 1, Qt::AlignLeft);
    // Power tools: the name orders count digit runs by their value.
    m_naturalOrder = new QCheckBox(QStringLiteral("Natürliche Reihenfolge (2 vor 10)"));
    m_naturalOrder->setObjectName(QStringLiteral("CheckBoxNumber2NumberNaturalOrder"));
    numbers->addWidget(m_naturalOrder, 3, 0, 1, 3);
    // clicked fires only on user clicks, not on the setChecked calls made by load, so loading
    // options reports no change through these boxes.
    connect(m_naturalOrder, &QCheckBox::clicked, this, &OptionsPanel::changed);
    // Numbering per folder
    auto* perFolder = new QCheckBox(QStringLiteral("In jedem Ordner neu zählen"));
    perFolder->setObjectName(QStringLiteral("CheckBoxNumber2NumberPerFolder"));
    numbers->addWidget(perFolder, 4, 0, 1, 3);
    connect(perFolder, &QCheckBox::clicked, this, &OptionsPanel::changed);
    // Companion files
    auto* companions = new QCheckBox(QStringLiteral("Begleitdateien gemeinsam nummerieren"));
    companions->setObjectName(QStringLiteral("CheckBoxNumber2NumberCompanions"));
    numbers->addWidget(companions, 5, 0, 1, 3);
    connect(companions, &QCheckBox::clicked, this, &OptionsPanel::changed);
    // Column 2 holds nothing and takes all spare width, keeping columns 0 and 1 at their natural
    // size.
    numbers->setColumnStretch(2, 1);
    // The width line belongs to the padding box.
    numbers->setColumnMinimumWidth(0, 0);

    auto* inner = new QVBoxLayout(m_numberPanel);
    inner->setContentsMargins(10, 8, 10, 10);
    inner->setSpacing(10);
    inner->addWidget(m_placement);
    inner->addLayout(numbers);
    inner->addStretch(1);

    PlaceBesideFilenameBlock(this, m_filename, m_numberPanel);

    connect(m_filename, &FilenameBlock::changed, this, &OptionsPanel::changed);
    connect(m_placement, &PlacementBox::changed, this, &OptionsPanel::changed);
    connect(m_useNulls, &QCheckBox::clicked, this, &OptionsPanel::changed);
    connect(m_setStart, &QCheckBox::clicked, this, &OptionsPanel::changed);
    // activated comes only from a user choice; setCurrentIndex during load does not send it, which
    // is why load calls enableWidth itself.
    connect(m_widthChoice, &QComboBox::activated, this, [this] {
        enableWidth();
        emit changed();
    });
    // valueChanged also fires for setValue during load and for a minimum raised in
    // selectionListed; the wizard ignores changes that arrive while its loading flag is set.
    connect(m_width, &QSpinBox::valueChanged, this, &OptionsPanel::changed);
    connect(m_start, &QSpinBox::valueChanged, this, &OptionsPanel::changed);
    // Matches the field to the initial choice, automatic, so the digits field starts disabled.
    enableWidth();
}

void NumberOptionsPanel::enableWidth() {
    m_width->setEnabled(m_widthChoice->currentIndex() == 1);
}

void NumberOptionsPanel::load(const ModeOptions& options) {
    // get_if yields null when the variant holds another mode's options; the controls then keep
    // what they show.
    const auto* o = std::get_if<NumberOptions>(&options);
    if (o == nullptr)
        return;
    LoadControls(this, *o);
    enableWidth();
}

ModeOptions NumberOptionsPanel::options() const {
    // A radio pair with nothing checked also leaves its option at the default.
    return ReadControls<NumberOptions>(this);
}

void NumberOptionsPanel::setMessageCaptions(const MessageTable& messages) {
    m_filename->setCaption(messages.text(Msg::CaptionFilename));
    m_numberPanel->setCaption(messages.text(Msg::CaptionNumbering));
}

void NumberOptionsPanel::selectionListed(qint64 fileCount) {
    // The floor follows each listing; a value already above it stays.
    m_width->setMinimum(AutoDigitCount(fileCount));
}

} // namespace zarnex
