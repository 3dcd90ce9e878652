#include "app/wizard/placeholder_tiles.h"

#include "app/theme.h"
#include "app/widgets/tile.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zarnex {

void InsertPlaceholder(QLineEdit* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    // insert() replaces the selection and keeps the field's validator in charge.
    field->insert(text);
}

Tile* MakePlaceholderTile(const QString& objectName, const QString& caption) {
    auto* tile = new Tile(objectName, theme::kBlueTile);
    tile->setCaption(caption);
    tile->setTextMargins(QMargins(5, 4, 5, 4));
    tile->setAlignment(Qt::AlignCenter);
    // Four tiles share a row in the narrowest window: a long caption gets a
    // smaller font rather than being cut.
    tile->setShrinkToFit(10);
    tile->setFixedHeight(28);
    // A click must not take the focus: the template field would drop the
    // selection the placeholder is meant to replace.
    tile->setFocusPolicy(Qt::TabFocus);
    tile->setMinimumWidth(60);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return tile;
}

void AddTilesInRows(QGridLayout* grid, const QList<Tile*>& tiles, int columns, int firstRow) {
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles[i], firstRow + i / columns, i % columns);
}

} // namespace zarnex
