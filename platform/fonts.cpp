#include "platform/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace zelvo::platform {

void applyDefaultFont(QApplication& app) {
  // HanaMinB draws the characters beyond the basic plane (CJK Extension B
  // and later) that Noto CJK lacks, rare surname characters among them;
  // HanaMinA is the last resort for the basic plane, after the SC faces.
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("HanaMinB"), QStringLiteral("WenQuanYi Micro Hei"),
                              QStringLiteral("HanaMinA")});
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("HanaMinB"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("HanaMinA")});
  font.setPixelSize(12);
  app.setFont(font);
}

// The font list's functions are thread-safe.
FontWarmUp::FontWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontWarmUp::~FontWarmUp() { thread_.join(); }

}  // namespace zelvo::platform
