#include "platform/codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <memory>

namespace zelvo::platform {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

constexpr UChar kReplacement = 0xFFFD;

// ICU would substitute U+001A for some invalid sequences; we always want U+FFFD.
void substituteReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                           UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

Converter openGb18030() {
  UErrorCode err = U_ZERO_ERROR;
  Converter conv(ucnv_open("GB18030", &err));
  if (U_FAILURE(err)) return nullptr;
  ucnv_setToUCallBack(conv.get(), substituteReplacement, nullptr, nullptr, nullptr, &err);
  // U+FFFD is a GB18030 character, so an unpaired surrogate becomes that rather than "?".
  static constexpr char kReplacementBytes[] = "\x84\x31\xA4\x37";
  ucnv_setSubstChars(conv.get(), kReplacementBytes, 4, &err);
  return conv;
}

// One converter per thread: converters keep state and are not thread-safe.
UConverter* converter() {
  thread_local Converter conv = openGb18030();
  return conv.get();
}

}  // namespace

std::u16string gbkToUtf16(std::string_view gbk) {
  std::u16string out;
  if (gbk.empty()) return out;
  UConverter* conv = converter();
  if (conv == nullptr) return out;
  ucnv_resetToUnicode(conv);
  out.resize(gbk.size() + 1);  // never more UTF-16 units than bytes, plus one for safety
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), gbk.data(),
                                  static_cast<int32_t>(gbk.size()), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string utf16ToGbk(std::u16string_view text) {
  std::string out;
  if (text.empty()) return out;
  UConverter* conv = converter();
  if (conv == nullptr) return out;
  ucnv_resetFromUnicode(conv);
  out.resize(text.size() * 4 + 1);  // at most four bytes per UTF-16 unit
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                    static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string gbkToUtf8(std::string_view gbk) {
  const std::u16string u16 = gbkToUtf16(gbk);
  std::string out;
  icu::UnicodeString(false, u16.data(), static_cast<int32_t>(u16.size())).toUTF8String(out);
  return out;
}

std::string utf8ToGbk(std::string_view utf8) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return utf16ToGbk(std::u16string_view(u.getBuffer(), static_cast<size_t>(u.length())));
}

}  // namespace zelvo::platform
