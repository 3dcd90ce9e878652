#pragma once

#include <QList>
#include <QString>
#include <QToolBar>

class QStorageInfo;

namespace zarnex {

// A folder that a file tree offers as a shortcut.
struct Place {
    enum class Kind { Home, Root, Volume };
    Kind kind;
    QString path;
    QString label;
};

// Home, "/", then each mounted volume a user keeps files on: a real device
// or whatever is mounted under the media folders (/media, /run/media, /mnt).
// Labels are names of the system (the folder or volume name), so they need
// no translation.
QList<Place> PlacesFor(const QString& home, const QList<QStorageInfo>& volumes);

// A row of shortcut buttons above a file tree; a button too many for the
// width goes into the bar's overflow menu.
class PlacesBar : public QToolBar {
    Q_OBJECT
public:
    explicit PlacesBar(QWidget* parent = nullptr);

    // Lists the mounted volumes again (a stick may have come or gone).
    void refresh();

signals:
    void placeChosen(const QString& path);
};

} // namespace zarnex
