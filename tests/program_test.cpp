// The program's own windows and handlers, driven through the host offscreen:
// naming runs with a fixed tick source and no pauses, the prompts answered by
// a scripted message box, the clipboard copy, the option check boxes, the
// consult window and the exit prompt.
#include "components/control_skin.h"
#include "components/html_viewer.h"
#include "engine/name_details.h"
#include "components/libraries.h"
#include "components/list_view.h"
#include "components/standard_controls.h"
#include "host/blocks.h"
#include "host/host_state.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "mainwindow/ids.h"
#include "mainwindow/program.h"
#include "platform/clipboard.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/renders.h"
#include "templates/kind_data.h"
#include "templates/template_format.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <set>

using namespace zelvo;
using namespace zelvo::host;
using namespace zelvo::mainwindow;

namespace {

std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }
std::string u(std::string_view gbk) { return platform::gbkToUtf8(gbk); }

struct Shown {
  std::string text;  // UTF-8
  std::uint32_t style;
  std::string caption;  // UTF-8
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForTests();
    initialise(programHeader());

    ProgramServices services;
    services.ticks = [this] { return tick += 17; };
    services.sleep = [this](std::uint32_t ms) {
      sleeps.push_back(ms);
      if (onSleep) onSleep(sleeps.size());
    };
    services.shellOpen = [this](std::string_view address) { opened.emplace_back(address); };
    setProgramServices(services);
    platform::setMessageBoxPresenter([this](std::string_view text, std::uint32_t style, std::string_view caption) {
      shown.push_back({u(text), style, u(caption)});
      if (answers.empty()) return static_cast<int>(platform::kOk);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });

    startProgram();
    ASSERT_TRUE(isWindowLoaded(kMainWindow));
    // The form's first activation (which opens the consult window) waits for
    // its first paint; the tests start once it has come.
    ASSERT_TRUE(QTest::qWaitFor([] { return isWindowLoaded(kConsultWindow); }, 30000));
    shown.clear();  // the consult window's message
  }

  void TearDown() override {
    resetForTests();
    platform::setMessageBoxPresenter({});
    setProgramServices({});
  }

  QWidget* widget(ComponentId id, WindowId w = kMainWindow) {
    ComponentObject* o = liveObject(w, id);
    return o != nullptr ? o->widget() : nullptr;
  }
  void clickStart() { QTest::mouseClick(widget(main::kStart), Qt::LeftButton); }
  void clickCheckBox(ComponentId id) {
    QWidget* w = widget(id);
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (b == nullptr) b = w->findChild<QAbstractButton*>();
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
  }

  CommandResult call(CommandFunction f, ComponentId id, std::vector<CommandArg> more = {}) {
    std::vector<CommandArg> args = {{componentRef(kMainWindow, id), 0}};
    args.insert(args.end(), more.begin(), more.end());
    return runtimeCallTable().libraryCommandCall(f, 0, static_cast<std::uint32_t>(args.size()), args.data());
  }
  std::string takeText(std::uint64_t block) {
    char* p = toPointer<char>(block);
    std::string s(textOf(p));
    runtimeCallTable().free(p);
    return u(s);
  }
  std::string text(ComponentId id, std::int32_t property) { return takeText(getProperty(kMainWindow, id, property)); }
  void setText(ComponentId id, std::int32_t property, const char* utf8) {
    const std::string gbk = g(utf8);
    host::setProperty(kMainWindow, id, property, -1, fromPointer(gbk.c_str()));
  }

  struct Row {
    std::string line;
    std::int32_t value;
  };
  std::vector<Row> nameRows() {
    std::vector<Row> rows;
    const auto n = static_cast<std::int32_t>(call(components::listViewItemCount, main::kNames).value);
    for (std::int32_t i = 0; i < n; ++i)
      rows.push_back({takeText(call(components::listViewGetItemText, main::kNames, {{std::uint32_t(i), tag::kInt}}).value),
                      static_cast<std::int32_t>(
                          call(components::listViewGetItemData, main::kNames, {{std::uint32_t(i), tag::kInt}}).value)});
    return rows;
  }
  std::vector<Row> highScores() {
    std::vector<Row> rows;
    const auto n = static_cast<std::int32_t>(call(components::listBoxItemCount, main::kHighScores).value);
    for (std::int32_t i = 0; i < n; ++i)
      rows.push_back({takeText(call(components::listBoxItemText, main::kHighScores, {{std::uint32_t(i), tag::kInt}}).value),
                      static_cast<std::int32_t>(
                          call(components::listBoxItemValue, main::kHighScores, {{std::uint32_t(i), tag::kInt}}).value)});
    return rows;
  }
  bool idle() { return text(main::kStart, 4) == "开始取名"; }
  // The double-click event of a name list, as the host raises it.
  static bool raiseDoubleClick(ComponentId list) {
    EventRecord dbl;
    dbl.window = kMainWindow;
    dbl.component = list;
    dbl.event = 1;
    return dispatchEvent(dbl);
  }
  std::size_t count(const std::string& utf8) {
    std::size_t n = 0;
    for (const Shown& s : shown) n += s.text == utf8;
    return n;
  }

  std::uint32_t tick = 1000;
  std::vector<std::uint32_t> sleeps;
  std::function<void(std::size_t)> onSleep;
  std::vector<std::string> opened;
  std::vector<Shown> shown;
  std::deque<int> answers;
  zelvo::testing::FakeClipboard clipboard;
};

constexpr std::uint32_t kTaskModal = 0x2000;

TEST_F(ProgramTest, StartsAsDesigned) {
  QWidget* window = widget(0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelvo - 宝宝取名软件"));
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kMainWindow, main::kOwn, 3)), 549);  // shrunk by 15
  EXPECT_TRUE(idle());
  EXPECT_EQ(text(main::kSurname, components::editBox::kContent), "李");
  EXPECT_EQ(text(main::kThreshold, components::editBox::kContent), "98");
  EXPECT_EQ(text(main::kLength, components::comboBox::kContent), "二字");
  EXPECT_EQ(text(main::kFixPosition, components::comboBox::kContent), "一字");
  EXPECT_EQ(getProperty(kMainWindow, main::kBoy, components::checkBox::kChecked) & 1, 1u);
  EXPECT_EQ(getProperty(kMainWindow, main::kAutoPick, components::checkBox::kChecked) & 1, 1u);
  EXPECT_EQ(getProperty(kMainWindow, main::kFixOption, components::checkBox::kChecked) & 1, 0u);
  // Enabled at start although their check box is unchecked.
  EXPECT_TRUE(widget(main::kFixPosition)->isEnabled());
  EXPECT_TRUE(widget(main::kFixedText)->isEnabled());
  // The control skin is on in style 1: standard controls only.
  EXPECT_EQ(components::skin::current(), 1);
  EXPECT_TRUE(components::skin::owns(widget(main::kSurname)));
  EXPECT_TRUE(components::skin::owns(widget(main::kLength)));
  EXPECT_FALSE(components::skin::owns(widget(main::kNames)));
  EXPECT_FALSE(components::skin::owns(widget(main::kStart)));
}

// The windows show the program's own icon, the one its menu entry names, in
// every size it carries; the host's drawn stand-in has only 16 and 32 pixels.
TEST_F(ProgramTest, WindowsShowTheProgramsIcon) {
  QWidget* window = widget(0);
  ASSERT_NE(window, nullptr);
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  for (int side : {16, 32, 48, 128}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  // Green, like the start button, in the middle of its top edge.
  const QImage image = window->windowIcon().pixmap(QSize(48, 48)).toImage();
  const QColor top = image.pixelColor(24, 5);
  EXPECT_GT(top.green(), top.red() + 60) << top.name().toStdString();
}

// Pixels darker than the form's light faces inside `area`: drawn text, grey
// text too, and lines.
int darkPixels(const QImage& image, QRect area) {
  int n = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y).lightness() < 192;
  return n;
}

// The form as the program's own templates make it, rendered: every component
// the template shows is there; the start button shows its picture; a run's
// names, high scores and count show where they were empty before.
TEST_F(ProgramTest, TheRenderedFormShowsWhatItsTemplateHolds) {
  const ProgramHeader& header = programHeader();
  const auto data = templates::readTemplateData({header.templateStart, header.templateSize});
  ASSERT_TRUE(data);
  const templates::WindowTemplate* form = data.value().findWindow(kMainWindow);
  ASSERT_NE(form, nullptr);
  const templates::ComponentRecord* start = nullptr;
  for (std::size_t k = 1; k < form->records.size(); ++k) {
    const templates::ComponentRecord* r = form->component(k);
    if (r == nullptr || (r->flags & 1) == 0) continue;
    QWidget* w = widget(r->id);
    ASSERT_NE(w, nullptr) << std::hex << r->id;
    EXPECT_TRUE(w->isVisible()) << std::hex << r->id;
    if (r->id == main::kStart) start = r;
  }
  ASSERT_NE(start, nullptr);

  QWidget* window = widget(0);
  const auto areaOf = [&](ComponentId id, int inset) {
    QWidget* w = widget(id);
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(inset, inset, -inset, -inset);
  };
  const QImage before = window->grab().toImage();
  setText(main::kThreshold, components::editBox::kContent, "90");
  clickStart();
  ASSERT_EQ(nameRows().size(), 50u);
  QApplication::processEvents();
  const QImage after = window->grab().toImage();
  zelvo::testing::keepRender(after, QStringLiteral("form"));

  for (ComponentId id : {main::kNames, main::kHighScores, main::kCount}) {
    EXPECT_LT(darkPixels(before, areaOf(id, 3)), 10) << std::hex << id;
    EXPECT_GT(darkPixels(after, areaOf(id, 3)), 200) << std::hex << id;
  }

  // The designed picture, centred on the button face.
  const auto button = templates::readSuperBtnData(start->kindData);
  ASSERT_TRUE(button);
  const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(button.value().picOut.data()),
                                          static_cast<int>(button.value().picOut.size()));
  ASSERT_FALSE(picture.isNull());
  const QRect face = areaOf(main::kStart, 0);
  const QSize room = face.size() - picture.size();
  const QPoint offset = face.topLeft() + QPoint(room.width() / 2, room.height() / 2);
  int differing = 0;
  for (int y = 4; y < picture.height() - 4; y += 6)
    for (int x = 4; x < picture.width() - 4; x += 6) {
      const QColor want = picture.pixelColor(x, y), got = after.pixelColor(QPoint(x, y) + offset);
      differing += std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) +
                       std::abs(want.blue() - got.blue()) > 24;
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(ProgramTest, ARunListsFiftyDistinctRowsThenStopsWithAMessage) {
  setText(main::kThreshold, components::editBox::kContent, "90");
  clickStart();
  const std::vector<Row> rows = nameRows();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_TRUE(idle());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "已经为您准备了50个名字！");
  EXPECT_EQ(shown[0].style, 0x00 | kTaskModal);
  EXPECT_EQ(shown[0].caption, "信息：");
  EXPECT_EQ(text(main::kCount, components::label::kCaption),
            "本软件现已为您的宝贝提供50个名字，您可以从中选出一个最适合的名字！");

  // One pause per listed row, each 50 to 100 ms.
  ASSERT_EQ(sleeps.size(), 50u);
  for (std::uint32_t ms : sleeps) EXPECT_TRUE(ms >= 50 && ms <= 100) << ms;

  // Distinct lines "李xx [s分]" carrying their score; the high-score list holds
  // exactly the rows that reach 90, in order.
  std::set<std::string> distinct;
  std::vector<Row> expected;
  bool saw89 = false, saw90 = false;
  for (const Row& r : rows) {
    distinct.insert(r.line);
    EXPECT_EQ(r.line.rfind("李", 0), 0u) << r.line;
    EXPECT_NE(r.line.find(" [" + std::to_string(r.value) + "分]"), std::string::npos) << r.line;
    EXPECT_TRUE(r.value >= 80 && r.value <= 100);
    if (r.value >= 90) expected.push_back(r);
    saw89 |= r.value == 89;
    saw90 |= r.value == 90;
  }
  EXPECT_EQ(distinct.size(), 50u);
  EXPECT_TRUE(saw89 && saw90) << "the fixed ticks no longer cover the threshold's edge";
  const std::vector<Row> high = highScores();
  ASSERT_EQ(high.size(), expected.size());
  for (std::size_t k = 0; k < high.size(); ++k) {
    EXPECT_EQ(high[k].line, expected[k].line);
    EXPECT_EQ(high[k].value, expected[k].value);
  }
}

TEST_F(ProgramTest, AClickDuringARunAsksBeforeStopping) {
  // The click arrives while the run processes events; No goes on, Yes stops.
  onSleep = [this](std::size_t n) {
    if (n == 5 || n == 10) clickStart();
  };
  answers = {platform::kNo, platform::kYes};
  clickStart();
  EXPECT_EQ(nameRows().size(), 10u);
  EXPECT_TRUE(idle());
  ASSERT_EQ(shown.size(), 2u);
  for (const Shown& s : shown) {
    EXPECT_EQ(s.text, "是否确认停止取名？");
    EXPECT_EQ(s.style, 0x44 | kTaskModal);
  }
}

TEST_F(ProgramTest, TheClearingPromptKeepsOrEmptiesTheHighScores) {
  setText(main::kThreshold, components::editBox::kContent, "");  // every row qualifies
  clickStart();
  ASSERT_EQ(highScores().size(), 50u);
  EXPECT_EQ(count("是否清空高分名字表？"), 0u);  // nothing to clear before the first run

  answers = {platform::kNo};
  clickStart();
  EXPECT_EQ(count("是否清空高分名字表？"), 1u);
  EXPECT_EQ(highScores().size(), 100u);  // kept, the new run appended
  EXPECT_EQ(nameRows().size(), 50u);     // the name list always starts empty

  answers = {platform::kYes};
  clickStart();
  EXPECT_EQ(count("是否清空高分名字表？"), 2u);
  EXPECT_EQ(highScores().size(), 50u);
}

TEST_F(ProgramTest, CopyJoinsTheHighScoresWithCrLf) {
  // Empty list: an empty text, reported as copied.
  QTest::mouseClick(widget(main::kCopy), Qt::LeftButton);
  EXPECT_EQ(clipboard.log, (std::vector<std::string>{"clear", ""}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "复制成功！");
  EXPECT_EQ(shown[0].style, 0x40 | kTaskModal);

  for (const char* line : {"李安邦 [98分]", "李浩然 [99分]", "李子轩 [100分]"}) {
    const std::string gbk = g(line);
    call(components::listBoxInsertItem, main::kHighScores,
         {{static_cast<std::uint64_t>(-1) & 0xFFFFFFFF, tag::kInt}, {fromPointer(gbk.c_str()), tag::kText}});
  }
  QTest::mouseClick(widget(main::kCopy), Qt::LeftButton);
  EXPECT_EQ(clipboard.log.back(), "李安邦 [98分]\r\n李浩然 [99分]\r\n李子轩 [100分]\r\n");

  // The clipboard held open elsewhere: an error, and nothing handed over.
  const std::size_t handedOver = clipboard.log.size();
  ASSERT_NE(platform::OpenClipboard(0), 0);
  QTest::mouseClick(widget(main::kCopy), Qt::LeftButton);
  platform::CloseClipboard();
  EXPECT_EQ(clipboard.log.size(), handedOver);
  EXPECT_EQ(shown.back().text, "复制出错！");
  EXPECT_EQ(shown.back().style, 0x10 | kTaskModal);
}

TEST_F(ProgramTest, FixedCharacterModeAndTheOptionCheckBoxes) {
  clickCheckBox(main::kFixOption);
  EXPECT_EQ(getProperty(kMainWindow, main::kFixOption, components::checkBox::kChecked) & 1, 1u);
  EXPECT_TRUE(widget(main::kFixPosition)->isEnabled());
  EXPECT_TRUE(widget(main::kFixedText)->isEnabled());

  setText(main::kFixedText, components::editBox::kContent, "天");
  setText(main::kSurname, components::editBox::kContent, "王");
  clickStart();
  const std::vector<Row> rows = nameRows();
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) {
    // 王 + 天 + one character, whatever the length box says.
    EXPECT_EQ(r.line.rfind("王天", 0), 0u) << r.line;
    EXPECT_EQ(r.line.find(" ["), std::string("王天").size() + 3) << r.line;  // one CJK character
  }

  clickCheckBox(main::kFixOption);  // unchecked now: the fields follow
  EXPECT_FALSE(widget(main::kFixPosition)->isEnabled());
  EXPECT_FALSE(widget(main::kFixedText)->isEnabled());

  clickCheckBox(main::kAutoPick);
  EXPECT_FALSE(widget(main::kThreshold)->isEnabled());
  clickCheckBox(main::kAutoPick);
  EXPECT_TRUE(widget(main::kThreshold)->isEnabled());
}

TEST_F(ProgramTest, NoSexSelectedListsOneEmptyLineUntilStopped) {
  host::setProperty(kMainWindow, main::kBoy, components::checkBox::kChecked, -1, 0);
  // The run makes no progress after the first line. A click stops it once a
  // later step listed nothing and waits for events (the loop blocks).
  bool clicked = false;
  QObject waits;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &waits, [&] {
    if (sleeps.size() != 1 || clicked) return;
    clicked = true;
    QTimer::singleShot(0, [this] { clickStart(); });
  });
  answers = {platform::kYes};
  clickStart();
  const std::vector<Row> rows = nameRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line, " [0分]");
  EXPECT_EQ(sleeps.size(), 1u);  // duplicates cost no pause
  EXPECT_TRUE(idle());
}

TEST_F(ProgramTest, StepsThatListNothingWaitForEventsAndStillReadTheForm) {
  // Fixed-character mode without a sex: each step draws one score (one tick)
  // and only the 21 scores make different lines, so the run soon lists
  // nothing new. A step that lists nothing waits for events instead of
  // starting the next one at once: tens of steps in 300 ms, not thousands.
  host::setProperty(kMainWindow, main::kBoy, components::checkBox::kChecked, -1, 0);
  host::setProperty(kMainWindow, main::kFixOption, components::checkBox::kChecked, -1, 1);
  const std::uint32_t start = tick;
  std::uint32_t ticksIn300Ms = 0;
  QTimer::singleShot(300, [&] {
    ticksIn300Ms = (tick - start) / 17;
    // The next step reads the form again: with a sex the run lists again.
    QTest::mouseClick(widget(main::kGirl), Qt::LeftButton);
  });
  clickStart();
  EXPECT_GT(ticksIn300Ms, 0u);
  EXPECT_LT(ticksIn300Ms, 21u * 2 + 100);  // each listed row also draws its pause
  EXPECT_EQ(nameRows().size(), 50u);
  EXPECT_TRUE(idle());
  EXPECT_EQ(count("已经为您准备了50个名字！"), 1u);
}

// The component whose widget holds `w`, or 0.
ComponentId componentOf(const QWidget* w) {
  WindowTemplateState* ws = findWindowState(kMainWindow);
  for (; w != nullptr; w = w->parentWidget())
    for (std::size_t k = 1; k < ws->loaded->components.size(); ++k)
      if (ws->loaded->components[k].widget == w) {
        const templates::ComponentRecord* r = ws->tmpl.component(k);
        return r != nullptr ? r->id : 0;
      }
  return 0;
}

TEST_F(ProgramTest, TabWalksTheTabStopsInTemplateOrderAndShiftTabBack) {
  // The template's tab stops in record order: the order the user expects.
  std::vector<ComponentId> expected;
  const templates::WindowTemplate& tmpl = findWindowState(kMainWindow)->tmpl;
  for (std::size_t k = 1; k < tmpl.records.size(); ++k)
    if (const auto* r = tmpl.component(k); r != nullptr && (r->flags & 0x4) != 0) expected.push_back(r->id);
  ASSERT_EQ(expected.front(), main::kStart);
  ASSERT_EQ(expected.size(), 15u);

  QWidget* window = widget(0);
  window->show();
  QApplication::setActiveWindow(window);
  widget(main::kStart)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  auto walk = [&](Qt::KeyboardModifiers modifiers) {
    std::vector<ComponentId> seen = {componentOf(QApplication::focusWidget())};
    for (std::size_t k = 0; k < expected.size() + 1; ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      const ComponentId c = componentOf(QApplication::focusWidget());
      if (seen.back() != c) seen.push_back(c);
      if (c == main::kStart) break;
    }
    return seen;
  };
  std::vector<ComponentId> forward = expected;
  forward.push_back(main::kStart);
  // Qt lets Tab stop once on an exclusive radio pair, on its checked button.
  std::vector<ComponentId> qtForward = forward;
  std::erase(qtForward, main::kGirl);
  const std::vector<ComponentId> tabbed = walk(Qt::NoModifier);
  EXPECT_TRUE(tabbed == forward || tabbed == qtForward) << ::testing::PrintToString(tabbed);
  std::vector<ComponentId> backward(forward.rbegin(), forward.rend());
  std::vector<ComponentId> qtBackward(qtForward.rbegin(), qtForward.rend());
  const std::vector<ComponentId> backTabbed = walk(Qt::ShiftModifier);
  EXPECT_TRUE(backTabbed == backward || backTabbed == qtBackward) << ::testing::PrintToString(backTabbed);
}

TEST_F(ProgramTest, ConsultWindowOpensOnDoubleClickMaximisedOnTheVendorPage) {
  if (isWindowLoaded(kConsultWindow)) destroyWindow(kConsultWindow);
  shown.clear();
  ASSERT_TRUE(raiseDoubleClick(main::kHighScores));
  ASSERT_TRUE(isWindowLoaded(kConsultWindow));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "软件取名功能有限，更推荐大师人工取名，给宝宝一个真正的好名字！");
  EXPECT_EQ(shown[0].style, 0x40 | kTaskModal);
  EXPECT_EQ(getProperty(kConsultWindow, consult::kOwn, 18), 3u);

  std::vector<CommandArg> args = {{componentRef(kConsultWindow, consult::kBrowser), 0}};
  const std::string address = takeText(
      runtimeCallTable().libraryCommandCall(components::htmlViewerAddress, 0, 1, args.data()).value);
  EXPECT_EQ(address, std::string(consultPage()));
  EXPECT_EQ(address.substr(address.size() - 13), "/raruve/frame");

  // Fitted to the client area, 8 pixels in.
  QWidget* window = widget(0, kConsultWindow);
  QApplication::processEvents();
  EventRecord moved;
  moved.window = kConsultWindow;
  moved.event = 3;
  dispatchEvent(moved);
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kConsultWindow, consult::kBrowser, 0)), 8);
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kConsultWindow, consult::kBrowser, 2)), window->width() - 16);
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kConsultWindow, consult::kBrowser, 3)), window->height() - 16);

  // A second double-click only brings it forward: no second message.
  raiseDoubleClick(main::kHighScores);
  EXPECT_EQ(shown.size(), 1u);

  // A resize that moves nothing refits it too.
  window->showNormal();
  QApplication::processEvents();
  const QPoint at = window->pos();
  window->resize(window->width() + 37, window->height() - 21);
  QApplication::processEvents();
  EXPECT_EQ(window->pos(), at);
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kConsultWindow, consult::kBrowser, 2)), window->width() - 16);
  EXPECT_EQ(static_cast<std::int32_t>(getProperty(kConsultWindow, consult::kBrowser, 3)), window->height() - 16);

  // Minimised while maximised, a double-click brings it back maximised.
  window->showMaximized();
  QApplication::processEvents();
  window->setWindowState(window->windowState() | Qt::WindowMinimized);
  QApplication::processEvents();
  ASSERT_TRUE(window->isMinimized());
  raiseDoubleClick(main::kHighScores);
  QApplication::processEvents();
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(shown.size(), 1u);
}

// The page the consult window shows, as HTML, once it holds `expected`.
std::string consultPageHtml(const QString& expected) {
  auto* view = qobject_cast<QWebEngineView*>(liveObject(kConsultWindow, consult::kBrowser)->widget());
  if (view == nullptr) return {};
  // One request at a time; an answer may come after this returns.
  struct Reading {
    QString html;
    bool asked = false;
  };
  auto reading = std::make_shared<Reading>();
  [[maybe_unused]] const bool found = QTest::qWaitFor(
      [&] {
        if (!reading->asked) {
          reading->asked = true;
          view->page()->toHtml([reading](const QString& h) {
            reading->html = h;
            reading->asked = false;
          });
        }
        return reading->html.contains(expected);
      },
      30000);
  return reading->html.toStdString();
}

// The tip shown over `at` in an item view, empty when none.
std::string tipOver(QAbstractItemView* v, QPoint at) {
  QToolTip::hideText();  // hides after a short delay
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
  QHelpEvent hover(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
  QApplication::sendEvent(v->viewport(), &hover);
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

// As root there is no remote page: the consult window shows its own.
struct AsRoot {
  AsRoot() { platform::substituteRunningAsRoot(true); }
  ~AsRoot() { platform::substituteRunningAsRoot(std::nullopt); }
};

TEST_F(ProgramTest, NameListsShowDetailsAsTipsAndOnTheConsultWindowsOwnPage) {
  const AsRoot asRoot;
  if (isWindowLoaded(kConsultWindow)) destroyWindow(kConsultWindow);
  setText(main::kThreshold, components::editBox::kContent, "90");
  clickStart();
  const std::vector<Row> rows = nameRows();
  ASSERT_EQ(rows.size(), 50u);
  const std::string name = u(engine::candidateName(g(rows[3].line.c_str())));
  const engine::NameDetails details = engine::nameDetails(g(name.c_str()));

  // The tip of a row: its name's pinyin, tone pattern and characters.
  QAbstractItemView* v = components::listViewItemView(liveObject(kMainWindow, main::kNames));
  ASSERT_NE(v, nullptr);
  const QPoint at = v->visualRect(v->model()->index(3, 0)).center();
  const std::string tip = tipOver(v, at);
  EXPECT_NE(tip.find(details.pinyin), std::string::npos) << tip;
  EXPECT_NE(tip.find(details.tonePattern), std::string::npos) << tip;
  EXPECT_NE(tip.find(details.characters.back().gloss.substr(0, 10)), std::string::npos) << tip;
  // The high-score list's too.
  const std::vector<Row> best = highScores();
  ASSERT_FALSE(best.empty());
  auto* bestView = qobject_cast<QAbstractItemView*>(widget(main::kHighScores));
  ASSERT_NE(bestView, nullptr);
  const engine::NameDetails bestDetails = engine::nameDetails(engine::candidateName(g(best[0].line.c_str())));
  const std::string bestTip = tipOver(bestView, bestView->visualRect(bestView->model()->index(0, 0)).center());
  EXPECT_NE(bestTip.find(bestDetails.pinyin), std::string::npos) << bestTip;

  // Before any double-click: the guide. The designed message still comes first.
  shown.clear();
  ASSERT_TRUE(raiseDoubleClick(main::kNames));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "软件取名功能有限，更推荐大师人工取名，给宝宝一个真正的好名字！");
  std::string page = consultPageHtml(QStringLiteral("声调"));
  EXPECT_NE(page.find("姓名详情"), std::string::npos);
  EXPECT_NE(page.find("root"), std::string::npos);

  // A double-click on a row shows that name on the open window's page.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(shown.size(), 1u);  // only brought forward
  page = consultPageHtml(QString::fromStdString(details.pinyin));
  EXPECT_NE(page.find(name), std::string::npos);
  EXPECT_NE(page.find(details.pinyin), std::string::npos);
}

TEST_F(ProgramTest, TheKeyboardStartsARunAndOpensTheDetailsOfTheCurrentName) {
  const AsRoot asRoot;
  if (isWindowLoaded(kConsultWindow)) destroyWindow(kConsultWindow);
  setText(main::kThreshold, components::editBox::kContent, "90");
  widget(main::kStart)->setFocus();
  QTest::keyClick(widget(main::kStart), Qt::Key_Return);
  const std::vector<Row> rows = nameRows();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_TRUE(idle());
  const auto nameOf = [](const std::string& line) { return u(engine::candidateName(g(line.c_str()))); };

  // A double-click on row 3, then an arrow key and Return: the new current
  // row's details, not row 3's.
  QAbstractItemView* v = components::listViewItemView(liveObject(kMainWindow, main::kNames));
  ASSERT_NE(v, nullptr);
  const QPoint at = v->visualRect(v->model()->index(3, 0)).center();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(isWindowLoaded(kConsultWindow));
  EXPECT_NE(consultPageHtml(QString::fromStdString(nameOf(rows[3].line))).find(nameOf(rows[3].line)), std::string::npos);
  v->setFocus();
  QTest::keyClick(v, Qt::Key_Down);
  const int current = v->currentIndex().row();
  ASSERT_TRUE(current > 3 && current < 50) << current;
  const std::string now = nameOf(rows[std::size_t(current)].line);
  QTest::keyClick(v, Qt::Key_Return);
  EXPECT_NE(consultPageHtml(QString::fromStdString(now)).find(now), std::string::npos);

  // Enter in the high-score list opens the closed window on its current name.
  destroyWindow(kConsultWindow);
  auto* best = qobject_cast<QAbstractItemView*>(widget(main::kHighScores));
  ASSERT_NE(best, nullptr);
  const std::vector<Row> high = highScores();
  std::size_t k = 0;
  while (k < high.size() && nameOf(high[k].line) == now) ++k;
  ASSERT_LT(k, high.size());
  QTest::mouseClick(best->viewport(), Qt::LeftButton, {}, best->visualRect(best->model()->index(int(k), 0)).center());
  best->setFocus();
  QTest::keyClick(best, Qt::Key_Enter);
  ASSERT_TRUE(isWindowLoaded(kConsultWindow));
  EXPECT_NE(consultPageHtml(QString::fromStdString(nameOf(high[k].line))).find(nameOf(high[k].line)), std::string::npos);
}

TEST_F(ProgramTest, TheExitPromptOpensTheVendorPageOnlyOnYesAndAlwaysCloses) {
  answers = {platform::kNo};
  widget(0)->close();
  QApplication::processEvents();
  EXPECT_FALSE(isWindowLoaded(kMainWindow));
  EXPECT_TRUE(opened.empty());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "即将退出软件，是否查看官网？");
  EXPECT_EQ(shown.back().style, 0x44 | kTaskModal);

  loadWindow(kMainWindow);
  answers = {platform::kYes};
  widget(0)->close();
  QApplication::processEvents();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(vendorPage()));
  EXPECT_EQ(opened[0].substr(opened[0].size() - 8), "/raruve/");
}

TEST_F(ProgramTest, ClosingTheWindowDuringARunEndsTheRunQuietly) {
  onSleep = [this](std::size_t n) {
    if (n == 3) {
      answers = {platform::kNo};
      widget(0)->close();
    }
  };
  clickStart();  // returns instead of addressing the vanished window
  EXPECT_FALSE(isWindowLoaded(kMainWindow));
  EXPECT_EQ(sleeps.size(), 3u);
}

}  // namespace
