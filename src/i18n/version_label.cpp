#include "i18n/version_label.h"

#include "version.h"

namespace zarnex {

ProgramVersion ThisProgramVersion() {
    return {ZARNEX_VERSION_MAJOR, ZARNEX_VERSION_MINOR, ZARNEX_VERSION_RELEASE,
            ZARNEX_VERSION_BUILD};
}

QString VersionText(const ProgramVersion& v) {
    return QString::number(v.major) + u'.' + QString::number(v.minor) + QString::number(v.release) +
           QString::number(v.build);
}

QString VersionLabelHtml(const ProgramVersion& v) {
    // Qt rich text caps <font size> at 7, so the size is given in points.
    return QStringLiteral("<p align=\"right\"><span style=\"font-size:11pt\">Zarnex v") +
           VersionText(v) + QStringLiteral("</span></p>");
}

} // namespace zarnex
