#pragma once
// Opens the web engine's module once, when the first web view is made.
#include "components/web_surface.h"

#include <QString>

namespace zelvo::components {

// A new view as a child of `parent`, or null when the module cannot be
// opened (then `why` says what failed; it is reported once, on stderr).
WebSurface* createWebSurface(QWidget* parent, QString* why);

// Tests open the module from this file instead (an empty text restores the
// usual places: beside the program, then its ../lib/zelvo) and make the next
// view open it afresh.
void setWebModuleFileForTests(const QString& file);

}  // namespace zelvo::components
