#include "mainwindow/program.h"

#include "components/control_skin.h"
#include "components/html_viewer.h"
#include "components/item_hooks.h"
#include "components/libraries.h"
#include "components/list_view.h"
#include "components/picture_button.h"
#include "components/standard_controls.h"
#include "engine/name_details.h"
#include "engine/naming.h"
#include "host/dll_commands.h"
#include "host/host_service.h"
#include "mainwindow/ids.h"
#include "mainwindow/name_details_view.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "platform/process.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace zelvo::mainwindow {
namespace {

#include "window_data.inc"

using host::CommandArg;
using host::fromPointer;
using host::lowWord;
namespace tag = host::tag;

// GBK texts of the program.
constexpr std::string_view kStartTag = "\xBF\xAA\xCA\xBC\xC8\xA1\xC3\xFB";  // 开始取名
constexpr std::string_view kStopTag = "\xCD\xA3\xD6\xB9";                   // 停止
constexpr std::string_view kInfoCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";       // 信息：
constexpr const char* kClearPrompt =  // 是否清空高分名字表？
    "\xCA\xC7\xB7\xF1\xC7\xE5\xBF\xD5\xB8\xDF\xB7\xD6\xC3\xFB\xD7\xD6\xB1\xED\xA3\xBF";
constexpr const char* kStopPrompt =  // 是否确认停止取名？
    "\xCA\xC7\xB7\xF1\xC8\xB7\xC8\xCF\xCD\xA3\xD6\xB9\xC8\xA1\xC3\xFB\xA3\xBF";
constexpr const char* kFiftyReady =  // 已经为您准备了50个名字！
    "\xD2\xD1\xBE\xAD\xCE\xAA\xC4\xFA\xD7\xBC\xB1\xB8\xC1\xCB" "50" "\xB8\xF6\xC3\xFB\xD7\xD6\xA3\xA1";
constexpr const char* kCountBefore =  // 本软件现已为您的宝贝提供
    "\xB1\xBE\xC8\xED\xBC\xFE\xCF\xD6\xD2\xD1\xCE\xAA\xC4\xFA\xB5\xC4\xB1\xA6\xB1\xB4\xCC\xE1\xB9\xA9";
constexpr const char* kCountAfter =  // 个名字，您可以从中选出一个最适合的名字！
    "\xB8\xF6\xC3\xFB\xD7\xD6\xA3\xAC\xC4\xFA\xBF\xC9\xD2\xD4\xB4\xD3\xD6\xD0\xD1\xA1\xB3\xF6\xD2\xBB\xB8\xF6"
    "\xD7\xEE\xCA\xCA\xBA\xCF\xB5\xC4\xC3\xFB\xD7\xD6\xA3\xA1";
constexpr const char* kCopied = "\xB8\xB4\xD6\xC6\xB3\xC9\xB9\xA6\xA3\xA1";     // 复制成功！
constexpr const char* kCopyFailed = "\xB8\xB4\xD6\xC6\xB3\xF6\xB4\xED\xA3\xA1";  // 复制出错！
constexpr const char* kExitPromptText =  // 即将退出软件，是否查看官网？
    "\xBC\xB4\xBD\xAB\xCD\xCB\xB3\xF6\xC8\xED\xBC\xFE\xA3\xAC\xCA\xC7\xB7\xF1\xB2\xE9\xBF\xB4\xB9\xD9\xCD\xF8"
    "\xA3\xBF";
constexpr const char* kConsultMessage =  // 软件取名功能有限，更推荐大师人工取名，给宝宝一个真正的好名字！
    "\xC8\xED\xBC\xFE\xC8\xA1\xC3\xFB\xB9\xA6\xC4\xDC\xD3\xD0\xCF\xDE\xA3\xAC\xB8\xFC\xCD\xC6\xBC\xF6\xB4\xF3"
    "\xCA\xA6\xC8\xCB\xB9\xA4\xC8\xA1\xC3\xFB\xA3\xAC\xB8\xF8\xB1\xA6\xB1\xA6\xD2\xBB\xB8\xF6\xD5\xE6\xD5\xFD"
    "\xB5\xC4\xBA\xC3\xC3\xFB\xD7\xD6\xA3\xA1";

constexpr std::uint32_t kStyleOk = 0x00, kStyleError = 0x10, kStyleInfo = 0x40, kStyleYesNoInfo = 0x44;
constexpr std::int32_t kRowLimit = 50;

// Common property numbers.
constexpr std::int32_t kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kDisabled = 6;
constexpr std::int32_t kTabCurrentPage = 12, kWindowDisplayState = 18, kMaximised = 3;

constexpr std::string_view kVendorPage = ZELVO_VENDOR_SITE "/raruve/";
constexpr std::string_view kConsultPage = ZELVO_VENDOR_SITE "/raruve/frame";

// --- the ten DLL commands ---------------------------------------------------

constexpr const char* kDllLibraries[] = {"user32",   "user32",   "kernel32", "kernel32", "kernel32",
                                         "kernel32", "kernel32", "",         "kernel32", "user32"};
constexpr const char* kDllFunctions[] = {"OpenClipboard", "EmptyClipboard", "lstrlenA",         "GlobalAlloc",
                                         "GlobalLock",    "RtlMoveMemory",  "GlobalUnlock",     "SetClipboardData",
                                         "GlobalFree",    "CloseClipboard"};
static_assert(std::size(kDllLibraries) == std::size(kDllFunctions));
enum DllIndex : std::uint32_t {
  kOpenClipboard, kEmptyClipboard, kStrlen, kGlobalAlloc, kGlobalLock,
  kMoveMemory, kGlobalUnlock, kSetClipboardData, kGlobalFree, kCloseClipboard,
};
constexpr host::TypeTag kAddr = host::kAddressTag;
constexpr host::TypeTag kHandleArg[] = {kAddr};
constexpr host::TypeTag kTextArg[] = {tag::kText};
constexpr host::TypeTag kAllocArgs[] = {tag::kInt, kAddr};
constexpr host::TypeTag kMoveArgs[] = {kAddr, tag::kText, kAddr};
constexpr host::TypeTag kSetArgs[] = {tag::kInt, kAddr};
constexpr host::DllSignature kOpenSig{tag::kInt, kHandleArg};
constexpr host::DllSignature kNoArgsSig{tag::kInt, {}};
constexpr host::DllSignature kLengthSig{tag::kInt, kTextArg};
constexpr host::DllSignature kAllocSig{kAddr, kAllocArgs};
constexpr host::DllSignature kLockSig{kAddr, kHandleArg};
constexpr host::DllSignature kMoveSig{tag::kNone, kMoveArgs};
constexpr host::DllSignature kUnlockSig{tag::kInt, kHandleArg};
constexpr host::DllSignature kSetSig{kAddr, kSetArgs};
constexpr host::DllSignature kFreeSig{kAddr, kHandleArg};

std::uint64_t dll(DllIndex index, const host::DllSignature& signature, std::initializer_list<std::uint64_t> args) {
  return host::runtimeCallTable().dllCall(index, &signature, std::span(args.begin(), args.size()));
}

// --- program state --------------------------------------------------------

std::uint32_t systemTicks() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Program {
  ProgramServices services;
  engine::RandomDraw random{[] { return systemTicks(); }};
  std::vector<engine::ListedNameSet> sets;  // one per run
  std::string lastDoubleClicked;            // GBK name, for the consult window's own page
};

Program& program() {
  static Program p;
  return p;
}

void useDefaults(ProgramServices& s) {
  if (!s.ticks) s.ticks = [] { return systemTicks(); };
  if (!s.sleep) s.sleep = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  if (!s.shellOpen)
    s.shellOpen = [](std::string_view address) {
      QDesktopServices::openUrl(QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
    };
}

// --- reaching the host -----------------------------------------------------

const host::RuntimeCallTable& rt() { return host::runtimeCallTable(); }

std::uint64_t service(host::ServiceCode code, std::uintptr_t p1 = 0, std::uintptr_t p2 = 0) {
  return host::hostService(code, p1, p2);
}

std::int32_t getInt(WindowId w, ComponentId c, std::int32_t property) {
  return static_cast<std::int32_t>(lowWord(rt().getProperty(w, c, property, -1)));
}
bool getChecked(ComponentId c) { return (getInt(kMainWindow, c, components::checkBox::kChecked) & 1) != 0; }
std::string getText(WindowId w, ComponentId c, std::int32_t property) {
  char* block = host::toPointer<char>(rt().getProperty(w, c, property, -1));
  std::string text = block != nullptr ? std::string(block) : std::string();
  rt().free(block);
  return text;
}
void setInt(WindowId w, ComponentId c, std::int32_t property, std::int32_t value) {
  rt().setProperty(w, c, property, -1, static_cast<std::uint32_t>(value));
}
void setText(WindowId w, ComponentId c, std::int32_t property, const std::string& gbk) {
  rt().setProperty(w, c, property, -1, fromPointer(gbk.c_str()));
}

// A picture as a byte set {1, length, bytes}, made once.
const std::byte* pictureSet(std::span<const unsigned char> jpeg, std::vector<std::byte>& cache) {
  if (cache.empty()) {
    const std::uint32_t head[2] = {1, static_cast<std::uint32_t>(jpeg.size())};
    cache.resize(sizeof head + jpeg.size());
    std::memcpy(cache.data(), head, sizeof head);
    std::memcpy(cache.data() + sizeof head, jpeg.data(), jpeg.size());
  }
  return cache.data();
}
void showPicture(bool running) {
  static std::vector<std::byte> start, stop;
  const std::byte* set = running ? pictureSet(kStopPictureJpeg, stop) : pictureSet(kStartPictureJpeg, start);
  rt().setProperty(kMainWindow, main::kStart, components::pictureButton::kPicOut, -1, fromPointer(set));
}

CommandArg ref(WindowId w, ComponentId c) { return {host::componentRef(w, c), 0}; }
CommandArg intArg(std::int32_t v) { return {static_cast<std::uint32_t>(v), tag::kInt}; }
CommandArg textArg(const std::string& gbk) { return {fromPointer(gbk.c_str()), tag::kText}; }
constexpr CommandArg kOmitted{0, tag::kNone};

host::CommandResult command(host::CommandFunction f, std::vector<CommandArg> args) {
  return rt().libraryCommandCall(f, 0, static_cast<std::uint32_t>(args.size()), args.data());
}
std::int32_t commandInt(host::CommandFunction f, std::vector<CommandArg> args) {
  return static_cast<std::int32_t>(lowWord(command(f, std::move(args)).value));
}

bool mainWindowAlive() {
  return service(host::kServiceLiveObject, kMainWindow, 0) != 0;
}
void letPendingEventsRun() { service(host::kServiceProcessMessages); }
// A step that listed nothing still gives the CPU back: the events of this
// long are dispatched as they come (a click on Stop answers at once).
constexpr std::uint32_t kNothingListedWaitMs = 20;
void waitForEvents() { service(host::kServiceWaitMessages, kNothingListedWaitMs); }

// --- name details ------------------------------------------------------------

// The consult window's own page, for when the expert site cannot load. As
// root the web engine has no sandbox: then it is the only page shown.
void setConsultLocalPage() {
  if (service(host::kServiceLiveObject, kConsultWindow, 0) == 0) return;
  const bool root = platform::runningAsRoot();
  const std::string& name = program().lastDoubleClicked;
  const engine::NameDetails details = engine::nameDetails(name);
  const std::string page = consultLocalPage(name.empty() ? nullptr : &details, root ? "" : kConsultPage);
  command(components::htmlViewerSetLocalPage, {ref(kConsultWindow, consult::kBrowser),
                                               textArg(platform::utf8ToGbk(page)), {root ? 1u : 0u, tag::kBool}});
}

// Both name lists show a name's details as its tip and remember the name
// last double-clicked; the designed double-click handler runs unchanged.
void watchNameLists() {
  components::ItemHooks hooks;
  hooks.tip = [](std::string_view line) {
    const std::string_view name = engine::candidateName(line);
    return name.empty() ? std::string() : nameTipHtml(engine::nameDetails(name));
  };
  hooks.doubleClicked = [](std::string_view line) {
    program().lastDoubleClicked = std::string(engine::candidateName(line));
    setConsultLocalPage();
  };
  components::setItemHooks(kMainWindow, main::kNames, hooks);
  components::setItemHooks(kMainWindow, main::kHighScores, hooks);
}

// --- the naming run --------------------------------------------------------

engine::FormSettings readForm() {
  using namespace main;
  engine::FormSettings s;
  s.lengthText = getText(kMainWindow, kLength, components::comboBox::kContent);
  s.fixedMode = getChecked(kFixOption);
  if (s.fixedMode) s.positionText = getText(kMainWindow, kFixPosition, components::comboBox::kContent);
  s.boy = getChecked(kBoy);
  s.girl = getChecked(kGirl);
  s.surname = getText(kMainWindow, kSurname, components::editBox::kContent);
  if (s.fixedMode) s.fixedText = getText(kMainWindow, kFixedText, components::editBox::kContent);
  return s;
}

void highScoreSelection(const std::string& line, std::int32_t score) {
  using namespace main;
  if (!getChecked(kAutoPick)) return;
  const std::int32_t threshold = engine::ThresholdValue(getText(kMainWindow, kThreshold, components::editBox::kContent));
  if (score < threshold) return;
  const std::int32_t n = commandInt(components::listBoxItemCount, {ref(kMainWindow, kHighScores)});
  command(components::listBoxInsertItem, {ref(kMainWindow, kHighScores), intArg(n), textArg(line), intArg(score)});
  command(components::listBoxScrollPageDown, {ref(kMainWindow, kHighScores)});
}

std::int32_t nameRows() { return commandInt(components::listViewItemCount, {ref(kMainWindow, main::kNames)}); }

enum class StepOutcome { kListed, kNothingNew, kWindowGone };

// One step of a run.
StepOutcome generateCandidate(std::size_t run) {
  using namespace main;
  Program& p = program();
  const engine::NameCandidate c = engine::FormCandidate(readForm(), p.random);
  const std::string line = engine::CandidateLine(c.name, c.score);
  if (!p.sets[run].add(line)) return StepOutcome::kNothingNew;  // listed already: no row, no pause
  highScoreSelection(line, c.score);
  command(components::listViewInsertItem,
          {ref(kMainWindow, kNames), kOmitted, textArg(line), kOmitted, kOmitted, intArg(0), intArg(c.score)});
  const std::int32_t rows = nameRows();
  command(components::listViewEnsureVisible, {ref(kMainWindow, kNames), intArg(rows - 1)});
  setText(kMainWindow, kCount, components::label::kCaption,
          std::string(kCountBefore) + std::to_string(rows) + kCountAfter);
  letPendingEventsRun();
  if (!mainWindowAlive()) return StepOutcome::kWindowGone;
  p.services.sleep(static_cast<std::uint32_t>(p.random.reseedAndDraw(50, 100)));
  return StepOutcome::kListed;
}

bool runningTag() { return getText(kMainWindow, main::kStart, kTag) == kStopTag; }
void becomeIdle() {
  showPicture(false);
  setText(kMainWindow, main::kStart, kTag, std::string(kStartTag));
}

void startRun() {
  using namespace main;
  if (commandInt(components::listBoxItemCount, {ref(kMainWindow, kHighScores)}) > 0 &&
      messageBox(kClearPrompt, kStyleYesNoInfo) == platform::kYes)
    command(components::listBoxRemoveAll, {ref(kMainWindow, kHighScores)});
  setText(kMainWindow, kStart, kTag, std::string(kStopTag));
  showPicture(true);
  command(components::listViewDeleteAll, {ref(kMainWindow, kNames)});
  Program& p = program();
  p.sets.emplace_back();
  const std::size_t run = p.sets.size() - 1;
  // The run ends quietly once its window is gone: closing MainWindow
  // mid-run must not turn the loop's next property access into an error.
  while (runningTag()) {
    const StepOutcome step = generateCandidate(run);
    if (step == StepOutcome::kWindowGone) return;
    if (step == StepOutcome::kNothingNew)
      waitForEvents();
    else
      letPendingEventsRun();
    if (!mainWindowAlive()) return;
    if (nameRows() == kRowLimit) {
      messageBox(kFiftyReady, kStyleOk);
      if (!mainWindowAlive()) return;
      becomeIdle();
    }
  }
}

// --- handlers --------------------------------------------------------------

using Args = std::span<const std::uint64_t>;
constexpr host::HandlerResult kNothing{};

host::HandlerResult onStartStop(Args) {
  const std::string t = getText(kMainWindow, main::kStart, kTag);
  if (t == kStartTag) {
    startRun();
  } else if (t == kStopTag) {
    if (messageBox(kStopPrompt, kStyleYesNoInfo) == platform::kYes && mainWindowAlive()) becomeIdle();
  }
  return kNothing;
}

host::HandlerResult onMainCreated(Args) {
  command(components::skinControls, {intArg(1)});
  setInt(kMainWindow, main::kTab, kTabCurrentPage, 8);
  const double height = getInt(kMainWindow, main::kOwn, kHeight);
  setInt(kMainWindow, main::kOwn, kHeight, static_cast<std::int32_t>(height - 15.0));
  return kNothing;
}

host::HandlerResult onExitPrompt(Args) {
  if (messageBox(kExitPromptText, kStyleYesNoInfo) == platform::kYes) program().services.shellOpen(kVendorPage);
  return {true, 1};
}

host::HandlerResult onOpenConsult(Args) {
  rt().loadWindow(kConsultWindow);
  if (auto* o = host::toPointer<host::ComponentObject>(service(host::kServiceLiveObject, kConsultWindow, 0)))
    if (QWidget* w = o->widget()) {
      w->raise();
      w->activateWindow();
    }
  return kNothing;
}

host::HandlerResult onConsultCreated(Args) {
  messageBox(kConsultMessage, kStyleInfo);
  setInt(kConsultWindow, consult::kOwn, kWindowDisplayState, kMaximised);
  setConsultLocalPage();
  const std::string address(kConsultPage);
  command(components::htmlViewerNavigate, {ref(kConsultWindow, consult::kBrowser), textArg(address)});
  return kNothing;
}

host::HandlerResult onFitBrowser(Args) {
  auto* o = host::toPointer<host::ComponentObject>(service(host::kServiceLiveObject, kConsultWindow, 0));
  QWidget* w = o != nullptr ? o->widget() : nullptr;
  if (w == nullptr) return kNothing;
  setInt(kConsultWindow, consult::kBrowser, kLeft, 8);
  setInt(kConsultWindow, consult::kBrowser, kTop, 8);
  setInt(kConsultWindow, consult::kBrowser, kWidth, w->width() - 16);
  setInt(kConsultWindow, consult::kBrowser, kHeight, w->height() - 16);
  return kNothing;
}

host::HandlerResult onFixedOption(Args) {
  setInt(kMainWindow, main::kFixPosition, kDisabled, getChecked(main::kFixOption) ? 0 : 1);
  setInt(kMainWindow, main::kFixedText, kDisabled, getChecked(main::kFixOption) ? 0 : 1);
  return kNothing;
}

host::HandlerResult onAutoPickOption(Args) {
  setInt(kMainWindow, main::kThreshold, kDisabled, getChecked(main::kAutoPick) ? 0 : 1);
  return kNothing;
}

host::HandlerResult onCopyHighScores(Args) {
  const std::int32_t n = commandInt(components::listBoxItemCount, {ref(kMainWindow, main::kHighScores)});
  std::string text;
  for (std::int32_t i = 0; i < n; ++i) {
    char* item = host::toPointer<char>(
        command(components::listBoxItemText, {ref(kMainWindow, main::kHighScores), intArg(i)}).value);
    if (item != nullptr) text += item;
    rt().free(item);
    text += "\r\n";
  }
  if (CopyTextToClipboard(text.c_str()))
    messageBox(kCopied, kStyleInfo);
  else
    messageBox(kCopyFailed, kStyleError);
  return kNothing;
}

host::HandlerResult onNothing(Args) { return kNothing; }

constexpr host::HandlerEntry kHandlers[] = {
    {kMainCreated, onMainCreated},       {kExitPrompt, onExitPrompt},   {kOpenConsult, onOpenConsult},
    {kStartStop, onStartStop},           {kCopyHighScores, onCopyHighScores}, {kFixedOption, onFixedOption},
    {kAutoPickOption, onAutoPickOption}, {kNoAction, onNothing},        {kConsultCreated, onConsultCreated},
    {kFitBrowser, onFitBrowser},
};

void exitRoutine() { program().sets.clear(); }

}  // namespace

std::span<const host::HandlerEntry> handlerTable() { return kHandlers; }

const host::ProgramHeader& programHeader() {
  static const host::ProgramHeader header = [] {
    host::ProgramHeader h;
    h.runMode = 3;
    h.buildNumber = 0x10AA3;
    h.codeBase = kHandlers;
    h.templateStart = reinterpret_cast<const std::byte*>(kWindowTemplateBlock);
    h.templateSize = sizeof kWindowTemplateBlock;
    h.libraryCount = components::kLibraryCount;
    h.libraries = components::programLibraries();
    h.dllCommandCount = static_cast<std::uint32_t>(std::size(kDllFunctions));
    h.dllLibraryNames = kDllLibraries;
    h.dllFunctionNames = kDllFunctions;
    return h;
  }();
  return header;
}

void setProgramServices(ProgramServices services) {
  useDefaults(services);
  Program& p = program();
  p.services = std::move(services);
  p.random = engine::RandomDraw(p.services.ticks);
}

void startProgram() {
  Program& p = program();
  if (!p.services.ticks) setProgramServices({});
  p.sets.clear();
  p.lastDoubleClicked.clear();
  watchNameLists();
  rt().primitiveCall(host::kPrimitiveRegisterCleanup, reinterpret_cast<std::uintptr_t>(&exitRoutine), 0);
  // The text functions are native: nothing to install into a script engine.
  rt().loadWindow(kMainWindow);
}

int programEntry() {
  rt().primitiveCall(host::kPrimitiveInitialise, reinterpret_cast<std::uintptr_t>(&programHeader()), 0);
  startProgram();
  rt().run();
  return 0;
}

std::string_view vendorPage() { return kVendorPage; }
std::string_view consultPage() { return kConsultPage; }

int messageBox(std::string_view text, std::uint32_t style) { return messageBox(text, style, kInfoCaption); }

int messageBox(std::string_view text, std::uint32_t style, std::string_view caption) {
  constexpr std::uint32_t kTaskModal = 0x2000, kSystemModal = 0x1000;
  if ((style & kSystemModal) == 0) style |= kTaskModal;
  return platform::showMessageBox(text, style, caption.empty() ? kInfoCaption : caption);
}

bool CopyTextToClipboard(const char* text) {
  if (lowWord(dll(kOpenClipboard, kOpenSig, {0})) == 0) return false;
  dll(kEmptyClipboard, kNoArgsSig, {});
  const std::uint32_t n = lowWord(dll(kStrlen, kLengthSig, {fromPointer(text)}));
  const std::uint64_t h = dll(kGlobalAlloc, kAllocSig, {0x42, std::uint64_t{n} + 1});
  std::uint64_t r = 0;
  if (h != 0) {
    const std::uint64_t p = dll(kGlobalLock, kLockSig, {h});
    dll(kMoveMemory, kMoveSig, {p, fromPointer(text), lowWord(dll(kStrlen, kLengthSig, {fromPointer(text)}))});
    dll(kGlobalUnlock, kUnlockSig, {h});
    r = dll(kSetClipboardData, kSetSig, {1, h});
    if (r == 0) dll(kGlobalFree, kFreeSig, {h});
  }
  dll(kCloseClipboard, kNoArgsSig, {});
  return r != 0;
}

}  // namespace zelvo::mainwindow
