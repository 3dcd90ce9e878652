#include "app/wizard/template_panel.h"

#include "app/widgets/tile.h"
#include "app/wizard/name_field.h"
#include "app/wizard/placeholder_tiles.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zarnex {

TemplatePanel::TemplatePanel(const QString& prefix, const QString& caption,
                             const PlacementBox::Captions& placement,
                             const QList<PlaceholderTile>& tiles, QWidget* parent)
    : CaptionedPanel(QStringLiteral("AdvSmoothPanel") + prefix, caption, parent)
    , m_placement(new PlacementBox(prefix, placement))
    , m_rows(new QGridLayout)
    , m_template(MakeNameField(QStringLiteral("AdvEdit") + prefix + QStringLiteral("Format"),
                               nullptr, AngleBrackets::Allowed)) {
    auto* formatLabel = new QLabel(QStringLiteral("Formatierung:"));
    formatLabel->setObjectName(QStringLiteral("Label") + prefix + QStringLiteral("Format"));
    m_rows->setHorizontalSpacing(10);
    m_rows->setVerticalSpacing(4);
    m_rows->setColumnStretch(1, 1);
    // The template takes the panel's whole width, below its caption: the
    // default templates are long and must be readable whole.
    // One pixel less than the window's font, so that the longest default
    // template (Tagging's) fits the narrowest window whole.
    QFont small = m_template->font();
    small.setPixelSize(std::max(8, QFontInfo(small).pixelSize() - 1));
    m_template->setFont(small);
    auto* templateRows = new QVBoxLayout;
    templateRows->setSpacing(2);
    templateRows->addWidget(formatLabel);
    templateRows->addWidget(m_template);

    auto* tileGrid = new QGridLayout;
    tileGrid->setSpacing(4);
    for (const PlaceholderTile& t : tiles) {
        Tile* tile =
            MakePlaceholderTile(QStringLiteral("AdvMetroTile") + prefix + t.name, t.caption);
        const QString text = t.placeholder;
        connect(tile, &Tile::clicked, this, [this, text] { InsertPlaceholder(m_template, text); });
        m_tiles.append(tile);
    }
    AddTilesInRows(tileGrid, m_tiles, 4);
    new UniformCaptionSize(m_tiles, this);

    auto* inner = new QVBoxLayout(this);
    // Tight enough for Dating's rows of camera dates at the smallest window.
    inner->setContentsMargins(8, 6, 8, 6);
    inner->setSpacing(6);
    inner->addWidget(m_placement);
    inner->addLayout(m_rows);
    inner->addLayout(templateRows);
    inner->addLayout(tileGrid);
    inner->addStretch(1);

    connect(m_placement, &PlacementBox::changed, this, &TemplatePanel::changed);
    connect(m_template, &QLineEdit::textChanged, this, &TemplatePanel::changed);
}

void TemplatePanel::addBelowTiles(QWidget* control) {
    // Before the closing stretch, which keeps the panel's rows at its top.
    auto* inner = static_cast<QVBoxLayout*>(layout());
    inner->insertWidget(inner->count() - 1, control);
}

void TemplatePanel::addRow(QWidget* label, QWidget* field) {
    const int row =
        m_rows->rowCount() == 1 && m_rows->itemAtPosition(0, 0) == nullptr ? 0 : m_rows->rowCount();
    if (label)
        m_rows->addWidget(label, row, 0);
    m_rows->addWidget(field, row, 1);
}

} // namespace zarnex
