#pragma once
// What the program says: its texts (GBK) and the message box they show in.
#include <cstdint>
#include <string_view>

namespace zelvo::mainwindow {

namespace text {
inline constexpr std::string_view kStartTag = "\xBF\xAA\xCA\xBC\xC8\xA1\xC3\xFB";  // 开始取名
inline constexpr std::string_view kStopTag = "\xCD\xA3\xD6\xB9";                   // 停止
inline constexpr std::string_view kInfoCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";       // 信息：
inline constexpr const char* kClearPrompt =  // 是否清空高分名字表？
    "\xCA\xC7\xB7\xF1\xC7\xE5\xBF\xD5\xB8\xDF\xB7\xD6\xC3\xFB\xD7\xD6\xB1\xED\xA3\xBF";
inline constexpr const char* kStopPrompt =  // 是否确认停止取名？
    "\xCA\xC7\xB7\xF1\xC8\xB7\xC8\xCF\xCD\xA3\xD6\xB9\xC8\xA1\xC3\xFB\xA3\xBF";
inline constexpr const char* kFiftyReady =  // 已经为您准备了50个名字！
    "\xD2\xD1\xBE\xAD\xCE\xAA\xC4\xFA\xD7\xBC\xB1\xB8\xC1\xCB" "50" "\xB8\xF6\xC3\xFB\xD7\xD6\xA3\xA1";
inline constexpr const char* kCountBefore =  // 本软件现已为您的宝贝提供
    "\xB1\xBE\xC8\xED\xBC\xFE\xCF\xD6\xD2\xD1\xCE\xAA\xC4\xFA\xB5\xC4\xB1\xA6\xB1\xB4\xCC\xE1\xB9\xA9";
inline constexpr const char* kCountAfter =  // 个名字，您可以从中选出一个最适合的名字！
    "\xB8\xF6\xC3\xFB\xD7\xD6\xA3\xAC\xC4\xFA\xBF\xC9\xD2\xD4\xB4\xD3\xD6\xD0\xD1\xA1\xB3\xF6\xD2\xBB\xB8\xF6"
    "\xD7\xEE\xCA\xCA\xBA\xCF\xB5\xC4\xC3\xFB\xD7\xD6\xA3\xA1";
inline constexpr const char* kCopied = "\xB8\xB4\xD6\xC6\xB3\xC9\xB9\xA6\xA3\xA1";     // 复制成功！
inline constexpr const char* kCopyFailed = "\xB8\xB4\xD6\xC6\xB3\xF6\xB4\xED\xA3\xA1";  // 复制出错！
inline constexpr const char* kExitPrompt =  // 即将退出软件，是否查看官网？
    "\xBC\xB4\xBD\xAB\xCD\xCB\xB3\xF6\xC8\xED\xBC\xFE\xA3\xAC\xCA\xC7\xB7\xF1\xB2\xE9\xBF\xB4\xB9\xD9\xCD\xF8"
    "\xA3\xBF";
inline constexpr const char* kConsultMessage =  // 软件取名功能有限，更推荐大师人工取名，给宝宝一个真正的好名字！
    "\xC8\xED\xBC\xFE\xC8\xA1\xC3\xFB\xB9\xA6\xC4\xDC\xD3\xD0\xCF\xDE\xA3\xAC\xB8\xFC\xCD\xC6\xBC\xF6\xB4\xF3"
    "\xCA\xA6\xC8\xCB\xB9\xA4\xC8\xA1\xC3\xFB\xA3\xAC\xB8\xF8\xB1\xA6\xB1\xA6\xD2\xBB\xB8\xF6\xD5\xE6\xD5\xFD"
    "\xB5\xC4\xBA\xC3\xC3\xFB\xD7\xD6\xA3\xA1";
}  // namespace text

// The message boxes' style words: buttons and icon.
inline constexpr std::uint32_t kStyleOk = 0x00, kStyleError = 0x10, kStyleInfo = 0x40, kStyleYesNoInfo = 0x44;

// Message box facility: GBK text, style word, caption "信息：" by default.
// Task-modal unless the style asks for system-modal; returns 0 (OK) to 6 (No).
int messageBox(std::string_view text, std::uint32_t style);
int messageBox(std::string_view text, std::uint32_t style, std::string_view caption);

}  // namespace zelvo::mainwindow
