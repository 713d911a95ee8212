#include "platform/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace zelvo::platform {

void applyDefaultFont(QApplication& app) {
  // One family each: characters the face lacks (rare surname characters
  // beyond the basic plane, drawn by the Hanazono faces) come from
  // fontconfig's fallbacks when first met. Naming fallbacks here would have
  // fontconfig sort every installed font for each face at start.
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  app.setFont(font);
}

// The font list's functions are thread-safe.
FontWarmUp::FontWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontWarmUp::~FontWarmUp() { thread_.join(); }

}  // namespace zelvo::platform
