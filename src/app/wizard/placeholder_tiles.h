#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;

namespace zarnex {

class Tile;

// Puts text into a template field at its caret, replacing a selected part, as
// typing it would. The system clipboard is left alone: what the user copied
// stays there.
void InsertPlaceholder(QLineEdit* field, const QString& text);

// A small tile that inserts a placeholder into a template field when clicked.
Tile* MakePlaceholderTile(const QString& objectName, const QString& caption);

// Lays tiles out in rows of the given number of columns.
void AddTilesInRows(QGridLayout* grid, const QList<Tile*>& tiles, int columns, int firstRow = 0);

} // namespace zarnex
