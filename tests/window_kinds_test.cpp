// The window, tab and web view kinds, created by the host from templates.
#include "components/html_viewer.h"
#include "components/web_module.h"
#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/standard_kinds.h"
#include "host/host_service.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "templates/kind_data.h"
#include "tests/support/fake_kinds.h"
#include "tests/support/host_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QLabel>
#include <QLoggingCategory>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineNavigationRequest>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <limits>

using namespace zelvo;
using namespace zelvo::host;

namespace {

// Window and component ids used by the fixture's records and addressed by the tests: the main
// window, its own record, its tab and the tab's two members, then the consult window, its own
// record and its web view.
constexpr WindowId kMain = 0x52010001;
constexpr ComponentId kMainOwn = 0x06010000;
constexpr ComponentId kTab = 0x16010002;
constexpr ComponentId kOnPage0 = 0x16010010;
constexpr ComponentId kOnPage1 = 0x16010011;
constexpr WindowId kConsult = 0x520100A0;
constexpr ComponentId kConsultOwn = 0x0601009F;
constexpr ComponentId kBrowser = 0x160100A1;

// Library 1 with the window and tab kinds, the fake box as type 2.
const SupportLibrary& testStandardLibrary() {
  // Built once and kept static, since the library below points into this array for as long as the
  // host uses it.
  static const std::array<ComponentType, components::kTabTypeNumber> types = [] {
    std::array<ComponentType, components::kTabTypeNumber> t{};
    // Every slot starts blank, with empty names and null functions, so unused type numbers carry
    // no kind.
    for (auto& type : t) type = {"", "", "", 0, 0, nullptr, nullptr};
    // Type numbers count from 1, so type n sits at index n-1: the box at index 1 is type 2, and
    // the tab fills the last slot.
    t[components::kWindowTypeNumber - 1] = components::windowType();
    t[1] = zelvo::testing::fakeLibrary()->types[1];  // Box, 0x00010002
    t[components::kTabTypeNumber - 1] = components::tabType();
    return t;
  }();
  // The count covers every slot, blank ones included.
  static const SupportLibrary library = {static_cast<std::uint32_t>(types.size()), types.data(),
                                         components::notifyLibrary};
  return library;
}

// Handler calls in order; a function-local static, so it exists before any handler runs.
std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}
// When set, the close-query handler answers 0 instead of 1, and the close test sees the close
// refused.
bool g_refuseClose = false;

HandlerResult onCreated(std::span<const std::uint64_t>) {
  log().push_back("created");
  return {};
}
// Answers 0 while g_refuseClose is set and 1 otherwise; the window stays open on 0.
HandlerResult onCloseQuery(std::span<const std::uint64_t>) {
  log().push_back("close?");
  return {true, g_refuseClose ? 0u : 1u};
}
HandlerResult onMoved(std::span<const std::uint64_t>) {
  log().push_back("moved");
  return {};
}
HandlerResult onFirstActivation(std::span<const std::uint64_t>) {
  log().push_back("activated");
  return {};
}
// As the consult window does: maximise while still hidden.
HandlerResult maximiseWhileHidden(std::span<const std::uint64_t>) {
  // Sets property 18 of the consult window to 3 from its created handler, before it is shown; the
  // maximise test reads the same 3 back with the window maximised.
  setProperty(kConsult, kConsultOwn, 18, -1, 3);
  return {};
}

// Handler ids the fixture's bindings name: 0x10 to 0x40 are bound on the main window, 0x50 on the
// consult window.
constexpr HandlerEntry kHandlers[] = {
    {0x10, onCreated}, {0x20, onCloseQuery}, {0x30, onMoved}, {0x40, onFirstActivation}, {0x50, maximiseWhileHidden},
};

template <class T>
std::vector<std::byte> bytes(const T& v) {
  return std::vector<std::byte>(v.begin(), v.end());
}

// Two window templates: the main window with a headerless two-page tab holding one box per page,
// and the consult window with a web view.
templates::TemplateData fixture() {
  templates::WindowData mainData;
  mainData.border = 2;
  // No maximise button; the main-window test checks that the flags lack the maximise hint and keep
  // the minimise one.
  mainData.maximiseButton = 0;
  mainData.displayState = 1;  // centred
  // Titles are written in GBK; the title property reads back in GBK too.
  mainData.title = platform::utf8ToGbk("Zelvo - 宝宝取名软件");
  // At 50, 50 with an outer size of 603 by 564, the size the main-window test reads back.
  auto own = zelvo::testing::record(kMainOwn, 0x00010001, 50, 50, 603, 564);
  own.kindData = bytes(templates::writeWindowData(mainData));
  // Each pair binds an event number to a handler id: 0 runs onCreated, 1 onCloseQuery, 3 onMoved
  // and 8 onFirstActivation.
  own.bindings = {{0, 0x10}, {1, 0x20}, {3, 0x30}, {8, 0x40}};

  templates::TabData tabData;
  // Container mode 1 gives a tab without headers, which the tab test finds is not a QTabWidget.
  tabData.containerMode = 1;
  // Two titles make two pages, so the current page ranges over 0 and 1.
  tabData.pageTitles = {platform::utf8ToGbk("宝贝取名"), platform::utf8ToGbk("第二页")};
  auto tab = zelvo::testing::record(kTab, 0x00010015, 4, 6, 593, 562);
  tab.kindData = bytes(templates::writeTabData(tabData));
  tab.members = {kOnPage0, 0, kOnPage1, 0};
  auto a = zelvo::testing::record(kOnPage0, zelvo::testing::kBoxType, 10, 10, 50, 20);
  // Each box names the tab as its container; which page holds it follows the tab's member list.
  a.container = kTab;
  auto b = zelvo::testing::record(kOnPage1, zelvo::testing::kBoxType, 10, 40, 50, 20);
  b.container = kTab;

  templates::WindowTemplate main;
  main.id = kMain;
  for (auto* r : {&own, &tab, &a, &b}) main.records.emplace_back(std::in_place_type<templates::ComponentRecord>, *r);

  templates::WindowData consultData;
  consultData.border = 1;
  // The consult window drops the minimise button; the maximise test checks its flags.
  consultData.minimiseButton = 0;
  consultData.displayState = 1;
  consultData.title = platform::utf8ToGbk("咨询专家");
  auto consultOwn = zelvo::testing::record(kConsultOwn, 0x00010001, 50, 50, 558, 594);
  consultOwn.kindData = bytes(templates::writeWindowData(consultData));
  // Event 0, the number onCreated is bound to on the main window, runs maximiseWhileHidden here.
  consultOwn.bindings = {{0, 0x50}};
  // The web view record, of the HTML viewer type, at 8, 8 and 536 by 536.
  auto browser = zelvo::testing::record(kBrowser, components::kHtmlViewerType, 8, 8, 536, 536);
  templates::WindowTemplate consult;
  consult.id = kConsult;
  for (auto* r : {&consultOwn, &browser})
    consult.records.emplace_back(std::in_place_type<templates::ComponentRecord>, *r);

  templates::TemplateData data;
  data.windows = {main, consult};
  return data;
}

void startHost(const templates::TemplateData& data) {
  // Static, so the library pointers outlive this call; the test library comes first and the web
  // library second.
  static const SupportLibrary* const libraries[] = {&testStandardLibrary(), &components::webLibrary()};
  zelvo::testing::startHost(data, libraries, kHandlers);
}

class WindowKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForTests();  // before the log is cleared: closing windows raises events
    log().clear();
    g_refuseClose = false;
    startHost(fixture());
  }
  // Closes what the test left open and resets the host for the next test.
  void TearDown() override { resetForTests(); }
  // Component 0 stands for the window's own widget here.
  QWidget* window(WindowId id) { return liveObject(id, 0)->widget(); }
};

}  // namespace

TEST_F(WindowKinds, MainWindowIsFixedCentredAndTitled) {
  ASSERT_TRUE(loadWindow(kMain));
  QWidget* w = window(kMain);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Zelvo - 宝宝取名软件"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes keep the frame from being resized.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());  // a fixed frame
  // The designed outer size, and centred on the screen.
  EXPECT_EQ(getProperty(kMain, kMainOwn, 2), 603u);
  EXPECT_EQ(getProperty(kMain, kMainOwn, 3), 564u);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int left = static_cast<int>(getProperty(kMain, kMainOwn, 0));
  // Centred within a pixel: the left edge plus half of 603 lands on the screen's centre.
  EXPECT_NEAR(left + 603 / 2, screen.center().x(), 1);
  // The created handler ran once creation was done; a shrink by 15 keeps the width.
  ASSERT_FALSE(log().empty());
  EXPECT_EQ(log().front(), "created");
  // Height 564 minus 15 reads back as 549, and the width is untouched.
  setProperty(kMain, kMainOwn, 3, -1, 564 - 15);
  EXPECT_EQ(getProperty(kMain, kMainOwn, 3), 549u);
  EXPECT_EQ(getProperty(kMain, kMainOwn, 2), 603u);
  // The title as a property.
  char* title = toPointer<char>(getProperty(kMain, kMainOwn, 8));
  EXPECT_EQ(platform::gbkToUtf8(title), "Zelvo - 宝宝取名软件");
  // The title comes back as a GBK block the caller owns and must free through the runtime's table.
  runtimeCallTable().free(title);
}

TEST_F(WindowKinds, CloseQueryDecidesAndFirstActivationComesOnce) {
  ASSERT_TRUE(loadWindow(kMain));
  QWidget* w = window(kMain);
  // Sent before the window was ever painted, the first activation waits for
  // the first paint; later activations raise nothing.
  QEvent activate(QEvent::WindowActivate);
  // Sent straight to the window before any paint, this activation raises nothing yet.
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(std::count(log().begin(), log().end(), "activated"), 0);
  w->activateWindow();
  QApplication::setActiveWindow(w);
  // After a real activation the handler runs exactly once, within five seconds.
  EXPECT_TRUE(QTest::qWaitFor([] { return std::count(log().begin(), log().end(), "activated") == 1; }, 5000));
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(w, &deactivate);
  // Deactivating and activating again must not run the handler a second time.
  QApplication::sendEvent(w, &activate);
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(log().begin(), log().end(), "activated"), 1);

  g_refuseClose = true;
  // With the handler answering 0, close returns false and the window stays loaded.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(isWindowLoaded(kMain));
  g_refuseClose = false;
  EXPECT_TRUE(w->close());
  // The unload completes after close returns, so events are processed before checking.
  QCoreApplication::processEvents();
  EXPECT_FALSE(isWindowLoaded(kMain));
  // Both close attempts asked the handler.
  EXPECT_EQ(std::count(log().begin(), log().end(), "close?"), 2);
}

TEST_F(WindowKinds, HeaderlessTabShowsOnePageAndClampsTheCurrentPage) {
  ASSERT_TRUE(loadWindow(kMain));
  QWidget* onPage0 = liveObject(kMain, kOnPage0)->widget();
  QWidget* onPage1 = liveObject(kMain, kOnPage1)->widget();
  // A headerless tab is not a QTabWidget, and only the page shown has visible members.
  EXPECT_EQ(qobject_cast<QTabWidget*>(liveObject(kMain, kTab)->widget()), nullptr);  // no headers
  EXPECT_TRUE(onPage0->isVisible());
  EXPECT_FALSE(onPage1->isVisible());
  // Page 8 of two pages clamps to the last, index 1.
  setProperty(kMain, kTab, 12, -1, 8);  // past the last page: the last page
  EXPECT_EQ(getProperty(kMain, kTab, 12), 1u);
  EXPECT_FALSE(onPage0->isVisible());
  EXPECT_TRUE(onPage1->isVisible());
  // -3, passed as an unsigned value, clamps to the first page.
  setProperty(kMain, kTab, 12, -1, static_cast<std::uint32_t>(-3));
  EXPECT_EQ(getProperty(kMain, kTab, 12), 0u);
  EXPECT_TRUE(onPage0->isVisible());
  // Members sit in their page's client coordinates.
  EXPECT_EQ(getProperty(kMain, kOnPage0, 0), 10u);
}

TEST_F(WindowKinds, WrittenPageTitlesAreKeptAcrossTheNewControl) {
  ASSERT_TRUE(loadWindow(kMain));
  // Reads property 11 as page titles joined by CR LF, converted from GBK; a null block reads as
  // empty.
  auto readTitles = [] {
    auto* text = toPointer<char>(getProperty(kMain, kTab, 11));
    const std::string utf8 = text == nullptr ? std::string() : platform::gbkToUtf8(text);
    runtimeCallTable().free(text);
    return utf8;
  };
  EXPECT_EQ(readTitles(), "宝贝取名\r\n第二页");
  // Page 1 is chosen first so the test can see whether the choice survives new titles.
  setProperty(kMain, kTab, 12, -1, 1);
  const std::string titles = platform::utf8ToGbk("甲\r\n乙\r\n丙");
  // Three titles as one GBK string with CR LF between them, handed to the host as a pointer.
  setProperty(kMain, kTab, 11, -1, fromPointer(titles.c_str()));
  EXPECT_EQ(readTitles(), "甲\r\n乙\r\n丙");
  EXPECT_EQ(getProperty(kMain, kTab, 12), 1u);  // the page shown carries over
  EXPECT_TRUE(liveObject(kMain, kOnPage1)->widget()->isVisible());
  setProperty(kMain, kTab, 11, -1, 0);  // null: no titles, one page left
  EXPECT_EQ(readTitles(), "");
  // With no titles left, the current page falls back to 0.
  EXPECT_EQ(getProperty(kMain, kTab, 12), 0u);
}

// fontFrom turns a stored font height into a pixel size: a negative height is the size itself, and
// 0 keeps the application's default.
TEST(KindFonts, HeightsAreClampedToASanePixelRange) {
  struct Row {
    std::int32_t height;
    int pixels;  // -1: the application's default size
  };
  // Positive 16 gives 14 pixels, 1 and -1 both give 1, and ±100000 and the int32 extremes all give
  // 1000.
  const Row rows[] = {
      {-16, 16}, {16, 14}, {1, 1}, {-1, 1}, {0, -1},
      {std::numeric_limits<std::int32_t>::min(), 1000}, {std::numeric_limits<std::int32_t>::max(), 1000},
      {-100000, 1000}, {100000, 1000},
  };
  for (const Row& r : rows) {
    templates::LogFont f{};
    f.height = r.height;
    const QFont font = components::fontFrom(f);
    // A -1 row expects whatever pixel size the application font has.
    EXPECT_EQ(font.pixelSize(), r.pixels == -1 ? QApplication::font().pixelSize() : r.pixels) << r.height;
  }
}

TEST_F(WindowKinds, ConsultWindowMaximisedWhileHiddenShowsMaximised) {
  // Loads through the host service directly, with only the window id filled in; 0 is success.
  LoadWindowRecord r{kConsult, nullptr, 0};
  ASSERT_EQ(hostService(kServiceLoadWindow, reinterpret_cast<std::uintptr_t>(&r), 0), 0u);
  QWidget* w = window(kConsult);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(getProperty(kConsult, kConsultOwn, 18), 3u);
  // It really fills the screen once shown.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The window manager may take time to apply the state, so the frame width is polled until it is
  // within 8 pixels of the available width.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry().width() >= area.width() - 8; }, 10000))
      << w->frameGeometry().width() << " of " << area.width();
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
  // Maximised, it still has the maximise hint and lacks the minimise one, as the template set.
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(WindowKinds, WebViewNavigatesInItsRectangle) {
  ASSERT_TRUE(loadWindow(kConsult));
  auto* view = qobject_cast<QWebEngineView*>(liveObject(kConsult, kBrowser)->widget());
  ASSERT_NE(view, nullptr);
  // It follows the common geometry properties.
  setProperty(kConsult, kBrowser, 2, -1, 300);
  EXPECT_EQ(view->width(), 300);
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  const std::string address = "data:text/html,<title>consult</title><p>ok</p>";
  // The first argument refers to the view, the second is the address as text; the remaining
  // entries are zero.
  CommandArg args[4] = {{componentRef(kConsult, kBrowser), 0x00020001}, {fromPointer(address.c_str()), tag::kText}};
  runtimeCallTable().libraryCommandCall(components::htmlViewerNavigate, 1, 4, args);
  ASSERT_TRUE(loaded.wait(30000));
  // The load finishes later, so loadFinished is awaited; its first argument is the success flag.
  EXPECT_TRUE(loaded.front().front().toBool());
  EXPECT_EQ(view->title(), QStringLiteral("consult"));
}

namespace {
// Every message kept by keepLog, as category and text.
std::vector<std::pair<std::string, std::string>> g_logged;  // category, message
void keepLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
  // A message with no category is kept with an empty one.
  g_logged.emplace_back(context.category != nullptr ? context.category : "", message.toStdString());
}
}  // namespace

TEST_F(WindowKinds, WebViewKeepsThePageConsoleQuietAndReloadsAfterItsRendererDies) {
  ASSERT_TRUE(loadWindow(kConsult));
  auto* view = qobject_cast<QWebEngineView*>(liveObject(kConsult, kBrowser)->widget());
  ASSERT_NE(view, nullptr);
  g_logged.clear();
  // The previous handler is kept and put back once the page has logged.
  const QtMessageHandler previous = qInstallMessageHandler(keepLog);
  // The console category is switched on only for this test.
  QLoggingCategory::setFilterRules(QStringLiteral("zelvo.webview.console.info=true"));
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  // The script's string holds the bytes ESC and BEL, written as \x1b and \x07 escapes inside the
  // JavaScript.
  const std::string address =
      "data:text/html,<title>consult</title><script>console.log('a\\x1b]2;owned\\x07b')</script>";
  CommandArg args[2] = {{componentRef(kConsult, kBrowser), 0x00020001}, {fromPointer(address.c_str()), tag::kText}};
  runtimeCallTable().libraryCommandCall(components::htmlViewerNavigate, 1, 2, args);
  ASSERT_TRUE(loaded.wait(30000));
  const bool logged = QTest::qWaitFor([] { return !g_logged.empty(); }, 5000);
  // Filters and handler are restored before the assertion, so a failing assertion cannot leave
  // them installed for later tests.
  QLoggingCategory::setFilterRules(QStringLiteral("zelvo.webview.console.info=false"));
  qInstallMessageHandler(previous);
  ASSERT_TRUE(logged);
  // Only through our own category, switched on, with the escape bytes spelt out.
  for (const auto& [category, message] : g_logged) {
    // Every message comes through zelvo.webview.console and carries no raw ESC or BEL byte.
    EXPECT_EQ(category, "zelvo.webview.console");
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    EXPECT_EQ(message.find('\x07'), std::string::npos) << message;
  }
  // The bytes are spelt out as the text \x1b and \x07, so the message reads as in the script.
  EXPECT_NE(g_logged.front().second.find("a\\x1b]2;owned\\x07b"), std::string::npos) << g_logged.front().second;

  // The render process is killed: the page comes back.
  const qint64 pid = view->page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  QSignalSpy gone(view->page(), &QWebEnginePage::renderProcessTerminated);
  // Earlier loads are cleared, so only the reload counts.
  loaded.clear();
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
  ASSERT_TRUE(gone.wait(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 30000));
  EXPECT_TRUE(loaded.front().front().toBool());
  EXPECT_EQ(view->title(), QStringLiteral("consult"));
  EXPECT_NE(view->page()->renderProcessPid(), pid);
}

// A web view command with a text argument (GBK) and a logical; its text result, if any.
std::string viewerCommand(CommandFunction f, const std::string& text = {}, bool logical = false) {
  // The view's reference, the text as a pointer to its bytes, and the logical as 1 or 0.
  CommandArg args[3] = {{componentRef(kConsult, kBrowser), 0x00020001},
                        {fromPointer(text.c_str()), tag::kText},
                        {logical ? 1u : 0u, tag::kBool}};
  const CommandResult r = runtimeCallTable().libraryCommandCall(f, 1, 3, args);
  // Only a text result carries a block; it is copied and then freed through the runtime's table.
  char* block = r.tag == tag::kText ? toPointer<char>(r.value) : nullptr;
  std::string out = block != nullptr ? std::string(block) : std::string();
  runtimeCallTable().free(block);
  return out;
}

// Without the web engine's module the window still opens, with a plain
// message where the page would be, and the view's commands do no harm.
TEST_F(WindowKinds, WebViewWithoutItsModuleSaysSoInPlaceOfThePage) {
  // The module path points at a missing file only for this load and is restored right after,
  // before any assertion can end the test.
  components::setWebModuleFileForTests(QStringLiteral("/nonexistent/zelvo-webview.so"));
  const bool loaded = loadWindow(kConsult);
  components::setWebModuleFileForTests(QStringLiteral(ZELVO_TEST_WEB_MODULE));
  ASSERT_TRUE(loaded);
  // In place of the view there is a label with the message.
  auto* label = qobject_cast<QLabel*>(liveObject(kConsult, kBrowser)->widget());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().contains(QStringLiteral("无法显示网页")));
  // The label follows the width property as the view would.
  setProperty(kConsult, kBrowser, 2, -1, 300);
  EXPECT_EQ(label->width(), 300);
  viewerCommand(components::htmlViewerSetLocalPage, "<title>local</title>", true);
  const std::string site = "https://www.zelvo.example/raruve/frame";
  viewerCommand(components::htmlViewerNavigate, site);
  // The address reads back as the last one navigated to, though nothing was loaded.
  EXPECT_EQ(viewerCommand(components::htmlViewerAddress), site);
}

TEST_F(WindowKinds, WebViewShowsItsLocalPageWhenARemotePageCannotLoad) {
  ASSERT_TRUE(loadWindow(kConsult));
  auto* view = qobject_cast<QWebEngineView*>(liveObject(kConsult, kBrowser)->widget());
  ASSERT_NE(view, nullptr);
  // The local page is set first, in GBK, with the logical false, so remote pages are still tried.
  viewerCommand(components::htmlViewerSetLocalPage, platform::utf8ToGbk("<title>本地</title><p>姓名详情</p>"));
  // Nothing listens there: the connection is refused at once.
  const std::string unreachable = "http://127.0.0.1:9/raruve/frame";
  viewerCommand(components::htmlViewerNavigate, unreachable);
  // When the load fails the view shows the local page, while the address still names the failed
  // target.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("本地"); }, 30000)) << view->title().toStdString();
  EXPECT_EQ(viewerCommand(components::htmlViewerAddress), unreachable);
  // A page that loads stays as it is.
  viewerCommand(components::htmlViewerNavigate, "data:text/html,<title>remote</title>");
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("remote"); }, 30000));
}

TEST_F(WindowKinds, WebViewWithOnlyItsLocalPageLoadsNoRemotePage) {
  ASSERT_TRUE(loadWindow(kConsult));
  auto* view = qobject_cast<QWebEngineView*>(liveObject(kConsult, kBrowser)->widget());
  ASSERT_NE(view, nullptr);
  // A refused navigation starts and ends as aborted (-3); a request that
  // went out would end with a network error (no network here) or succeed.
  std::vector<int> remoteOutcomes;
  // Records how each http(s) load ended: 0 for success, otherwise its error code; start events are
  // skipped.
  QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view, [&](const QWebEngineLoadingInfo& info) {
    if (info.url().scheme().startsWith(QLatin1String("http")) &&
        info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
      remoteOutcomes.push_back(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ? 0 : info.errorCode());
  });
  int remoteRequests = 0;  // that reach the engine
  // Counts the http(s) navigation requests the page sees.
  QObject::connect(view->page(), &QWebEnginePage::navigationRequested, view, [&](QWebEngineNavigationRequest& r) {
    remoteRequests += r.url().scheme().startsWith(QLatin1String("http"));
  });
  const std::string site = "https://www.zelvo.example/raruve/frame";
  // The logical true keeps the view on its local page; the page carries a retry link back to the
  // site.
  viewerCommand(components::htmlViewerSetLocalPage,
                "<title>local</title><a id=\"retry\" href=\"" + site + "\">retry</a>", true);
  viewerCommand(components::htmlViewerNavigate, site);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("local"); }, 30000));
  // The address stays the site's, even though only the local page shows.
  EXPECT_EQ(viewerCommand(components::htmlViewerAddress), site);
  // Its retry link stays on the local page: judged once the link's request
  // has reached the engine and the load that follows it, refused or not, has
  // ended.
  int loadsAfterTheLink = 0;
  // Context for the connection below; declared after the counter, it is destroyed first, so the
  // lambda never runs after what it captures is gone.
  QObject afterTheLink;
  QObject::connect(view, &QWebEngineView::loadFinished, &afterTheLink,
                   [&] { loadsAfterTheLink += remoteRequests == 1; });
  view->page()->runJavaScript(QStringLiteral("document.getElementById('retry').click()"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return loadsAfterTheLink > 0; }, 30000));
  EXPECT_EQ(view->title(), QStringLiteral("local"));
  // A new local page shows at once.
  viewerCommand(components::htmlViewerSetLocalPage, "<title>local 2</title>", true);
  // A replaced local page shows without any navigation to the site.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("local 2"); }, 30000));
  EXPECT_EQ(remoteRequests, 1);  // the link's, refused
  // Every http(s) load that ended was aborted (-3); none failed on the network or succeeded.
  for (int outcome : remoteOutcomes) EXPECT_EQ(outcome, -3);
}

TEST_F(WindowKinds, NewerKindDataRefusesTheWindow) {
  templates::TemplateData data = fixture();
  std::vector<std::byte>& kd = data.windows[0].component(0)->kindData;
  kd[0] = std::byte{7};  // version 7 is newer than any we know
  // The host restarts with the changed data before the load is tried.
  startHost(data);
  // The whole window fails to load.
  EXPECT_FALSE(loadWindow(kMain));
}
