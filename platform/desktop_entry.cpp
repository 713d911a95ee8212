/*
 * Hands the given id, read as Latin-1, to Qt as the desktop file name.
 */
#include "platform/desktop_entry.h"

#include <QGuiApplication>
#include <QString>

namespace zelvo::platform {

void setDesktopEntry(const char* applicationId) {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId));
}

}  // namespace zelvo::platform
