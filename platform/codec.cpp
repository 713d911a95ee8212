/*
 * Converts between GBK bytes and Unicode through one ICU GB18030 converter per thread. Decoding
 * writes U+FFFD for each bad sequence through a callback, and encoding writes fixed substitution
 * bytes for characters it cannot map. The UTF-8 conversions go through UTF-16 using ICU's
 * UnicodeString. The single code-point helpers work by bit arithmetic alone and use no converter.
 */
#include "platform/codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <memory>

namespace zelvo::platform {
namespace {

// Lets unique_ptr close the converter with ucnv_close when its thread ends.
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
  // Clearing err tells ICU the sequence is handled, so conversion goes on past it.
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

Converter openGb18030() {
  UErrorCode err = U_ZERO_ERROR;
  Converter conv(ucnv_open("GB18030", &err));
  // A failed open leaves this thread's converter null, and every conversion then returns an empty
  // string.
  if (U_FAILURE(err)) return nullptr;
  ucnv_setToUCallBack(conv.get(), substituteReplacement, nullptr, nullptr, nullptr, &err);
  // U+FFFD is a GB18030 character, so an unpaired surrogate becomes that rather than "?".
  static constexpr char kReplacementBytes[] = "\x84\x31\xA4\x37";
  ucnv_setSubstChars(conv.get(), kReplacementBytes, 4, &err);
  return conv;
}

// One converter per thread: converters keep state and are not thread-safe.
UConverter* converter() {
  // Opened on first use in each thread and closed when that thread ends; a failed open is not
  // retried in that thread.
  thread_local Converter conv = openGb18030();
  return conv.get();
}

}  // namespace

std::u16string gbkToUtf16(std::string_view gbk) {
  std::u16string out;
  if (gbk.empty()) return out;
  UConverter* conv = converter();
  if (conv == nullptr) return out;
  // The converter is shared by every call on this thread, so any partial sequence left by an
  // earlier call is cleared first.
  ucnv_resetToUnicode(conv);
  out.resize(gbk.size() + 1);  // never more UTF-16 units than bytes, plus one for safety
  UErrorCode err = U_ZERO_ERROR;
  // For "ab" the buffer holds 3 units and n comes back as 2.
  const int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), gbk.data(),
                                  static_cast<int32_t>(gbk.size()), &err);
  // The not-terminated warning only means the output filled the buffer exactly; any other failure
  // gives an empty string.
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
  // The read-only aliasing constructor reads u16 in place; u16 outlives the temporary.
  icu::UnicodeString(false, u16.data(), static_cast<int32_t>(u16.size())).toUTF8String(out);
  return out;
}

std::string utf8ToGbk(std::string_view utf8) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // getBuffer's read-only view stays valid while u lives, which covers the call.
  return utf16ToGbk(std::u16string_view(u.getBuffer(), static_cast<size_t>(u.length())));
}

std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Lengths follow the value: below 0x80 one byte, below 0x800 two, below 0x10000 three, else
    // four.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // 0x4E2D gives 0xE4, then (0x138 & 0x3F) = 0x38 gives 0xB8, then 0x2D gives 0xAD.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::u16string utf16Of(char32_t cp) {
  if (cp < 0x10000) return std::u16string(1, static_cast<char16_t>(cp));
  // 0x1F600 minus 0x10000 is 0xF600; its top bits 0x3D give 0xD83D and its low ten bits 0x200 give
  // 0xDE00.
  return {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
}

std::u32string codePoints(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high surrogate followed by a low one joins: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      // Every other unit, including a lone surrogate of either kind, is copied as its own code
      // point.
      out += c;
    }
  }
  return out;
}

std::u32string codePointsOfUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 110xxxxx two, 1110xxxx three, 11110xxx four; a continuation
    // byte or any other lead gives 0.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead or a sequence running past the end gives one U+FFFD and resumes at the next byte.
    if (n == 0 || i + n > text.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // 0x7F >> n keeps the lead's payload bits: 0x1F, 0x0F or 0x07; E4 B8 AD builds 4, then 0x138,
    // then 0x4E2D.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

}  // namespace zelvo::platform
