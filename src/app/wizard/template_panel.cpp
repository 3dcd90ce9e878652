#include "app/wizard/template_panel.h"

#include "app/widgets/tile.h"
#include "app/wizard/name_field.h"
#include "app/wizard/placeholder_tiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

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
    m_rows->setVerticalSpacing(6);
    m_rows->setColumnStretch(1, 1);
    m_rows->addWidget(formatLabel, 0, 0);
    m_rows->addWidget(m_template, 0, 1);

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

    auto* inner = new QVBoxLayout(this);
    inner->setContentsMargins(10, 8, 10, 10);
    inner->setSpacing(10);
    inner->addWidget(m_placement);
    inner->addLayout(m_rows);
    inner->addLayout(tileGrid);
    inner->addStretch(1);

    connect(m_placement, &PlacementBox::changed, this, &TemplatePanel::changed);
    connect(m_template, &QLineEdit::textChanged, this, &TemplatePanel::changed);
}

void TemplatePanel::addRow(QWidget* label, QWidget* field) {
    // Rows go above the template, which stays the last row.
    QLayoutItem* templateLabel = m_rows->itemAtPosition(m_rows->rowCount() - 1, 0);
    QLayoutItem* templateField = m_rows->itemAtPosition(m_rows->rowCount() - 1, 1);
    const int last = m_rows->rowCount() - 1;
    m_rows->removeItem(templateLabel);
    m_rows->removeItem(templateField);
    m_rows->addWidget(label, last, 0);
    m_rows->addWidget(field, last, 1);
    m_rows->addItem(templateLabel, last + 1, 0);
    m_rows->addItem(templateField, last + 1, 1);
}

} // namespace zarnex
