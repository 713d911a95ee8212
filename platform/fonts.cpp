#include "platform/fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace zelvo::platform {

void applyDefaultFont(QApplication& app) {
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("WenQuanYi Micro Hei")});
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(12);
  app.setFont(font);
}

}  // namespace zelvo::platform
