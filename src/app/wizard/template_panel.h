#pragma once

#include "app/widgets/captioned_panel.h"
#include "app/wizard/placement_box.h"

#include <QList>

class QGridLayout;
class QLineEdit;

namespace zarnex {

class Tile;

// The right-hand panel of the Dating and Tagging options: where the inserted
// text goes, the template that makes it ("Formatierung:") and the tiles that
// put placeholders into the template. Object names are built from the prefix
// ("Date2Date", "Tag2Tags"); a mode with more controls adds rows above the
// template with addRow.
class TemplatePanel : public CaptionedPanel {
    Q_OBJECT
public:
    struct PlaceholderTile {
        QString name;        // object name suffix: "Year" -> AdvMetroTileDate2DateYear
        QString caption;     // design caption
        QString placeholder; // inserted text
    };

    TemplatePanel(const QString& prefix, const QString& caption,
                  const PlacementBox::Captions& placement, const QList<PlaceholderTile>& tiles,
                  QWidget* parent = nullptr);

    // A labelled row above the template field (a field alone without label).
    void addRow(QWidget* label, QWidget* field);
    // A control of its own below the tiles.
    void addBelowTiles(QWidget* control);

    PlacementBox* placement() const { return m_placement; }
    QLineEdit* templateField() const { return m_template; }
    const QList<Tile*>& tiles() const { return m_tiles; }

signals:
    void changed();

private:
    PlacementBox* m_placement;
    QGridLayout* m_rows;
    QLineEdit* m_template;
    QList<Tile*> m_tiles;
};

} // namespace zarnex
