/*
 * Converts between GBK bytes and QString through the codec's UTF-16 functions, passing the 16-bit
 * code units straight across.
 */
#include "platform/qtext.h"

#include "platform/codec.h"

namespace zelvo::platform {

QString fromGbk(std::string_view gbk) {
  const std::u16string u = gbkToUtf16(gbk);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string toGbk(const QString& text) {
  return utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<size_t>(text.size())));
}

}  // namespace zelvo::platform
