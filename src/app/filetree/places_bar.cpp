/*
 * Chooses the shortcut places and shows them as tool buttons. PlacesFor depends only on its
 * arguments: the home folder unless it is empty or "/", then "/", then each volume IsUsersVolume
 * accepts, in the order given. PlacesBar::refresh throws away every button and builds the row
 * again from the current home and mounted volumes, and each button emits placeChosen with its own
 * path.
 */
#include "app/filetree/places_bar.h"

#include "app/filetree/tick_set.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace zarnex {
namespace {

bool UnderOneOf(const QString& path, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        // A folder matches itself as well as anything below it, so both "/mnt" and "/mnt/usb" are
        // accepted.
        if (IsBelow(path, QString::fromLatin1(folder)) || path == QLatin1String(folder))
            return true;
    }
    return false;
}

bool IsUsersVolume(const QStorageInfo& volume, const QString& home) {
    // "/" is left out here because PlacesFor always adds it as its own place.
    if (!volume.isValid() || !volume.isReady() || volume.isRoot())
        return false;
    const QString root = volume.rootPath();
    // A home folder that is its own mount is already offered as Home.
    if (root == home)
        return false;
    // Whatever is mounted under the media folders is taken, whatever its device.
    if (UnderOneOf(root, {"/media", "/run/media", "/mnt"}))
        return true;
    const QByteArray device = volume.device();
    // Elsewhere it must be a /dev/ device that is not a loop device and not mounted under boot,
    // efi or snap: /dev/sdb1 at /data is taken, while a tmpfs at /tmp is not, since its device
    // lies outside /dev/.
    return device.startsWith("/dev/") && !device.startsWith("/dev/loop") &&
           !UnderOneOf(root, {"/boot", "/efi", "/snap"});
}

QString VolumeLabel(const QStorageInfo& volume) {
    const QString name = volume.name();
    if (!name.isEmpty())
        return name;
    // A volume without a name gets the last part of its mount path: "/media/u/STICK" gives
    // "STICK".
    return QFileInfo(volume.rootPath()).fileName();
}

QStyle::StandardPixmap IconOf(Place::Kind kind) {
    switch (kind) {
    case Place::Kind::Home:
        return QStyle::SP_DirHomeIcon;
    case Place::Kind::Root:
        return QStyle::SP_ComputerIcon;
    case Place::Kind::Volume:
        break;
    }
    // Volume breaks out of the switch to reach this drive icon.
    return QStyle::SP_DriveHDIcon;
}

} // namespace

QList<Place> PlacesFor(const QString& home, const QList<QStorageInfo>& volumes) {
    QList<Place> places;
    if (!home.isEmpty() && home != QStringLiteral("/"))
        places.append({Place::Kind::Home, home, QFileInfo(home).fileName()});
    places.append({Place::Kind::Root, QStringLiteral("/"), QStringLiteral("/")});
    for (const QStorageInfo& volume : volumes) {
        if (IsUsersVolume(volume, home))
            places.append({Place::Kind::Volume, volume.rootPath(), VolumeLabel(volume)});
    }
    return places;
}

PlacesBar::PlacesBar(QWidget* parent)
    : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refresh();
}

void PlacesBar::refresh() {
    const QList<QAction*> old = actions();
    // clear only removes the actions from the bar; those made by addAction are children of the
    // bar, so they are deleted here rather than piling up with each refresh.
    clear();
    qDeleteAll(old);
    const QList<Place> places = PlacesFor(QDir::homePath(), QStorageInfo::mountedVolumes());
    for (const Place& place : places) {
        QAction* action = addAction(style()->standardIcon(IconOf(place.kind)), place.label);
        action->setToolTip(place.path);
        action->setData(place.path);
        // The path is captured by value, so each button emits its own place.
        connect(action, &QAction::triggered, this,
                [this, path = place.path] { emit placeChosen(path); });
        // A tool bar's buttons take no focus by default; these are the
        // keyboard's way to the places too.
        if (QWidget* button = widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
}

} // namespace zarnex
