/*
 * Turns runtime errors into a report and then ends the program. Numbered codes 1 to 11 map to
 * fixed messages, and fail carries UTF-8 text with code 0; both are converted to GBK before they
 * are shown. reportError first moves itself to the GUI thread, then offers the error to an
 * installed hook. Only if the hook does not handle it does the error box appear, and either way
 * cleanup is forgotten and the program ends with -1.
 */
#include "host/runtime_error.h"

#include "host/events.h"
#include "host/message_loop.h"
#include "host/runtime_host.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "platform/process.h"

#include <array>

namespace zelvo::host {
namespace {

ErrorHook g_hook = nullptr;
// Guards against a hook that raises an error itself: the nested report skips the hook and shows
// the box.
bool g_hookRunning = false;

// Code n reads entry n - 1.
constexpr std::array<std::string_view, 11> kCodeMessages = {
    "数组成员引用下标超出定义范围",
    "未得到所需要的数值型数据",
    "引用数组成员时维数不为1且不等于该数组目前所具有的维数",
    "数组成员引用下标必须大于等于1",
    "数据或数组类型不匹配",
    "调用DLL命令后发现堆栈错误",
    "子语句参数未返回数据或者返回了非系统基本类型或数组型数据",
    "被比较数据只能使用等于或不等于命令比较",
    "“多项选择”命令的索引值参数小于零或超出了所提供参数表范围",
    "“重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零",
    "所提供参数的数据类型不符合要求",
};

constexpr std::uint32_t kErrorBoxStyle = 0x10;  // OK, error icon

}  // namespace

std::string gbk(std::string_view utf8) { return platform::utf8ToGbk(utf8); }

// Each "%s" takes the next name in order. Once the names run out, any further "%s" stays as
// written, and spare names are ignored; "%s and %s" with one name "a" gives "a and %s".
std::string formatNames(std::string_view tmpl, std::initializer_list<std::string_view> names) {
  std::string out;
  auto name = names.begin();
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '%' && i + 1 < tmpl.size() && tmpl[i + 1] == 's' && name != names.end()) {
      out.append(*name++);
      ++i;
    } else {
      out.push_back(tmpl[i]);
    }
  }
  return out;
}

std::string messageForCode(int code) {
  if (code < 1 || code > static_cast<int>(kCodeMessages.size())) return {};
  return gbk(kCodeMessages[static_cast<std::size_t>(code - 1)]);
}

// Code 0 leaves out the code line and an empty message leaves out the message line.
std::string errorBoxText(std::string_view message, int code) {
  std::string text = gbk("运行时出错!\r\n\r\n");
  if (code != 0) text += gbk("错误代码：") + std::to_string(code) + "\r\n\r\n";
  if (!message.empty()) {
    text += gbk("错误信息：");
    text.append(message);
    text += "\r\n";
  }
  return text;
}

void setErrorHook(ErrorHook hook) { g_hook = hook; }

void reportError(std::string_view message, int code) {
  // The box is a widget, and widgets live on the GUI thread only: from another
  // thread the whole report runs there, and it ends the process there.
  if (const std::string copy(message); sendToMainThread([copy, code] { reportError(copy, code); }))
    platform::waitForProcessEnd();
  suppressEvents();
  bool handled = false;
  if (g_hook != nullptr && !g_hookRunning) {
    g_hookRunning = true;
    const std::string copy(message);
    handled = g_hook(code, copy.c_str()) != 0;
    g_hookRunning = false;
  }
  if (!handled) platform::showMessageBox(errorBoxText(message, code), kErrorBoxStyle, gbk("错误"));
  forgetCleanup();
  endProgram(-1);
}

void raiseError(int code) { reportError(messageForCode(code), code); }

void fail(std::string_view utf8Message) { reportError(gbk(utf8Message), 0); }

}  // namespace zelvo::host
