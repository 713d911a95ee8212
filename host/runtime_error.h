#pragma once
// Run-time errors: every condition the program cannot go on from ends here.
// The report shows one box and ends the process with exit status 255; it never
// returns to its caller.
#include <string>
#include <string_view>

namespace zelvo::host {

// The host's own messages, in UTF-8 as written here; gbk() converts them for a report.
namespace msg {
inline constexpr std::string_view kLoadStartWindowFailed = "载入启动窗口失败";
inline constexpr std::string_view kBadTemplateData = "载入窗口模板数据段出错!";
inline constexpr std::string_view kDllExportNotFound = "无法找到指定DLL库文件中的输出命令“%s”";
inline constexpr std::string_view kDllLibraryExportNotFound = "无法找到指定DLL库文件“%s”中的输出命令“%s”";
inline constexpr std::string_view kWindowNotLoadedForAccess = "未载入欲访问窗口组件所在的窗口";
inline constexpr std::string_view kWindowNotLoaded = "指定窗口尚未载入";
inline constexpr std::string_view kNoSuchWindowOrComponent = "指定窗口或窗口组件不存在或尚未载入";
inline constexpr std::string_view kEventWindowNotFound = "未找到引发事件的窗口";
inline constexpr std::string_view kEventComponentNotFound = "未找到引发事件的窗口组件";
inline constexpr std::string_view kEventComponentInvalid = "引发事件的窗口组件无效";
inline constexpr std::string_view kNotNumeric = "欲转换数据类型不是数值";
}  // namespace msg

// UTF-8 to the GBK bytes every report carries.
std::string gbk(std::string_view utf8);
// Replaces each "%s" in a GBK template by the next name, in order.
std::string formatNames(std::string_view gbkTemplate, std::initializer_list<std::string_view> names);

// Reports a GBK message with a code (0 when the text alone identifies the error).
[[noreturn]] void reportError(std::string_view message, int code);
// Reports a code raised by the application, with that code's message.
[[noreturn]] void raiseError(int code);
// Reports one of the host's own messages (UTF-8, from msg::), converted.
[[noreturn]] void fail(std::string_view utf8Message);

// The message of an application error code 1..11; empty for others (GBK).
std::string messageForCode(int code);
// The text of the error box (GBK): heading, the code line if any, the message line if any.
std::string errorBoxText(std::string_view message, int code);

// An optional hook that sees every report first; a non-zero result skips the box.
using ErrorHook = int (*)(int code, const char* message);
void setErrorHook(ErrorHook hook);

}  // namespace zelvo::host
