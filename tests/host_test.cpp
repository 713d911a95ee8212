/*
 * Tests the host runtime against a fixture template: a main window with a page container holding
 * one box per page, a box placed directly on the window and a component that raises no events,
 * plus an empty second window. startHost serialises that template, points the global ProgramHeader
 * at it, at the handler table and at the fake library, then initialises through the runtime call
 * table. The Host fixture repeats this and loads kMain before each test, then resets afterwards.
 * Handlers append their event source and arguments to the shared calls() log, which tests clear
 * and inspect. Error and shutdown tests run in death-test child processes and match the
 * message-box text printed to stderr.
 */
#include "host/blocks.h"
#include "host/dll_commands.h"
#include "host/host_service.h"
#include "host/memory.h"
#include "host/runtime_error.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "tests/support/fake_kinds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

using namespace zelvo;
using namespace zelvo::host;
using zelvo::testing::createdObjects;
using zelvo::testing::FakeObject;
using zelvo::testing::record;
using zelvo::testing::windowTemplate;

namespace {

// Ids shared by the templates built in fixtureData and the lookups in the tests; the "Own" ids are
// each window's own record, which the window's events report as their source.
constexpr WindowId kMain = 0x52010001;
constexpr WindowId kSecond = 0x520100A0;
constexpr ComponentId kMainOwn = 0x06010000;
constexpr ComponentId kSecondOwn = 0x0601009F;
constexpr ComponentId kPages = 0x16010002;
constexpr ComponentId kBoxA = 0x16010010;  // page 1 of kPages
constexpr ComponentId kBoxB = 0x16010011;  // page 2 of kPages
constexpr ComponentId kBoxC = 0x16010012;  // directly on the window
// Built with the fake silent kind; dispatching any event to it is the "component that raises no
// events" runtime error.
constexpr ComponentId kSilent = 0x16010013;

// One handler invocation as seen from inside the handler: the source the host reports, a copy of
// the arguments, and a tag naming the handler (the logHandler template argument, or 99 for
// nestingHandler's own entry).
struct Call {
  WindowId window;
  ComponentId source;
  std::vector<std::uint64_t> args;
  int tag;
};
// A function-local static, so the log exists before first use; startHost clears it, and tests
// clear it again before the dispatches they count.
std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

// Asks the host for the current event source by passing the address of a record it fills, then
// logs the call; the default HandlerResult it returns shows up as hasResult 0 in the dispatched
// record.
template <int Tag>
HandlerResult logHandler(std::span<const std::uint64_t> args) {
  EventSourceRecord src{};
  hostService(kServiceEventSource, reinterpret_cast<std::uintptr_t>(&src), 0);
  calls().push_back({src.window, src.component, {args.begin(), args.end()}, Tag});
  return {};
}

// Returns a result of 0, which the dispatch test reads back as hasResult 1 and result 0.
HandlerResult refuseHandler(std::span<const std::uint64_t>) { return {true, 0}; }

// Raises event 7 of kBoxC from inside a handler: the nested handler sees its own source.
HandlerResult nestingHandler(std::span<const std::uint64_t>) {
  // The inner dispatch runs while this handler is still active; afterwards the source query must
  // again report kBoxA, and the returned 0x1234 is what the caller finds in its record.
  EventRecord inner;
  inner.window = kMain;
  inner.component = kBoxC;
  inner.event = 7;
  hostService(kServiceDispatchEvent, reinterpret_cast<std::uintptr_t>(&inner), 0);
  EventSourceRecord src{};
  hostService(kServiceEventSource, reinterpret_cast<std::uintptr_t>(&src), 0);
  calls().push_back({src.window, src.component, {}, 99});
  return {true, 0x1234};
}

// Raised during creation: must reach no handler.
HandlerResult createdHandler(std::span<const std::uint64_t> args) { return logHandler<0>(args); }

// Maps handler offsets to routines; startHost makes this the header's code base, and template
// bindings such as {0, 0x20} name these offsets. An offset missing from the table (0x999) makes
// the template data invalid.
constexpr HandlerEntry kHandlers[] = {
    {0x10, createdHandler}, {0x20, logHandler<1>}, {0x30, refuseHandler},
    {0x40, nestingHandler}, {0x50, logHandler<3>}, {0x60, logHandler<4>},
};

// One library, so the header's libraryCount is 1.
const SupportLibrary* const kLibraries[] = {zelvo::testing::fakeLibrary()};

// Globals so that the header's template pointer and size stay valid after startHost returns; the
// truncation test shrinks both in place.
std::vector<std::byte> g_templates;
ProgramHeader g_header;

// kBoxA binds event 0 to the logging handler, event 1 to the refusing one, event 2 explicitly to
// no handler and event 5 to the nesting handler, and leaves event 3 unbound. kBoxC binds event 7
// to logHandler<3>.
templates::TemplateData fixtureData() {
  auto pages = record(kPages, zelvo::testing::kPagesType, 4, 6, 280, 150);
  // The tests expect kBoxA on the container's first page and kBoxB on its second.
  pages.members = {kBoxA, 0, kBoxB, 0};
  auto a = record(kBoxA, zelvo::testing::kBoxType, 10, 10, 50, 20, 0x1 | 0x4);  // visible, tab stop
  a.container = kPages;
  a.bindings = {{0, 0x20}, {1, 0x30}, {2, templates::kNoHandler}, {5, 0x40}};
  auto b = record(kBoxB, zelvo::testing::kBoxType, 10, 40, 50, 20);
  b.container = kPages;
  auto c = record(kBoxC, zelvo::testing::kBoxType, 200, 170, 60, 20);
  c.bindings = {{7, 0x50}};
  // Read back as the tag property (4) in the common-property test.
  c.tag = "start";
  auto silent = record(kSilent, zelvo::testing::kSilentType, 0, 0, 10, 10);
  // Bound, yet dispatching to it still fails, because its kind raises no events.
  silent.bindings = {{0, 0x20}};
  auto main = windowTemplate(kMain, kMainOwn, {pages, a, b, c, silent});
  // Component 0 is the window's own record; its three bindings all go to logHandler<3>, which is
  // why creating the window logs three calls tagged 3.
  main.component(0)->bindings = {{0, 0x50}, {3, 0x50}, {4, 0x50}};
  auto second = windowTemplate(kSecond, kSecondOwn, {});
  templates::TemplateData data;
  data.windows = {main, second};
  return data;
}

// Each call starts from a reset host, an empty fake-object list and an empty call log, so tests
// that build their own template data do not see earlier state.
void startHost(const templates::TemplateData& data) {
  resetForTests();
  createdObjects().clear();
  calls().clear();
  g_templates = templates::writeTemplateData(data);
  g_header = {};
  // Run mode 3 is what the run-mode service later returns.
  g_header.runMode = 3;
  g_header.buildNumber = 0x10AA3;
  g_header.codeBase = kHandlers;
  g_header.templateStart = g_templates.data();
  g_header.templateSize = g_templates.size();
  g_header.libraryCount = 1;
  g_header.libraries = kLibraries;
  // Initialisation receives the header as an address through the primitive call, the same path the
  // runtime uses.
  runtimeCallTable().primitiveCall(kPrimitiveInitialise, reinterpret_cast<std::uintptr_t>(&g_header), 0);
}

// Component 0 is the window itself; the result is null once the component's widget is gone or the
// window is unloaded.
FakeObject* object(ComponentId id) { return static_cast<FakeObject*>(liveObject(kMain, id)); }

std::string utf8(std::string_view gbkText) { return platform::gbkToUtf8(gbkText); }

// Error boxes go to stderr as UTF-8 with CR LF shown as "|", so death tests can match them.
void printBoxesToStderr() {
  platform::setMessageBoxPresenter([](std::string_view text, std::uint32_t style, std::string_view caption) {
    std::string t = utf8(text);
    for (std::size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, "|");
    std::fprintf(stderr, "BOX[%s|%u] %s\n", utf8(caption).c_str(), style, t.c_str());
    return 0;
  });
}

// The ASSERT in SetUp stops the test if kMain fails to load, so every Host test starts with its
// six objects alive.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    startHost(fixtureData());
    ASSERT_TRUE(loadWindow(kMain));
  }
  void TearDown() override { resetForTests(); }
};

}  // namespace

TEST_F(Host, CreatesComponentsInOrderWithControlIds) {
  // The window first, then the others from last to first, ids 100, 110, ...
  const auto& created = createdObjects();
  // The window plus its five components.
  ASSERT_EQ(created.size(), 6u);
  // The reverse of the template order pages, a, b, c, silent, with the window first.
  const ComponentId order[] = {0, kSilent, kBoxC, kBoxB, kBoxA, kPages};
  for (std::size_t k = 0; k < created.size(); ++k) {
    EXPECT_EQ(created[k].id, order[k]) << k;
    // The window has no control id; component k gets 100 + 10·(k−1), so kSilent at index 1 gets
    // 100 and kPages at index 5 gets 140.
    EXPECT_EQ(created[k].object->controlId, k == 0 ? 0 : 100 + 10 * static_cast<int>(k - 1)) << k;
  }
  // Members live on their page; the later page's members stay hidden.
  auto* pages = static_cast<QStackedWidget*>(object(kPages)->widget());
  EXPECT_EQ(object(kBoxA)->widget()->parentWidget(), pages->widget(0));
  EXPECT_EQ(object(kBoxB)->widget()->parentWidget(), pages->widget(1));
  EXPECT_EQ(object(kBoxC)->widget()->parentWidget(), object(0)->widget());
  EXPECT_TRUE(object(kBoxA)->widget()->isVisible());
  EXPECT_FALSE(object(kBoxB)->widget()->isVisible());  // its page is not showing
  EXPECT_TRUE(object(0)->widget()->isVisible());
  // Tab moves in design order.
  std::vector<QWidget*> chain;
  QWidget* start = object(0)->widget();
  // Walks the focus chain from the window until it loops back to it, collecting every widget in
  // tab order.
  for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) chain.push_back(w);
  auto at = [&](ComponentId id) { return std::find(chain.begin(), chain.end(), object(id)->widget()) - chain.begin(); };
  EXPECT_LT(at(kBoxA), at(kBoxB));
  EXPECT_LT(at(kBoxB), at(kBoxC));
  // Host messages: components get 0x806F then 0x8076, the window 0x8004.
  EXPECT_EQ(object(kBoxA)->messages, (std::vector<std::uint32_t>{0x806F, 0x8076}));
  EXPECT_EQ(object(0)->messages, (std::vector<std::uint32_t>{0x8004}));
}

TEST_F(Host, WindowEventsAfterCreationOnly) {
  // created, moved, resized of the window, in that order, each with the window's own id as source.
  ASSERT_EQ(calls().size(), 3u);
  // Three calls, all from the window's own bindings and all tagged 3.
  for (const Call& c : calls()) {
    EXPECT_EQ(c.tag, 3);
    EXPECT_EQ(c.window, kMain);
    EXPECT_EQ(c.source, kMainOwn);
  }
  // Loading again only brings the window forward: no new objects, no events.
  calls().clear();
  // A second load of an already loaded window returns true without creating objects or raising
  // events.
  EXPECT_TRUE(loadWindow(kMain));
  EXPECT_EQ(createdObjects().size(), 6u);
  EXPECT_TRUE(calls().empty());
}

TEST_F(Host, CommonPropertiesReadLiveValuesAndClamp) {
  EXPECT_EQ(getProperty(kMain, kBoxC, 0), 200u);
  EXPECT_EQ(getProperty(kMain, kBoxC, 2), 60u);
  // Width 60 written as −5 reads back as 0; widths and heights never go negative.
  setProperty(kMain, kBoxC, 2, -1, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(getProperty(kMain, kBoxC, 2), 0u);
  // Positions and sizes are clamped: 40000 reads back as 32627, and −40000 as −32627.
  setProperty(kMain, kBoxC, 0, -1, 40000);
  EXPECT_EQ(getProperty(kMain, kBoxC, 0), 32627u);
  setProperty(kMain, kBoxC, 1, -1, static_cast<std::uint32_t>(-40000));
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kMain, kBoxC, 1)), -32627);
  setProperty(kMain, kBoxC, 3, -1, 99999);
  EXPECT_EQ(getProperty(kMain, kBoxC, 3), 32627u);

  // The window's own record: its outer height, live.
  const auto h = static_cast<std::int32_t>(getProperty(kMain, kMainOwn, 3));
  EXPECT_EQ(h, 200);
  // The window's height reads 200, and writing 200 − 15 reads back as 185.
  setProperty(kMain, kMainOwn, 3, -1, static_cast<std::uint32_t>(h - 15));
  EXPECT_EQ(getProperty(kMain, kMainOwn, 3), 185u);

  // Tag: a new text block each read.
  char* tag = toPointer<char>(getProperty(kMain, kBoxC, 4));
  // The read returns a newly allocated text block, which the caller releases; writing 0 clears the
  // tag, and it then reads as 0.
  EXPECT_EQ(textOf(tag), "start");
  release(tag);
  setProperty(kMain, kBoxC, 4, -1, 0);
  EXPECT_EQ(getProperty(kMain, kBoxC, 4), 0u);

  // Disabled and visible follow the live widget.
  setProperty(kMain, kBoxC, 6, -1, 1);
  EXPECT_FALSE(object(kBoxC)->widget()->isEnabled());
  EXPECT_EQ(getProperty(kMain, kBoxC, 6), 1u);
  // Property 6 (disabled) set to 1 disables the widget; property 5 (visible) round-trips 0 and 1.
  setProperty(kMain, kBoxC, 5, -1, 0);
  EXPECT_EQ(getProperty(kMain, kBoxC, 5), 0u);
  setProperty(kMain, kBoxC, 5, -1, 1);
  EXPECT_EQ(getProperty(kMain, kBoxC, 5), 1u);
  // A member of a page that is not showing stays hidden until its page is chosen.
  setProperty(kMain, kBoxB, 5, -1, 1);
  // The stored visible flag is 1, yet the widget stays hidden while page 2 is not showing.
  EXPECT_FALSE(object(kBoxB)->widget()->isVisible());
  // Choosing the page through the fake object makes its member visible.
  object(kPages)->setCurrentPage(1);
  EXPECT_TRUE(object(kBoxB)->widget()->isVisible());
}

TEST_F(Host, ClosingAWindowFreesEveryObject) {
  EXPECT_EQ(FakeObject::alive, 6);
  // A component destroyed on its own leaves the window alive; its object is
  // freed with the window.
  delete object(kBoxC)->widget();
  // Deleting the widget removes the live object while the window stays loaded; property reads then
  // fall back to the values stored from the template.
  EXPECT_EQ(liveObject(kMain, kBoxC), nullptr);
  EXPECT_EQ(getProperty(kMain, kBoxC, 0), 200u);  // the stored value
  object(0)->widget()->close();
  // Delivers deferred deletions and pending events, so that the objects freed with the window are
  // gone before the count is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_FALSE(isWindowLoaded(kMain));
  EXPECT_EQ(FakeObject::alive, 0);
}

TEST_F(Host, StoredValuesServeAfterTheWindowIsGone) {
  setProperty(kMain, kBoxC, 0, -1, 123);
  // destroyWindow unloads at once; afterwards the stored left (123) and visible (1) values still
  // serve reads.
  destroyWindow(kMain);
  EXPECT_FALSE(isWindowLoaded(kMain));
  EXPECT_EQ(getProperty(kMain, kBoxC, 0), 123u);
  EXPECT_EQ(getProperty(kMain, kBoxC, 5), 1u);
  EXPECT_EQ(liveObject(kMain, kBoxC), nullptr);
}

TEST_F(Host, OwnPropertiesConvertByKind) {
  // Text: an empty content reads as null; null written is the empty text.
  EXPECT_EQ(getProperty(kMain, kBoxA, zelvo::testing::kBoxText), 0u);
  // fromPointer turns the text address into the 64-bit property value.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxText, -1, fromPointer("abc"));
  char* text = toPointer<char>(getProperty(kMain, kBoxA, zelvo::testing::kBoxText));
  EXPECT_EQ(textOf(text), "abc");
  release(text);
  setProperty(kMain, kBoxA, zelvo::testing::kBoxText, -1, 0);
  EXPECT_EQ(object(kBoxA)->text, "");

  // Logical reads true only for 1; writes 0 or 1.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxChecked, -1, 7);
  // Writing 7 to a logical property stores 1.
  EXPECT_EQ(object(kBoxA)->checked, 1);
  // A stored 2 is not 1, so it reads back as 0.
  object(kBoxA)->checked = 2;
  EXPECT_EQ(getProperty(kMain, kBoxA, zelvo::testing::kBoxChecked), 0u);

  // A pick index below 0 becomes 0.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxPick, -1, static_cast<std::uint32_t>(-3));
  // −3 written to the pick index is stored as 0.
  EXPECT_EQ(object(kBoxA)->pick, 0);

  // Font sub-fields start from the default font and round-trip.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 1, 1);
  // The last argument selects the sub-field of the font property; unset sub-fields start from the
  // default font.
  EXPECT_EQ(getProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 1), 1u);
  setProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 5, 9);
  EXPECT_EQ(getProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 5), 9u);
  // An empty face name reads back as the default face rather than as the empty text.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 6, fromPointer(""));
  char* face = toPointer<char>(getProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 6));
  EXPECT_EQ(utf8(textOf(face)), "宋体");  // an empty face name falls back
  release(face);
  setProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 6, fromPointer("Noto Sans"));
  face = toPointer<char>(getProperty(kMain, kBoxA, zelvo::testing::kBoxFont, 6));
  EXPECT_EQ(textOf(face), "Noto Sans");
  release(face);
}

TEST_F(Host, PropertyChangeThatNeedsANewObjectRecreatesInPlace) {
  FakeObject* before = object(kBoxA);
  QWidget* parent = before->widget()->parentWidget();
  const QRect geometry = before->widget()->geometry();
  // The template flags 0x1|0x4 gave the first creation this style.
  EXPECT_EQ(before->createStyle, kStyleTabStop);
  const int controlId = before->controlId;
  // This write needs a new object: the old one is replaced, and the new one is built from the
  // saved properties.
  setProperty(kMain, kBoxA, zelvo::testing::kBoxStyle, -1, 42);
  FakeObject* after = object(kBoxA);
  // A different object, yet the same parent, geometry, control id, creation style and host
  // messages, so the recreation is invisible to the window.
  ASSERT_NE(after, before);
  EXPECT_EQ(after->style, 42);  // created from the saved properties
  // The same style bits and control id as the first creation.
  EXPECT_EQ(after->createStyle, kStyleTabStop);
  EXPECT_EQ(after->controlId, controlId);
  EXPECT_EQ(after->widget()->parentWidget(), parent);
  EXPECT_EQ(after->widget()->geometry(), geometry);
  EXPECT_FALSE(after->widget()->isHidden());
  EXPECT_EQ(after->messages, (std::vector<std::uint32_t>{0x806F, 0x8076}));
  // Events suppressed during the recreation are resumed afterwards.
  EXPECT_EQ(eventSuppressionCount(), 0);
}

TEST_F(Host, EventsReachTheirHandlers) {
  calls().clear();
  EventRecord e;
  e.window = kMain;
  e.component = kBoxA;
  e.event = 0;
  e.argCount = 2;
  e.args[0] = 11;
  e.args[1] = 22;
  // Dispatch returns 1 when a handler ran; both arguments reach the handler unchanged.
  EXPECT_EQ(hostService(kServiceDispatchEvent, reinterpret_cast<std::uintptr_t>(&e), 0), 1u);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].source, kBoxA);
  EXPECT_EQ(calls()[0].args, (std::vector<std::uint64_t>{11, 22}));
  EXPECT_EQ(e.hasResult, 0u);

  // A handler's value comes back in the record: (ran, has result, 0) is a refusal.
  e.event = 1;
  // The refusing handler's result comes back in the same record.
  EXPECT_EQ(hostService(kServiceDispatchEvent, reinterpret_cast<std::uintptr_t>(&e), 0), 1u);
  EXPECT_EQ(e.hasResult, 1u);
  EXPECT_EQ(e.result, 0u);

  // Unbound (HandlerRef -1) and absent event numbers run nothing.
  for (std::int32_t unbound : {2, 3}) {
    // Event 2 is bound to kNoHandler and event 3 has no binding; both return 0.
    EventRecord u;
    u.window = kMain;
    u.component = kBoxA;
    u.event = unbound;
    EXPECT_EQ(hostService(kServiceDispatchEvent, reinterpret_cast<std::uintptr_t>(&u), 0), 0u);
  }

  // Nested: the inner handler sees its own source, the outer gets its back.
  calls().clear();
  EventRecord n;
  n.window = kMain;
  n.component = kBoxA;
  n.event = 5;
  // Event 5 runs the nesting handler, which dispatches kBoxC's event 7 first, so the inner call is
  // logged before the outer one.
  EXPECT_TRUE(dispatchEvent(n));
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].source, kBoxC);
  EXPECT_EQ(calls()[1].source, kBoxA);
  EXPECT_EQ(n.result, 0x1234u);
  WindowId w;
  ComponentId c;
  // Once the outermost handler returns, no event source is current.
  EXPECT_FALSE(currentEventSource(&w, &c));

  // Suppressed events run nothing.
  hostService(kServiceSuppressEvents, 0, 0);
  // While suppressed, dispatch reports that nothing ran, and no handler is logged.
  calls().clear();
  EXPECT_FALSE(dispatchEvent(n));
  EXPECT_TRUE(calls().empty());
  hostService(kServiceResumeEvents, 0, 0);
  // Two resumes after one suppression leave the count at 0.
  hostService(kServiceResumeEvents, 0, 0);  // never below 0
  EXPECT_EQ(eventSuppressionCount(), 0);
}

TEST_F(Host, TypedEventArgumentsPassByTag) {
  // Real heap addresses: on this machine they use more than 32 bits.
  std::unique_ptr<char[]> text = std::make_unique<char[]>(16);
  // The buffers only supply heap addresses; the test checks only that these addresses pass through
  // unchanged.
  std::unique_ptr<std::byte[]> bytes = std::make_unique<std::byte[]>(16);
  const std::uint64_t textAt = fromPointer(text.get());
  const std::uint64_t bytesAt = fromPointer(bytes.get());
  struct Row {
    TypedEventArg arg;
    std::uint64_t expected;
  };
  // A byte keeps its low 8 bits (0x1FF gives 0xFF) and a short is sign-extended (0xFFFE gives −2).
  // An int keeps its low 32 bits unless the third field is 1 or 2, in which case all 64 bits pass.
  // Doubles, texts, byte sets, arrays and library types pass unchanged.
  const Row rows[] = {
      {{0x1FF, tag::kByte, 0}, 0xFF},
      {{0xFFFE, tag::kShort, 0}, static_cast<std::uint64_t>(-2)},
      {{fromDouble(2.5), tag::kDouble, 0}, fromDouble(2.5)},
      {{0x1234567800000001ull, tag::kInt, 0}, 1},
      {{0x1234567800000001ull, tag::kInt, 2}, 0x1234567800000001ull},
      {{textAt, tag::kText, 0}, textAt},
      {{bytesAt, tag::kByteSet, 0}, bytesAt},
      {{textAt, tag::kText | tag::kArrayBit, 0}, textAt},
      {{bytesAt, 0x00030004, 0}, bytesAt},  // an object of a library type
      {{textAt, tag::kInt, 1}, textAt},     // flagged as an address
  };
  TypedEventRecord e;
  e.window = kMain;
  e.component = kBoxA;
  e.event = 0;
  // Ten arguments, so the record's args must hold at least ten entries.
  e.argCount = std::size(rows);
  std::vector<std::uint64_t> expected;
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    // Only the converted value reaches the handler, so its argument list is compared with the
    // expected column.
    e.args[k] = rows[k].arg;
    expected.push_back(rows[k].expected);
  }
  calls().clear();
  EXPECT_TRUE(dispatchTypedEvent(e));
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].args, expected);
}

TEST(HostPreTranslation, OnlyComponentsThatTakeItAreOffered) {
  templates::TemplateData data = fixtureData();
  const char pret[] = "PRET";
  // Component 4 is kBoxC (index 0 is the window's own record); this kind data marks it as the only
  // component to be offered input first.
  data.windows[0].component(4)->kindData.assign(reinterpret_cast<const std::byte*>(pret),
                                                reinterpret_cast<const std::byte*>(pret) + 4);  // kBoxC
  startHost(data);
  ASSERT_TRUE(loadWindow(kMain));
  // sendEvent returns true when the event was consumed, here by the pre-translation of the taking
  // component.
  auto press = [](QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    return QApplication::sendEvent(w, &e);
  };
  FakeObject* taker = object(kBoxC);
  FakeObject* other = object(kBoxA);
  // Only mouse presses are consumed; other events pass on.
  taker->onPreTranslate = [](QEvent* e) { return e->type() == QEvent::MouseButtonPress; };
  EXPECT_TRUE(press(taker->widget()));  // consumed
  press(other->widget());
  press(object(0)->widget());
  // The press on kBoxC offered it once; presses on kBoxA and on the window offered nothing to
  // anyone.
  EXPECT_EQ(taker->offered, 1);
  EXPECT_EQ(other->offered, 0);
  EXPECT_EQ(object(0)->offered, 0);
  // An object that closes its window while it is asked: the walk goes on
  // over what is left, and the event goes nowhere.
  taker->onPreTranslate = [](QEvent*) {
    // The window is destroyed during the offer; the press must finish without using the freed
    // objects.
    destroyWindow(kMain);
    return false;
  };
  press(taker->widget());
  EXPECT_FALSE(isWindowLoaded(kMain));
  // This test uses no fixture, so it resets the host itself.
  resetForTests();
}

TEST(HostValues, ArgumentHelpersConvertEveryTag) {
  // Places the float's bit pattern in the low 32 bits, the way float arguments are carried.
  const auto floatBits = [](float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return std::uint64_t{w};
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Row {
    const char* name;
    CommandArg arg;
    std::int32_t asInt;
    double asDouble;
    bool asBool;
  };
  // Conversions to int truncate toward zero and saturate, so 2^32 gives INT_MAX and −2.75 gives
  // −2; NaN gives 0. Only a zero value reads as false, and NaN reads as true. A date-time keeps
  // its whole days, so 45000.75 gives 45000.
  const Row rows[] = {
      {"byte", {0x1FF, tag::kByte}, 255, 255, true},
      {"short", {0xFFFE, tag::kShort}, -2, -2, true},
      {"int", {0xFFFFFFFF, tag::kInt}, -1, -1, true},
      {"int, high word ignored", {0x100000000ull, tag::kInt}, 0, 0, false},
      {"bool", {1, tag::kBool}, 1, 1, true},
      {"word", {7, tag::kWord}, 7, 7, true},
      {"long", {static_cast<std::uint64_t>(-5), tag::kLong}, -5, -5, true},
      {"long past int", {0x100000000ull, tag::kLong}, kMax, 4294967296.0, true},
      {"long below int", {static_cast<std::uint64_t>(-0x100000000ll), tag::kLong}, kMin, -4294967296.0, true},
      {"float", {floatBits(2.5f), tag::kFloat}, 2, 2.5, true},
      {"negative float", {floatBits(-2.75f), tag::kFloat}, -2, -2.75, true},
      {"float past int", {floatBits(1e10f), tag::kFloat}, kMax, 1e10, true},
      {"float NaN", {floatBits(std::numeric_limits<float>::quiet_NaN()), tag::kFloat}, 0, kNaN, true},
      {"double", {fromDouble(2.5), tag::kDouble}, 2, 2.5, true},
      {"double 2.0", {fromDouble(2.0), tag::kDouble}, 2, 2.0, true},
      {"double zero", {fromDouble(0.0), tag::kDouble}, 0, 0, false},
      {"double past int", {fromDouble(1e10), tag::kDouble}, kMax, 1e10, true},
      {"double below int", {fromDouble(-1e10), tag::kDouble}, kMin, -1e10, true},
      {"double NaN", {fromDouble(kNaN), tag::kDouble}, 0, kNaN, true},
      {"double infinity", {fromDouble(-std::numeric_limits<double>::infinity()), tag::kDouble}, kMin,
       -std::numeric_limits<double>::infinity(), true},
      {"date-time", {fromDouble(45000.75), tag::kDateTime}, 45000, 45000.75, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CommandArg args[] = {r.arg};
    EXPECT_EQ(argInt(args, 0), r.asInt);
    // NaN never compares equal, even to itself, so it is tested with isnan.
    if (std::isnan(r.asDouble)) {
      EXPECT_TRUE(std::isnan(argDouble(args, 0)));
    } else {
      EXPECT_EQ(argDouble(args, 0), r.asDouble);
    }
    EXPECT_EQ(argBool(args, 0), r.asBool);
  }
  // Absent arguments read as the fallback.
  EXPECT_EQ(argInt({}, 0, 9), 9);
  // Reading past the end of an empty argument list returns the given fallback instead.
  EXPECT_EQ(argDouble({}, 0, 1.5), 1.5);
  EXPECT_TRUE(argBool({}, 0, true));
}

TEST_F(Host, RecordServicesRefuseANullRecord) {
  struct Row {
    std::uint32_t code;
    std::uint64_t result;
  };
  // Each record service given a null address returns 0, except window loading, which returns all
  // ones, the same value it returns for an unknown window.
  const Row rows[] = {
      {kServiceDispatchEvent, 0},       {kServiceDispatchTypedEvent, 0},
      {kServiceLoadWindow, static_cast<std::uint64_t>(-1)}, {kServiceAddIdleCallback, 0},
      {kServiceEventSource, 0},
  };
  // The failing service code is printed with any mismatch.
  for (const Row& r : rows) EXPECT_EQ(hostService(r.code, 0, 0), r.result) << r.code;
}

TEST_F(Host, ServicesReportTypesAndObjects) {
  // Unknown components give type 0.
  EXPECT_EQ(hostService(kServiceTypeOf, kMain, kBoxA), zelvo::testing::kBoxType);
  EXPECT_EQ(hostService(kServiceTypeOf, kMain, 0x16999999), 0u);
  EXPECT_EQ(hostService(kServiceLiveObject, kMain, kBoxA), fromPointer(object(kBoxA)));
  // The second window is not loaded, so its live object is 0.
  EXPECT_EQ(hostService(kServiceLiveObject, kSecond, 0), 0u);
  EXPECT_EQ(hostService(kServiceRunMode, 0, 0), 3u);
  NumberRecord n{fromDouble(1.5), tag::kDouble};
  EXPECT_EQ(toDouble(hostService(kServiceToNumber, reinterpret_cast<std::uintptr_t>(&n), 0)), 1.5);
  // A short 0xFFFF sign-extends to −1 in the low 32 bits.
  n = {0xFFFF, tag::kShort};
  EXPECT_EQ(static_cast<std::int32_t>(hostService(kServiceToNumber, reinterpret_cast<std::uintptr_t>(&n), 0)), -1);
  // Both icons come back through the two out-pointers.
  QIcon* large = nullptr;
  QIcon* small = nullptr;
  hostService(kServiceDefaultIcons, reinterpret_cast<std::uintptr_t>(&large), reinterpret_cast<std::uintptr_t>(&small));
  ASSERT_NE(large, nullptr);
  EXPECT_FALSE(large->isNull());
  EXPECT_NE(small, nullptr);
}

TEST_F(Host, ClosingTheLastWindowQuitsTheLoop) {
  // The second window keeps the program running when the main one closes.
  LoadWindowRecord second{kSecond, nullptr, 0};
  // Loading returns 0 on success and all ones for an unknown window id.
  EXPECT_EQ(hostService(kServiceLoadWindow, reinterpret_cast<std::uintptr_t>(&second), 0), 0u);
  LoadWindowRecord missing{0x52FFFFFF, nullptr, 0};
  EXPECT_EQ(hostService(kServiceLoadWindow, reinterpret_cast<std::uintptr_t>(&missing), 0),
            static_cast<std::uint64_t>(-1));

  std::vector<int> idleOrder;
  // The callbacks are captureless lambdas that must convert to function pointers, so they reach
  // the local vector through this static.
  static std::vector<int>* order = &idleOrder;
  QWidget* mainWidget = object(0)->widget();
  QWidget* secondWidget = liveObject(kSecond, 0)->widget();
  // Each record ties a callback and its argument to a window widget.
  IdleCallbackRecord r1{mainWidget, [](std::uintptr_t a) { order->push_back(static_cast<int>(a)); }, 1};
  IdleCallbackRecord r2{secondWidget, [](std::uintptr_t a) { order->push_back(static_cast<int>(a)); }, 2};
  EXPECT_EQ(hostService(kServiceAddIdleCallback, reinterpret_cast<std::uintptr_t>(&r1), 0), 1u);
  // Registering the same record a second time returns 0.
  EXPECT_EQ(hostService(kServiceAddIdleCallback, reinterpret_cast<std::uintptr_t>(&r1), 0), 0u);
  hostService(kServiceAddIdleCallback, reinterpret_cast<std::uintptr_t>(&r2), 0);

  // The second window closes once an idle phase has passed since the main
  // one closed (the phase that deletes it).
  std::size_t idleRunsAtClose = 0;
  // Zero-delay timers re-post this step until an idle phase has passed since the main window
  // closed. Only then is the second window closed, which ends the loop.
  std::function<void()> closeSecond = [&] {
    if (idleOrder.size() == idleRunsAtClose) {
      QTimer::singleShot(0, closeSecond);
      return;
    }
    EXPECT_FALSE(isWindowLoaded(kMain));
    EXPECT_FALSE(quitPending());
    liveObject(kSecond, 0)->widget()->close();
  };
  // Scheduled before run(), so that all closing happens inside the running loop.
  QTimer::singleShot(0, [&] {
    mainWidget->close();
    idleRunsAtClose = idleOrder.size();
    QTimer::singleShot(0, closeSecond);
  });
  // With no loaded window left, the loop quits and run() returns.
  run();  // returns once the quit is taken
  EXPECT_FALSE(isWindowLoaded(kSecond));
  ASSERT_GE(idleOrder.size(), 2u);
  // Callbacks run in reverse order of registration.
  EXPECT_EQ(idleOrder[0], 2);  // last registered runs first
  EXPECT_EQ(idleOrder[1], 1);
  // After the main window went, its callback was dropped, not run.
  EXPECT_EQ(idleOrder.back(), 2);
}

TEST_F(Host, PendingMessagesStopBeforeAQuit) {
  destroyWindow(kMain);
  // The no-window run is needed first, so that the later destroyWindow counts as closing the last
  // window and queues a quit.
  run();  // no window: marks start-up finished and returns at once
  ASSERT_TRUE(loadWindow(kMain));
  destroyWindow(kMain);  // the last window: a quit is queued
  EXPECT_TRUE(quitPending());
  bool ran = false;
  // The timer is tied to this object, so it is discarded when the object goes out of scope, fired
  // or not.
  QObject context;  // the timer goes with it, fired or not
  QTimer::singleShot(0, &context, [&ran] { ran = true; });
  // Both services stop at a pending quit: the timer does not fire, and the 60000 ms wait returns
  // at once.
  hostService(kServiceProcessMessages, 0, 0);
  EXPECT_FALSE(ran);  // nothing is taken past the quit
  hostService(kServiceWaitMessages, 60000, 0);  // returns at once, taking nothing either
  EXPECT_FALSE(ran);
  EXPECT_TRUE(quitPending());
  ASSERT_TRUE(loadWindow(kMain));
  // Loading a window does not clear the queued quit; run() takes it and returns, leaving none
  // pending.
  run();  // the loop takes the quit that was left queued
  EXPECT_FALSE(quitPending());
}

TEST_F(Host, WaitingForMessagesDispatchesThemUntilTheTimeIsUp) {
  // Events that come during the wait are dispatched as they come: each one
  // here posts the next, which does not exist before it ran. The wait ends
  // with its time, not with the first of them nor with the last.
  std::vector<int> fired;
  QObject context;
  // Each run records its index and posts the next run until three have fired, so later timers
  // exist only once the wait has already begun.
  std::function<void()> next = [&] {
    fired.push_back(static_cast<int>(fired.size()));
    if (fired.size() < 3) QTimer::singleShot(0, &context, next);
  };
  QTimer::singleShot(0, &context, next);
  QElapsedTimer clock;
  clock.start();
  // The wait lasts 200 ms and dispatches every event as it comes.
  hostService(kServiceWaitMessages, 200, 0);
  EXPECT_GE(clock.elapsed(), 199);  // millisecond ticks: the wait's end may fall within the 200th
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
}

TEST(HostMemory, StaticRegionsAreNeverFreed) {
  resetForTests();
  static const char constants[] = "constant text";
  // Addresses inside a registered static region are never freed; releasing one is ignored.
  addStaticRegion(constants, sizeof constants);
  release(const_cast<char*>(constants));  // ignored
  // "constant " is 9 characters, so constants+9 is "text". Reallocating copies it into a new
  // 64-byte block and leaves the constant unchanged.
  auto* copy = static_cast<char*>(reallocate(const_cast<char*>(constants + 9), 64));
  EXPECT_STREQ(copy, "text");
  EXPECT_STREQ(constants, "constant text");
  release(copy);
  // Primitive 2 copies an array that lives in the constants before its first change.
  alignas(8) static const std::uint32_t arrayConstant[] = {1, 2, 7, 9};
  // The array's block must be registered as static for the primitive to treat it as constant.
  addStaticRegion(arrayConstant, sizeof arrayConstant);
  std::byte* array = reinterpret_cast<std::byte*>(const_cast<std::uint32_t*>(arrayConstant));
  // The array pointer is passed by address, so the primitive can replace it with a writable heap
  // copy, which the caller then owns and releases.
  runtimeCallTable().primitiveCall(kPrimitiveMakeArrayWritable, reinterpret_cast<std::uintptr_t>(&array), tag::kInt);
  EXPECT_NE(array, reinterpret_cast<const std::byte*>(arrayConstant));
  // The copy reports the element count that the test expects from these header words.
  EXPECT_EQ(arrayElementCount(array), 2u);
  release(array);
  resetForTests();
}

// Run-time errors: the box text, exit status 255, and no clean-up routine.
namespace {
// Prints a marker that the shutdown tests match in stderr.
void cleanupRoutine() { std::fprintf(stderr, "CLEANUP RAN\n"); }

// Runs inside a death-test child: routes boxes to stderr, loads the fixture, registers the
// clean-up routine, then triggers the failure.
void failIn(void (*provoke)()) {
  printBoxesToStderr();
  startHost(fixtureData());
  ASSERT_TRUE(loadWindow(kMain));
  registerCleanup(cleanupRoutine);
  provoke();
}
}  // namespace

TEST(HostErrors, EachLookupFailureIsARuntimeError) {
  struct Case {
    const char* name;
    void (*provoke)();
    const char* text;
  };
  // Each case triggers one failed lookup or conversion, covering property access, event dispatch,
  // the live-object service, number conversion and start-window loading; each must show its own
  // message.
  const Case cases[] = {
      {"window not loaded for access", [] { getProperty(0x52777777, kBoxA, 0); },
       "未载入欲访问窗口组件所在的窗口"},
      {"component not in template", [] { getProperty(kMain, 0x16777777, 0); },
       "指定窗口或窗口组件不存在或尚未载入"},
      {"own property of a window not loaded", [] { getProperty(kSecond, kSecondOwn, 8); }, "指定窗口尚未载入"},
      {"event window", [] {
         EventRecord e;
         e.window = 0x52777777;
         dispatchEvent(e);
       }, "未找到引发事件的窗口"},
      {"event component", [] {
         EventRecord e;
         e.window = kMain;
         e.component = 0x16777777;
         dispatchEvent(e);
       }, "未找到引发事件的窗口组件"},
      {"component that raises no events", [] {
         EventRecord e;
         e.window = kMain;
         e.component = kSilent;
         dispatchEvent(e);
       }, "引发事件的窗口组件无效"},
      {"service 2007", [] { hostService(kServiceLiveObjectOrError, kSecond, 0); },
       "指定窗口或窗口组件不存在或尚未载入"},
      {"not numeric", [] {
         NumberRecord n{0, tag::kText};
         hostService(kServiceToNumber, reinterpret_cast<std::uintptr_t>(&n), 0);
       }, "欲转换数据类型不是数值"},
      {"load start window", [] { runtimeCallTable().loadWindow(0x52777777); }, "载入启动窗口失败"},
  };
  for (const Case& c : cases) {
    // The box text with its CR LF pairs turned into bars: the caption, style 16, then the header
    // line, a blank line, the message line and its line end, escaped for the regular expression.
    const std::string expected = std::string("BOX\\[错误\\|16\\] 运行时出错!\\|\\|错误信息：") + c.text + "\\|\n";
    // The child must exit with status 255 after printing the expected box.
    EXPECT_EXIT(failIn(c.provoke), ::testing::ExitedWithCode(255), expected) << c.name;
  }
}

TEST(HostErrors, BoxTextForCodesAndEmptyMessages) {
  // The box has a header line and a blank line, then a code line when the code is nonzero, then a
  // message line when the message is not empty. Code 4 has both; ("", 0) has neither.
  EXPECT_EQ(utf8(errorBoxText(messageForCode(4), 4)),
            "运行时出错!\r\n\r\n错误代码：4\r\n\r\n错误信息：数组成员引用下标必须大于等于1\r\n");
  EXPECT_EQ(utf8(errorBoxText("", 0)), "运行时出错!\r\n\r\n");
  EXPECT_EQ(utf8(errorBoxText(gbk("坏了"), 0)), "运行时出错!\r\n\r\n错误信息：坏了\r\n");
  // Code 12 has no message text.
  EXPECT_EQ(messageForCode(12), "");
  // An error raised by code through the call table shows that code and its message.
  EXPECT_EXIT(failIn([] { runtimeCallTable().raiseError(6); }), ::testing::ExitedWithCode(255),
              "错误代码：6\\|\\|错误信息：调用DLL命令后发现堆栈错误");
  // The runtime-error service takes the address of GBK message text.
  EXPECT_EXIT(failIn([] {
                hostService(kServiceRuntimeError, reinterpret_cast<std::uintptr_t>(gbk("库出错").c_str()), 0);
              }),
              ::testing::ExitedWithCode(255), "错误信息：库出错");
  // A failed allocation names the size.
  EXPECT_EXIT(failIn([] { allocate(static_cast<std::size_t>(1) << 62); }), ::testing::ExitedWithCode(255),
              "分配 4611686018427387904 字节内存失败!");
}

namespace {
// Binds kPages' event 0 to offset 0x999, which is absent from kHandlers, so initialising in
// startHost must fail.
void failWithUnknownHandler() {
  printBoxesToStderr();
  templates::TemplateData data = fixtureData();
  data.windows[0].component(1)->bindings = {{0, 0x999}};
  startHost(data);
}
}  // namespace

TEST(HostErrors, BrokenTemplateDataEndsTheProgram) {
  // Reinitialises from template data one byte short, which must end the program with the
  // template-data message.
  EXPECT_EXIT(
      {
        printBoxesToStderr();
        templates::TemplateData data = fixtureData();
        startHost(data);
        g_templates.resize(g_templates.size() - 1);  // truncated
        g_header.templateSize = g_templates.size();
        resetForTests();
        initialise(g_header);
      },
      ::testing::ExitedWithCode(255), "载入窗口模板数据段出错!");
  // A handler offset that names no routine is broken data too.
  EXPECT_EXIT(failWithUnknownHandler(), ::testing::ExitedWithCode(255), "载入窗口模板数据段出错!");
}

TEST(HostErrors, RefusedKindFailsTheWindow) {
  templates::TemplateData data = fixtureData();
  const char fail[] = "FAIL";
  // Component 3 is kBoxB; this kind data makes its creation fail, and with it the whole window.
  data.windows[0].component(3)->kindData.assign(reinterpret_cast<const std::byte*>(fail),
                                                reinterpret_cast<const std::byte*>(fail) + 4);
  startHost(data);
  // After the failed load, the window is not loaded and event suppression is back to 0.
  EXPECT_FALSE(loadWindow(kMain));
  EXPECT_FALSE(isWindowLoaded(kMain));
  EXPECT_EQ(eventSuppressionCount(), 0);
  resetForTests();
}

TEST(HostShutdown, EndProgramFromAnotherThread) {
  // endProgram called on a worker thread ends the process with its code 7, after the clean-up
  // routine has run.
  EXPECT_EXIT(
      {
        startHost(fixtureData());
        loadWindow(kMain);
        registerCleanup(cleanupRoutine);
        std::thread t([] { endProgram(7); });
        run();
        t.join();
      },
      ::testing::ExitedWithCode(7), "CLEANUP RAN");
}

TEST(HostErrors, ErrorOnAnotherThreadShowsItsBoxOnTheMainThread) {
  // An error reported on a worker thread must have its box shown on the main thread; the output
  // then ends with the NOTIFY 6 line.
  EXPECT_EXIT(
      {
        static const std::thread::id mainThread = std::this_thread::get_id();
        platform::setMessageBoxPresenter([](std::string_view text, std::uint32_t, std::string_view) {
          std::fprintf(stderr, "BOX ON %s THREAD: %s\n",
                       std::this_thread::get_id() == mainThread ? "MAIN" : "OTHER", utf8(text).c_str());
          return 0;
        });
        startHost(fixtureData());
        loadWindow(kMain);
        registerCleanup(cleanupRoutine);
        std::thread t([] { reportError(gbk("线程出错"), 0); });
        run();
        t.join();
      },
      ::testing::ExitedWithCode(255), "BOX ON MAIN THREAD: .*错误信息：线程出错\r\n\nNOTIFY 6\n$");
}

TEST(HostDll, CommandsFromTheHeaderBindThroughTheCallTable) {
  resetForTests();
  // Command k binds the function at index k to the library at index k; only command 0 is called
  // here.
  static const char* const libraries[] = {"kernel32", ""};
  static const char* const functions[] = {"lstrlenA", "SetClipboardData"};
  static ProgramHeader header;
  // A header holding only DLL commands is enough for initialise to bind them.
  header.dllCommandCount = 2;
  header.dllLibraryNames = libraries;
  header.dllFunctionNames = functions;
  initialise(header);
  static constexpr TypeTag args[] = {tag::kText};
  const DllSignature strlenSignature{tag::kInt, args};
  const std::uint64_t text = fromPointer("abcd");
  // lstrlenA is called with an int return and one text argument; "abcd" gives 4.
  EXPECT_EQ(runtimeCallTable().dllCall(0, &strlenSignature, {&text, 1}), 4u);
  resetForTests();
}

TEST(HostShutdown, EndProgramRunsCleanupThenNotifiesLibraries) {
  // The end-program service takes the exit code as its first argument, and the clean-up line must
  // come before the NOTIFY 6 line.
  EXPECT_EXIT(
      {
        startHost(fixtureData());
        loadWindow(kMain);
        registerCleanup(cleanupRoutine);
        hostService(kServiceEndProgram, 3, 0);
      },
      ::testing::ExitedWithCode(3), "CLEANUP RAN\nNOTIFY 6\n");
}

namespace {
int quietHook(int code, const char* message) {
  std::fprintf(stderr, "HOOK %d %s\n", code, message);
  // Prints the code and message it receives and returns 1.
  return 1;
}
}  // namespace

TEST(HostErrors, HookSeesTheErrorAndSkipsTheBox) {
  // The process still exits with 255, and stderr must end with the hook's line followed by NOTIFY
  // 6.
  EXPECT_EXIT(
      {
        printBoxesToStderr();
        startHost(fixtureData());
        registerCleanup(cleanupRoutine);
        setErrorHook(quietHook);
        reportError("oops", 0);
      },
      ::testing::ExitedWithCode(255), "HOOK 0 oops\nNOTIFY 6\n$");
}
