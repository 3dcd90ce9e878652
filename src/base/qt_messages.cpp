/*
 * Installs a Qt message handler that drops debug, info and warning messages and writes each
 * critical or fatal one as a line to standard error.
 */
#include "base/qt_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace zarnex {
namespace {

void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    const QByteArray text = message.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    // Flushed at once, so the line is out even when a fatal message then ends the program.
    std::fflush(stderr);
}

} // namespace

void RouteQtMessages() {
    qInstallMessageHandler(Handle);
}

} // namespace zarnex
