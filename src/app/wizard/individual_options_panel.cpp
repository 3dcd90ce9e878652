#include "app/wizard/individual_options_panel.h"

#include "app/widgets/check_pager.h"
#include "app/widgets/tile.h"
#include "app/wizard/name_field.h"
#include "app/wizard/placeholder_tiles.h"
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

namespace zarnex {

namespace {

QString name(const char* prefix, const char* rest) {
    return QLatin1String(prefix) + QLatin1String("Individual2") + QLatin1String(rest);
}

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
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setMaxLength(2);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), field));
    field->setPlaceholderText(QStringLiteral("Ziffern"));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("Ziffern")) + 20);
    return field;
}

QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    return layout;
}

struct TileText {
    const char* name;    // after "AdvMetroTileIndividual2NewTags"
    const char* caption; // design caption
    const char* placeholder;
};

const TileText kFileTiles[] = {
    {"Filename", "Dateiname", "<FILENAME>"},
    {"FileExt", "Dateiformat", "<FILEEXT>"},
    {"Filenumber", "Dateinummer", "<FILENUMBER>"},
    {"Foldername", "Ordnername", "<FOLDERNAME>"},
    {"MD5Hash", "MD5 Hash", "<MD5>"},
    {"SHA1Hash", "SHA1 Hash", "<SHA1>"},
    {"VersionMajor", "Version Major", "<VERSION_MAJOR>"},
    {"VersionMinor", "Version Minor", "<VERSION_MINOR>"},
};
const TileText kId3Tiles[] = {
    {"Artist", "Künstler", "<ID3_ARTIST>"},    {"Album", "Album", "<ID3_ALBUM>"},
    {"Track", "Track", "<ID3_TRACK>"},         {"Title", "Titel", "<ID3_TITLE>"},
    {"Comment", "Kommentar", "<ID3_COMMENT>"}, {"ID3Year", "Jahr", "<ID3_YEAR>"},
};
const TileText kImageTiles[] = {
    {"ImageWidth", "Bildbreite", "<IMG_WIDTH>"},
    {"ImageHeight", "Bildhöhe", "<IMG_HEIGHT>"},
    {"ImageAuthor", "Autor", "<IMG_AUTHOR>"},
};
const TileText kVideoTiles[] = {
    {"VideoWidth", "Videobreite", "<VIDEO_WIDTH>"},
    {"VideoHeight", "Videohöhe", "<VIDEO_HEIGHT>"},
    {"VideoDuration", "Dauer", "<VIDEO_DURATION>"},
};

struct DateTileText {
    const char* objectName;
    const char* caption;
    DatePart part;
};
// The day tile's name lacks the words the others carry; the language files
// key on it as it is.
const DateTileText kDateTiles[] = {
    {"AdvMetroTileIndividual2NewTagsYear", "Jahr lang", DatePart::Year},
    {"AdvMetroTileIndividual2NewTagsYr", "Jahr kurz", DatePart::Yr},
    {"AdvMetroTileIndividual2NewTagsMonth", "Monat", DatePart::Month},
    {"AdvMetroTileDay", "Tag", DatePart::Day},
    {"AdvMetroTileIndividual2NewTagsHour", "Stunde", DatePart::Hour},
    {"AdvMetroTileIndividual2NewTagsMinute", "Minute", DatePart::Minute},
    {"AdvMetroTileIndividual2NewTagsSecond", "Sekunde", DatePart::Second},
};

} // namespace

IndividualOptionsPanel::IndividualOptionsPanel(QWidget* parent)
    : OptionsPanel(parent)
    , m_pager(new CheckPager(QStringLiteral("AdvOfficePagerIndividual2Filename"), nullptr)) {
    setObjectName(QStringLiteral("AdvPanelIndividual2Options"));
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
    for (const auto& p : pages) {
        auto* page =
            new CheckPage(QLatin1String(p.name), QString::fromUtf8(p.caption), p.on, nullptr);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(p.content);
        m_pager->addPage(page);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pager);

    connect(m_pager, &CheckPager::checkToggled, this, &OptionsPanel::changed);
}

QWidget* IndividualOptionsPanel::makeNewPage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    m_template = MakeNameField(name("AdvEdit", "NewFilename"), nullptr, AngleBrackets::Allowed);
    m_template->setPlaceholderText(QStringLiteral("Neuen Dateinamen eingeben"));
    auto* ext = label(name("Label", "NewFilenameExt"), QStringLiteral(".ext"));
    auto* templateRow = new QHBoxLayout;
    templateRow->setSpacing(4);
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(ext);
    layout->addLayout(templateRow);

    auto addTiles = [this](QGridLayout* grid, int& row, const TileText* tiles, int count) {
        QList<Tile*> made;
        for (int i = 0; i < count; ++i) {
            Tile* tile = MakePlaceholderTile(QLatin1String("AdvMetroTileIndividual2NewTags") +
                                                 QLatin1String(tiles[i].name),
                                             QString::fromUtf8(tiles[i].caption));
            const QString text = QLatin1String(tiles[i].placeholder);
            connect(tile, &Tile::clicked, this,
                    [this, text] { InsertPlaceholder(m_template, text); });
            made.append(tile);
        }
        AddTilesInRows(grid, made, 4, row);
        row += (count + 3) / 4;
        m_tiles += made;
    };
    auto addGroup = [addTiles](QGridLayout* grid, int& row, QLabel* heading, const TileText* tiles,
                               int count) {
        grid->addWidget(heading, row++, 0, 1, 4);
        addTiles(grid, row, tiles, count);
    };

    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    for (QGridLayout* g : {left, right})
        g->setSpacing(4);
    int leftRow = 0;
    int rightRow = 0;
    left->addWidget(label(name("Label", "NewTagsFile"), QStringLiteral("Datei-/Ordner-Tags:")),
                    leftRow++, 0, 1, 4);
    ++leftRow; // level with the date base row
    addTiles(left, leftRow, kFileTiles, int(std::size(kFileTiles)));
    addGroup(left, leftRow, label(name("Label", "NewTagsID3"), QStringLiteral("ID3-Tags:")),
             kId3Tiles, int(std::size(kId3Tiles)));

    right->addWidget(label(name("Label", "NewTagsDate"), QStringLiteral("Uhrzeit-/Datums-Tags:")),
                     rightRow++, 0, 1, 4);
    m_dateBase = new QComboBox;
    m_dateBase->setObjectName(name("ComboBox", "NewTags2Base"));
    m_dateBase->addItems({QStringLiteral("Erstellungsdatum"), QStringLiteral("Änderungsdatum"),
                          QStringLiteral("Aufnahmedatum"), QStringLiteral("Heute"),
                          QStringLiteral("Medium erstellt")});
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(label(name("Label", "NewTags2Base"), QStringLiteral("Basierend auf:")));
    baseRow->addWidget(m_dateBase, 1);
    right->addLayout(baseRow, rightRow++, 0, 1, 4);
    QList<Tile*> dateTiles;
    for (const DateTileText& t : kDateTiles) {
        Tile* tile = MakePlaceholderTile(QLatin1String(t.objectName), QString::fromUtf8(t.caption));
        const DatePart part = t.part;
        connect(tile, &Tile::clicked, this, [this, part] {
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
    rightRow += 2;
    m_tiles += dateTiles;
    addGroup(right, rightRow, label(name("Label", "NewTagsImage"), QStringLiteral("Bild-Tags:")),
             kImageTiles, int(std::size(kImageTiles)));
    addGroup(right, rightRow, label(name("Label", "NewTagsVideo"), QStringLiteral("Video-Tags:")),
             kVideoTiles, int(std::size(kVideoTiles)));

    // The two columns differ in height: each packs its rows at the top, and
    // the file tiles stand level with the date tiles beside the base row.
    // (An empty row takes no spacing of its own: it is counted in.)
    left->setRowMinimumHeight(1, m_dateBase->sizeHint().height() + left->verticalSpacing());
    left->setRowStretch(leftRow, 1);
    right->setRowStretch(rightRow, 1);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(16);
    groups->addLayout(left, 1);
    groups->addLayout(right, 1);
    layout->addLayout(groups);
    layout->addStretch(1);

    connect(m_template, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    return page;
}

QWidget* IndividualOptionsPanel::makeReplacePage() {
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    m_replaceOld = MakeNameField(name("AdvEdit", "ReplaceOld"));
    m_replaceOld->setPlaceholderText(QStringLiteral("Zu ersetzende Zeichenfolge eingeben"));
    m_replaceNew = MakeNameField(name("AdvEdit", "ReplaceNew"), nullptr, AngleBrackets::Allowed);
    m_replaceNew->setPlaceholderText(QStringLiteral("Neue Zeichenfolge eingeben"));
    m_replaceCount = new QComboBox;
    m_replaceCount->setObjectName(name("ComboBox", "ReplaceCount"));
    m_replaceCount->addItem(QStringLiteral("Alle"));
    for (int n = 1; n <= 9; ++n)
        m_replaceCount->addItem(QString::number(n) + u'.');
    m_replaceCase =
        checkBox(name("CheckBox", "ReplaceCaseSensitive"), "Groß- und Kleinschreibung beachten");
    m_replaceExtension =
        checkBox(name("CheckBox", "ReplaceExtension"), "Auch auf Datei-Extension anwenden");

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
    layout->addWidget(m_replaceCase);
    layout->addWidget(m_replaceExtension);
    layout->addStretch(1);

    for (QLineEdit* field : {m_replaceOld, m_replaceNew})
        connect(field, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    connect(m_replaceCount, &QComboBox::currentIndexChanged, this, &OptionsPanel::changed);
    for (QCheckBox* box : {m_replaceCase, m_replaceExtension})
        connect(box, &QCheckBox::clicked, this, &OptionsPanel::changed);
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
    };
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(rules[i].caption));
        button->setObjectName(name("RadioButton", rules[i].name));
        group->addButton(button);
        layout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &OptionsPanel::changed);
        m_conversions[i] = button;
    }
    m_conversions[0]->setChecked(true);
    m_convertApply = new QComboBox;
    m_convertApply->setObjectName(name("ComboBox", "ConvertApply"));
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
    m_remove = MakeNameField(name("AdvEdit", "Remove"));
    m_remove->setPlaceholderText(QStringLiteral("Zu entfernende Zeichen eingeben"));
    m_removeCase =
        checkBox(name("CheckBox", "RemoveCaseSensitive"), "Groß- und Kleinschreibung beachten");
    m_removeExtension =
        checkBox(name("CheckBox", "RemoveExtension"), "Auch auf Datei-Extension anwenden");
    m_removeFrom = checkBox(name("CheckBox", "RemoveFrom"), "Alle Zeichen entfernen ab Zeichen:");
    m_removeFromNumber = digitsField(name("AdvEdit", "RemoveFrom"));
    m_removeTo = checkBox(name("CheckBox", "RemoveTo"), "Alle Zeichen entfernen bis Zeichen:");
    m_removeToNumber = digitsField(name("AdvEdit", "RemoveTo"));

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
    positions->addWidget(m_removeFromNumber, 0, 1);
    positions->addWidget(m_removeTo, 1, 0);
    positions->addWidget(m_removeToNumber, 1, 1);
    positions->setColumnStretch(2, 1);
    layout->addSpacing(4);
    layout->addLayout(positions);
    layout->addStretch(1);

    for (QLineEdit* field : {m_remove, m_removeFromNumber, m_removeToNumber})
        connect(field, &QLineEdit::textChanged, this, &OptionsPanel::changed);
    for (QCheckBox* box : {m_removeCase, m_removeExtension, m_removeFrom, m_removeTo})
        connect(box, &QCheckBox::clicked, this, &OptionsPanel::changed);
    return page;
}

void IndividualOptionsPanel::load(const ModeOptions& options) {
    const auto* o = std::get_if<IndividualOptions>(&options);
    if (o == nullptr)
        return;
    const bool on[] = {o->newOn, o->replaceOn, o->convertOn, o->removeOn};
    for (int i = 0; i < 4; ++i)
        m_pager->page(i)->setChecked(on[i]);
    m_template->setText(o->newFilename);
    m_dateBase->setCurrentIndex(int(o->newDateBase));
    m_replaceOld->setText(o->replaceOld);
    m_replaceNew->setText(o->replaceNew);
    m_replaceCount->setCurrentIndex(std::clamp(o->replaceCount, 0, 9));
    m_replaceCase->setChecked(o->replaceCaseSensitive);
    m_replaceExtension->setChecked(o->replaceExtension);
    m_conversions[std::clamp(int(o->convertOption), 0, 6)]->setChecked(true);
    m_convertApply->setCurrentIndex(int(o->convertApply));
    m_remove->setText(o->removeChars);
    m_removeCase->setChecked(o->removeCaseSensitive);
    m_removeExtension->setChecked(o->removeExtension);
    m_removeFrom->setChecked(o->removeFrom);
    m_removeFromNumber->setText(o->removeFromNumber);
    m_removeTo->setChecked(o->removeTo);
    m_removeToNumber->setText(o->removeToNumber);
    // The page opens on the first step that is on.
    m_pager->showFirstChecked();
}

ModeOptions IndividualOptionsPanel::options() const {
    IndividualOptions o;
    o.newOn = m_pager->page(New)->isChecked();
    o.replaceOn = m_pager->page(Replace)->isChecked();
    o.convertOn = m_pager->page(Convert)->isChecked();
    o.removeOn = m_pager->page(Remove)->isChecked();
    o.newFilename = m_template->text();
    o.newDateBase = DateSource(std::clamp(m_dateBase->currentIndex(), 0, 4));
    o.replaceOld = m_replaceOld->text();
    o.replaceNew = m_replaceNew->text();
    o.replaceCount = std::max(0, m_replaceCount->currentIndex());
    o.replaceCaseSensitive = m_replaceCase->isChecked();
    o.replaceExtension = m_replaceExtension->isChecked();
    for (int i = 0; i < 7; ++i)
        if (m_conversions[i]->isChecked())
            o.convertOption = CaseRule(i);
    o.convertApply = ConvertTarget(std::clamp(m_convertApply->currentIndex(), 0, 2));
    o.removeChars = m_remove->text();
    o.removeCaseSensitive = m_removeCase->isChecked();
    o.removeExtension = m_removeExtension->isChecked();
    o.removeFrom = m_removeFrom->isChecked();
    o.removeFromNumber = m_removeFromNumber->text();
    o.removeTo = m_removeTo->isChecked();
    o.removeToNumber = m_removeToNumber->text();
    return o;
}

void IndividualOptionsPanel::setMessageCaptions(const MessageTable& messages) {
    // The tabs carry their captions from the form keys; no message sets them.
    Q_UNUSED(messages);
}

QWidget* IndividualOptionsPanel::templateField() const {
    return m_template;
}

} // namespace zarnex
