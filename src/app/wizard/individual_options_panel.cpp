/*
 * Builds the Individual options as a CheckPager of four CheckPages: New, Replace, Convert and
 * Remove. Each page wraps a content widget made by one make*Page method, and a row of power-tool
 * boxes sits below the pager. The page makers create and store the member controls that the
 * header's accessors hand out and that LoadControls and ReadControls fill and read from this
 * panel. Control edits, clicks, index changes and tab box toggles are forwarded to
 * OptionsPanel::changed. Placeholder tiles on the New page insert their placeholder into the
 * template field; date tiles name the family picked in the date base box.
 */
#include "app/wizard/individual_options_panel.h"

#include "app/widgets/check_pager.h"
#include "app/widgets/tile.h"
#include "app/wizard/camera_date_box.h"
#include "app/wizard/name_field.h"
#include "app/wizard/option_controls.h"
#include "app/wizard/placeholder_tiles.h"
#include "i18n/message_table.h"
#include "naming/placeholders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace zarnex {

namespace {

// Builds object names as prefix + "Individual2" + rest; for example, name("CheckBox",
// "MakeUnique") gives "CheckBoxIndividual2MakeUnique".
QString name(const char* prefix, const char* rest) {
    return QLatin1String(prefix) + QLatin1String("Individual2") + QLatin1String(rest);
}

// Makes an unparented widget; like the other helpers here, it gets its parent when a layout takes
// it.
QLabel* label(const QString& objectName, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(objectName);
    return l;
}

QCheckBox* checkBox(const QString& objectName, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setObjectName(objectName);
    return box;
}

// A position field: digits only, at most two of them.
QLineEdit* digitsField(const QString& objectName) {
    // The maximum length and the validator both cap the text at two digits, and the validator also
    // accepts an empty field: "7" and "12" pass, "1a" and "123" do not. The width fits the
    // placeholder word plus 20 pixels.
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setMaxLength(2);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), field));
    field->setPlaceholderText(QStringLiteral("Ziffern"));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("Ziffern")) + 20);
    return field;
}

// Each page gets 10-pixel margins and 8-pixel spacing inside its CheckPage, whose own layout has
// none.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    return layout;
}

// The tiles of the placeholders of some families, in the table's order.
QList<const Placeholder*> TilesOf(std::initializer_list<PlaceholderFamily> families) {
    // Placeholders without a tile object name are left out. The order is that of
    // IndividualPlaceholders, not of the families argument.
    QList<const Placeholder*> tiles;
    for (const Placeholder& p : IndividualPlaceholders())
        if (!p.tile.objectName.isEmpty() &&
            std::find(families.begin(), families.end(), p.family) != families.end())
            tiles.append(&p);
    return tiles;
}

} // namespace

// m_pager is made without a parent; it gets this as its parent when the layout below takes it.
IndividualOptionsPanel::IndividualOptionsPanel(QWidget* parent)
    : OptionsPanel(parent)
    , m_pager(new CheckPager(QStringLiteral("AdvOfficePagerIndividual2Filename"), nullptr)) {
    setObjectName(QStringLiteral("AdvPanelIndividual2Options"));
    // The page makers run while this array is initialised, in its order. So the controls they
    // create, m_companions included, exist before the power row below uses them.
    const struct {
        const char* name;
        const char* caption;
        bool on;
        QWidget* content;
    } pages[] = {
        {"AdvOfficePageIndividual2New", "Neuen Dateinamen vergeben", true, makeNewPage()},
        {"AdvOfficePageIndividual2Replace", "In Dateinamen ersetzen", false, makeReplacePage()},
        {"AdvOfficePageIndividual2Convert", "Dateinamen umwandeln", false, makeConvertPage()},
        {"AdvOfficePageIndividual2Remove", "Aus Dateinamen entfernen", false, makeRemovePage()},
    };
    // Pages are added in the order of the Step enum, so pager index 0 is New through 3 for Remove;
    // only New starts switched on.
    for (const auto& p : pages) {
        auto* page =
            new CheckPage(QLatin1String(p.name), QString::fromUtf8(p.caption), p.on, nullptr);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(p.content);
        m_pager->addPage(page);
    }

    // Power tools that hold for every step: the order <FILENUMBER> counts
    // in, and equal names made unique.
    m_naturalOrder = checkBox(name("CheckBox", "NaturalOrder"), "<FILENUMBER> natürlich sortiert");
    m_makeUnique = checkBox(name("CheckBox", "MakeUnique"), "Gleiche Namen eindeutig machen");
    auto* power = new QHBoxLayout;
    power->setContentsMargins(4, 0, 4, 0);
    power->setSpacing(16);
    power->addWidget(m_naturalOrder);
    power->addWidget(m_makeUnique);
    // m_companions comes from makeNewPage's CameraDateBox. Adding it to this layout makes this
    // panel its parent, so it shows below the pager whichever page is open.
    power->addWidget(m_companions);
    power->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pager, 1);
    layout->addLayout(power);

    // Turning a step on or off on its tab is reported like any other edit.
    connect(m_pager, &CheckPager::checkToggled, this, &OptionsPanel::changed);
    // clicked fires on user clicks but not on setChecked, so values set in code on these boxes
    // report no change.
    for (QCheckBox* box : {m_naturalOrder, m_makeUnique})
        connect(box, &QCheckBox::clicked, this, &OptionsPanel::changed);
}

QWidget* IndividualOptionsPanel::makeNewPage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    // The template allows angle brackets and the bar, so placeholders and fallbacks can be typed
    // or inserted.
    m_template = MakeNameField(name("AdvEdit", "NewFilename"), nullptr, AngleBrackets::Allowed);
    m_template->setPlaceholderText(QStringLiteral("Neuen Dateinamen eingeben"));
    auto* ext = label(name("Label", "NewFilenameExt"), QStringLiteral(".ext"));
    auto* templateRow = new QHBoxLayout;
    templateRow->setSpacing(4);
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(ext);
    layout->addLayout(templateRow);

    using F = PlaceholderFamily;
    // Each tile, when clicked, inserts its placeholder's name into m_template. Tiles go into the
    // grid four per row from row, and row advances by the rows used, rounded up: 6 tiles starting
    // at row 1 take (6 + 3) / 4 = 2 rows, leaving row at 3. Every tile is also kept in m_tiles.
    auto addTiles = [this](QGridLayout* grid, int& row, const QList<const Placeholder*>& tiles) {
        QList<Tile*> made;
        for (const Placeholder* p : tiles) {
            Tile* tile = MakePlaceholderTile(p->tile.objectName, p->tile.caption);
            const QString text = p->name;
            connect(tile, &Tile::clicked, this,
                    [this, text] { InsertPlaceholder(m_template, text); });
            made.append(tile);
        }
        AddTilesInRows(grid, made, 4, row);
        row += (int(made.size()) + 3) / 4;
        m_tiles += made;
    };
    // A heading takes a row of its own across all four columns, then the group's tiles follow
    // below it.
    auto addGroup = [addTiles](QGridLayout* grid, int& row, QLabel* heading,
                               const QList<const Placeholder*>& tiles) {
        grid->addWidget(heading, row++, 0, 1, 4);
        addTiles(grid, row, tiles);
    };

    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    for (QGridLayout* g : {left, right})
        g->setSpacing(4);
    int leftRow = 0;
    int rightRow = 0;
    left->addWidget(label(name("Label", "NewTagsFile"), QStringLiteral("Datei-/Ordner-Tags:")),
                    leftRow++, 0, 1, 4);
    // The File, Md5, Sha1 and Version families share the one heading placed above.
    addTiles(left, leftRow, TilesOf({F::File, F::Md5, F::Sha1, F::Version}));
    addGroup(left, leftRow, label(name("Label", "NewTagsID3"), QStringLiteral("ID3-Tags:")),
             TilesOf({F::Id3}));

    // The date base stands beside its heading, so both columns' tiles start
    // level under their headings.
    m_dateBase = new QComboBox;
    m_dateBase->setObjectName(name("ComboBox", "NewTags2Base"));
    m_dateBase->addItems({QStringLiteral("Erstellungsdatum"), QStringLiteral("Änderungsdatum"),
                          QStringLiteral("Aufnahmedatum"), QStringLiteral("Heute"),
                          QStringLiteral("Medium erstellt")});
    auto* baseRow = new QHBoxLayout;
    baseRow->setSpacing(6);
    baseRow->addWidget(
        label(name("Label", "NewTagsDate"), QStringLiteral("Uhrzeit-/Datums-Tags:")));
    baseRow->addStretch(1);
    baseRow->addWidget(label(name("Label", "NewTags2Base"), QStringLiteral("Basierend auf:")));
    baseRow->addWidget(m_dateBase);
    right->addLayout(baseRow, rightRow++, 0, 1, 4);
    QList<Tile*> dateTiles;
    // One tile per entry of DatePartTiles. The entry's index is taken as its DatePart, so both
    // lists must keep the same order.
    for (std::size_t i = 0; i < DatePartTiles().size(); ++i) {
        const PlaceholderTile& t = DatePartTiles()[i];
        Tile* tile = MakePlaceholderTile(t.objectName, t.caption);
        const DatePart part = DatePart(i);
        connect(tile, &Tile::clicked, this, [this, part] {
            // The date base index doubles as the DateSource: item 0 is DateSource(0), and so on,
            // so the five items must follow DateSource's order. The index is read at click time,
            // so changing the base later leaves placeholders already in the template as they are.
            const int base = m_dateBase->currentIndex();
            if (base < 0) {
                // With no date base shown there is no family to name: the
                // tile pastes what the clipboard holds, and leaves it there.
                m_template->setFocus(Qt::OtherFocusReason);
                m_template->paste();
                return;
            }
            InsertPlaceholder(m_template, DatePlaceholder(DateSource(base), part));
        });
        dateTiles.append(tile);
    }
    AddTilesInRows(right, dateTiles, 4, rightRow);
    // The date tiles take a fixed two rows here; the image group after them starts on the row that
    // follows.
    rightRow += 2;
    m_tiles += dateTiles;
    addGroup(right, rightRow, label(name("Label", "NewTagsImage"), QStringLiteral("Bild-Tags:")),
             TilesOf({F::Image}));
    addGroup(right, rightRow, label(name("Label", "NewTagsVideo"), QStringLiteral("Video-Tags:")),
             TilesOf({F::Video}));

    // The two columns differ in height: each packs its rows at the top; the
    // headings share the height of the date base box.
    left->setRowMinimumHeight(0, m_dateBase->sizeHint().height());
    left->setRowStretch(leftRow, 1);
    right->setRowStretch(rightRow, 1);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(16);
    groups->addLayout(left, 1);
    groups->addLayout(right, 1);
    layout->addLayout(groups);
    // The box is made with the word "Individual" and parented to page. Only its labels, fields and
    // companion box are placed in layouts; the box itself is not.
    auto* camera = new CameraDateBox(QStringLiteral("Individual"), page);
    // One row, so that the tiles keep their room in the smallest window; the
    // companion box stands with the choices that hold for every step.
    auto* cameraRow = new QHBoxLayout;
    cameraRow->setSpacing(6);
    cameraRow->addWidget(camera->shiftLabel());
    cameraRow->addWidget(camera->shiftFields());
    cameraRow->addSpacing(10);
    cameraRow->addWidget(camera->mediaLabel());
    cameraRow->addWidget(camera->mediaChoice());
    cameraRow->addStretch(1);
    layout->addLayout(cameraRow);
    // This must be read here, before the constructor's power row adds m_companions.
    m_companions = camera->companions();
    connect(camera, &CameraDateBox::changed, this, &OptionsPanel::changed);
    layout->addStretch(1);

    // One caption size for all of them, so that no tile stands out.
    new UniformCaptionSize(m_tiles, page);
    connect(m_template, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    return page;
}

QWidget* IndividualOptionsPanel::makeReplacePage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    // The old text refuses all nine forbidden characters. The new text allows brackets and the
    // bar, as the template does.
    m_replaceOld = MakeNameField(name("AdvEdit", "ReplaceOld"));
    m_replaceOld->setPlaceholderText(QStringLiteral("Zu ersetzende Zeichenfolge eingeben"));
    m_replaceNew = MakeNameField(name("AdvEdit", "ReplaceNew"), nullptr, AngleBrackets::Allowed);
    m_replaceNew->setPlaceholderText(QStringLiteral("Neue Zeichenfolge eingeben"));
    m_replaceCount = new QComboBox;
    m_replaceCount->setObjectName(name("ComboBox", "ReplaceCount"));
    // Index 0 is "Alle", then index n, for n from 1 to 9, shows "n.": index 3 reads "3.".
    m_replaceCount->addItem(QStringLiteral("Alle"));
    for (int n = 1; n <= 9; ++n)
        m_replaceCount->addItem(QString::number(n) + u'.');
    m_replaceCase =
        checkBox(name("CheckBox", "ReplaceCaseSensitive"), "Groß- und Kleinschreibung beachten");
    m_replaceExtension =
        checkBox(name("CheckBox", "ReplaceExtension"), "Auch auf Datei-Extension anwenden");
    m_replaceRegex = checkBox(name("CheckBox", "ReplaceRegex"), "Regulärer Ausdruck");

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(label(name("Label", "ReplaceOld"), QStringLiteral("Alte Zeichenfolge")), 0, 0);
    grid->addWidget(m_replaceOld, 0, 1);
    grid->addWidget(label(name("Label", "ReplaceNew"), QStringLiteral("Neue Zeichenfolge")), 1, 0);
    grid->addWidget(m_replaceNew, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(
        label(name("Label", "ReplaceCount"),
              QStringLiteral("Zu ersetzende(s) Vorkommen der alten Zeichenfolge:")));
    countRow->addWidget(m_replaceCount);
    countRow->addStretch(1);
    layout->addLayout(countRow);
    layout->addWidget(m_replaceRegex);
    layout->addWidget(m_replaceCase);
    layout->addWidget(m_replaceExtension);
    layout->addStretch(1);

    for (QLineEdit* field : {m_replaceOld, m_replaceNew})
        connect(field, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    connect(m_replaceCount, &QComboBox::currentIndexChanged, this, &OptionsPanel::changed);
    // These boxes report only clicks. The regex box uses toggled instead, so its validator switch
    // also follows values set in code.
    for (QCheckBox* box : {m_replaceCase, m_replaceExtension})
        connect(box, &QCheckBox::clicked, this, &OptionsPanel::changed);
    // Unlike the file-name block, the replacement keeps its Allowed brackets in either state, as
    // it was made; the old text keeps the default Refused.
    connect(m_replaceRegex, &QCheckBox::toggled, this, [this](bool on) {
        SetFieldText(m_replaceOld, on ? FieldText::Pattern : FieldText::Name);
        SetFieldText(m_replaceNew, on ? FieldText::Replacement : FieldText::Name,
                     AngleBrackets::Allowed);
        emit changed();
    });
    return page;
}

QWidget* IndividualOptionsPanel::makeConvertPage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    const struct {
        const char* name;
        const char* caption;
    } rules[] = {
        {"ConvertAllUpper", "Alles in Großbuchstaben"},
        {"ConvertAllLower", "Alles in Kleinbuchstaben"},
        {"ConvertStartUpper", "Anfangsbuchstaben in Großbuchstaben"},
        {"ConvertStartLower", "Anfangsbuchstaben in Kleinbuchstaben"},
        {"ConvertFirstUpper", "Erstes Zeichen in Großbuchstaben"},
        {"ConvertFirstLower", "Erstes Zeichen in Kleinbuchstaben"},
        {"ConvertInvert", "Groß- und Kleinschreibung invertieren"},
        {"ConvertUtf8", "Alte Zeichenkodierung (Windows-1252) in UTF-8 umwandeln"},
        {"ConvertTransliterate", "Umlaute und Akzente ersetzen"},
    };
    auto* group = new QButtonGroup(page);
    // m_conversions[i] is the button for CaseRule(i), so rules must follow CaseRule's order and
    // hold at least kConversionCount entries. The button group makes the buttons exclusive, with
    // the first checked at start.
    for (int i = 0; i < kConversionCount; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(rules[i].caption));
        button->setObjectName(name("RadioButton", rules[i].name));
        group->addButton(button);
        layout->addWidget(button);
        // clicked reports only user choices; checking a button in code raises no change.
        connect(button, &QRadioButton::clicked, this, &OptionsPanel::changed);
        m_conversions[i] = button;
    }
    m_conversions[0]->setChecked(true);
    m_convertApply = new QComboBox;
    m_convertApply->setObjectName(name("ComboBox", "ConvertApply"));
    // Index 0 is the file name, 1 the extension, 2 both.
    m_convertApply->addItems({QStringLiteral("Dateinamen"), QStringLiteral("Extension"),
                              QStringLiteral("Dateinamen und Extension")});
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(label(name("Label", "ConvertApply"), QStringLiteral("Anwenden auf:")));
    applyRow->addWidget(m_convertApply);
    applyRow->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(applyRow);
    layout->addStretch(1);
    connect(m_convertApply, &QComboBox::currentIndexChanged, this, &OptionsPanel::changed);
    return page;
}

QWidget* IndividualOptionsPanel::makeRemovePage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    // Like the old replace text, this refuses all nine forbidden characters.
    m_remove = MakeNameField(name("AdvEdit", "Remove"));
    m_remove->setPlaceholderText(QStringLiteral("Zu entfernende Zeichen eingeben"));
    m_removeCase =
        checkBox(name("CheckBox", "RemoveCaseSensitive"), "Groß- und Kleinschreibung beachten");
    m_removeExtension =
        checkBox(name("CheckBox", "RemoveExtension"), "Auch auf Datei-Extension anwenden");
    m_removeFrom = checkBox(name("CheckBox", "RemoveFrom"), "Alle Zeichen entfernen ab Zeichen:");
    // Each position has its own check box and two-digit field; both the box's click and the
    // field's text report changes.
    m_removeFromField = digitsField(name("AdvEdit", "RemoveFrom"));
    m_removeTo = checkBox(name("CheckBox", "RemoveTo"), "Alle Zeichen entfernen bis Zeichen:");
    m_removeToField = digitsField(name("AdvEdit", "RemoveTo"));

    auto* removeRow = new QHBoxLayout;
    removeRow->setSpacing(10);
    removeRow->addWidget(label(name("Label", "Remove"), QStringLiteral("Zeichen entfernen")));
    removeRow->addWidget(m_remove, 1);
    layout->addLayout(removeRow);
    layout->addWidget(m_removeCase);
    layout->addWidget(m_removeExtension);
    auto* positions = new QGridLayout;
    positions->setHorizontalSpacing(10);
    positions->setVerticalSpacing(6);
    positions->addWidget(m_removeFrom, 0, 0);
    positions->addWidget(m_removeFromField, 0, 1);
    positions->addWidget(m_removeTo, 1, 0);
    positions->addWidget(m_removeToField, 1, 1);
    positions->setColumnStretch(2, 1);
    layout->addSpacing(4);
    layout->addLayout(positions);
    layout->addStretch(1);

    for (QLineEdit* field : {m_remove, m_removeFromField, m_removeToField})
        connect(field, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    for (QCheckBox* box : {m_removeCase, m_removeExtension, m_removeFrom, m_removeTo})
        connect(box, &QCheckBox::clicked, this, &OptionsPanel::changed);
    return page;
}

void IndividualOptionsPanel::load(const ModeOptions& options) {
    // Options of another mode are ignored: the controls keep their values and the open page stays.
    const auto* o = std::get_if<IndividualOptions>(&options);
    if (o == nullptr)
        return;
    // The controls are filled first, so that showFirstChecked sees the loaded step boxes.
    LoadControls(this, *o);
    // The page opens on the first step that is on.
    m_pager->showFirstChecked();
}

ModeOptions IndividualOptionsPanel::options() const {
    // Builds a fresh IndividualOptions from the current state of this panel's controls.
    return ReadControls<IndividualOptions>(this);
}

void IndividualOptionsPanel::setMessageCaptions(const MessageTable& messages) {
    // The tabs carry their captions from the form keys; the boxes on them say
    // what they do.
    for (int i = 0; i < m_pager->count(); ++i)
        m_pager->tabCheckBox(i)->setAccessibleDescription(messages.text(Msg::AccessibleStepBox));
}

QWidget* IndividualOptionsPanel::templateField() const {
    // The New page's template is the field handed out as this mode's template field.
    return m_template;
}

} // namespace zarnex
