// The list view component kind, created by the host from a window
// template and driven with QTest on the offscreen platform.
#include "components/item_hooks.h"
#include "components/libraries.h"
#include "tests/support/commands.h"
#include "components/list_view.h"
#include "components/list_view_images.h"
#include "host/blocks.h"
#include "host/host_service.h"
#include "host/memory.h"
#include "host/runtime_error.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "templates/kind_data.h"
#include "tests/support/fake_kinds.h"
#include "tests/support/host_fixture.h"
#include "tests/support/renders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zelvo;
using namespace zelvo::host;
using namespace zelvo::components;

namespace {

constexpr WindowId kMain = 0x52010001;
constexpr ComponentId kMainOwn = 0x06010000;
constexpr ComponentId kList = 0x1601006D;  // 超级列表框_取名_名字列表
constexpr ComponentId kOther = 0x16010010;  // a fake box on the same window

// Text crosses the host boundary in GBK (command text arguments, text properties, the font face),
// while the tests write their literals in UTF-8; these two helpers convert at that edge.
std::string gbkOf(std::string_view utf8) { return platform::utf8ToGbk(utf8); }
std::string utf8Of(std::string_view gbkText) { return platform::gbkToUtf8(gbkText); }

// ---------------------------------------------------------------------------
// Events the handlers saw.

struct Seen {
  // The event number from kEvents, taken from the handler's template argument rather than from the
  // arguments.
  std::int32_t event;
  // The raw argument words the host passed; for example, a header click on the second column logs
  // {1}, and a check change on item 0 to checked logs {0, 1}.
  std::vector<std::uint64_t> args;
};
// One log shared by every handler instantiation, kept in a function-local static. startHost, SetUp
// and many tests clear it so that counts cover only what follows.
std::vector<Seen>& seen() {
  static std::vector<Seen> s;
  return s;
}
// What the handlers of events 6 and 7 answer; nullopt: no value.
std::optional<std::uint64_t> g_answer;
// What the handler of event 7 saw as property 38, and what it writes there.
std::string g_editedTextSeen;
std::optional<std::string> g_editedTextWritten;

// Each event number gets its own instantiation, so a handler knows its event from the type alone,
// and one table of function pointers can bind all of them.
template <std::int32_t Event>
HandlerResult logEvent(std::span<const std::uint64_t> args) {
  seen().push_back({Event, {args.begin(), args.end()}});
  if (Event == kLvEndLabelEdit) {
    // getProperty hands back a text block that the caller frees with release, as done two steps
    // later; textOf copies it into the std::string before that free.
    char* t = toPointer<char>(getProperty(kMain, kList, kLvEditedText));
    g_editedTextSeen = std::string(textOf(t));
    release(t);
    // Written while the end-of-edit event is still running; LabelEditingAsksTheHandler shows that
    // this text, not the typed one, becomes the label.
    if (g_editedTextWritten) setProperty(kMain, kList, kLvEditedText, -1, fromPointer(g_editedTextWritten->c_str()));
  }
  // Only the two label-edit events answer, and only while g_answer holds a value. Every other case
  // returns an empty result, which the label test treats as "no value" (editing allowed, label
  // accepted).
  if ((Event == kLvBeginLabelEdit || Event == kLvEndLabelEdit) && g_answer) return {true, *g_answer};
  return {};
}

// Event numbers in the order raised, for tests that check both order and exclusivity, e.g.
// {kLvGotFocus, kLvFocusedItemChanged, kLvLeftClick}.
std::vector<std::int32_t> seenEvents() {
  std::vector<std::int32_t> out;
  for (const Seen& s : seen()) out.push_back(s.event);
  return out;
}
// How many times one event was raised since the last clear; the comparison adds 1 or 0 for each
// entry.
int count(std::int32_t event) {
  int n = 0;
  for (const Seen& s : seen()) n += s.event == event;
  return n;
}

// kEvents and kHandlers are parallel by index: windowWith binds kEvents[k] to kHandlers[k].offset.
// Reordering one without the other would send an event to a logEvent of another number, e.g. -7
// must stay paired with 0x109.
constexpr std::int32_t kEvents[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -7, -8};
constexpr HandlerEntry kHandlers[] = {
    {0x100, logEvent<0>}, {0x101, logEvent<1>}, {0x102, logEvent<2>},   {0x103, logEvent<3>},
    {0x104, logEvent<4>}, {0x105, logEvent<5>}, {0x106, logEvent<6>},   {0x107, logEvent<7>},
    {0x108, logEvent<8>}, {0x109, logEvent<-7>}, {0x10A, logEvent<-8>},
};

// ---------------------------------------------------------------------------
// The host with the fake window kind (library 1) and the list view (library 3).

const SupportLibrary* const kLibraries[] = {zelvo::testing::fakeLibrary(), zelvo::testing::noKindsLibrary(),
                                            &listViewLibrary()};

// The saved state of the naming form's name list.
templates::ListViewData applicationState() {
  // The list's stored state as the application ships it; SetUp and several tests build the window
  // from it, and SavedStateRecreatesTheSameComponent expects saving to give exactly this back.
  templates::ListViewData d;
  // Border 3 shows as one-pixel contents margins, while the default border 1 (no kind data) shows
  // as two, as the tests assert.
  d.border = 3;
  // Read back as QColor(0x50, 0x50, 0x50) for QPalette::Text.
  d.textColour = 0x505050;
  d.viewType = 1;
  d.wrapLabels = 0;
  d.underlineCold = 0;
  templates::LogFont f;
  // A negative height is taken as pixels: the view gets pixelSize 16, and the host reports the
  // font as 12 points.
  f.height = -16;
  f.weight = 400;
  f.charset = 134;
  f.face = gbkOf("宋体");
  d.font = f;
  return d;
}

// The serialised bytes can be edited before use; NewerVersionRefusesCreationAndTheWindowFails sets
// the first byte to 2 to make creation fail.
std::vector<std::byte> kindData(const templates::ListViewData& d) { return templates::writeListViewData(d); }

// Builds a one-window template holding the list and a second box, with every event of kEvents
// bound on the list only, so kOther raises nothing into the log.
templates::TemplateData windowWith(std::vector<std::byte> listKindData) {
  // The position and size 7, 106, 434, 360 are the frame geometry the tests assert and the 434 by
  // 360 size of every grab of the frame.
  auto list = zelvo::testing::record(kList, kListViewType, 7, 106, 434, 360, 0x5);
  list.kindData = std::move(listKindData);
  for (std::size_t k = 0; k < std::size(kEvents); ++k)
    list.bindings.push_back({kEvents[k], kHandlers[k].offset});
  auto other = zelvo::testing::record(kOther, zelvo::testing::kBoxType, 300, 10, 40, 20);
  auto main = zelvo::testing::windowTemplate(kMain, kMainOwn, {list, other});
  // The first component of the window template gets 460 by 520, so the list's rectangle, reaching
  // x 441 and y 466, fits inside it.
  main.component(0)->width = 460;
  main.component(0)->height = 520;
  templates::TemplateData data;
  data.windows = {main};
  return data;
}

void startHost(const templates::TemplateData& data) {
  resetForTests();  // before the logs are cleared: closing windows raises events
  // Every shared log and answer is reset here, because several tests call startHost more than
  // once; without this, a handler answer or logged event from an earlier case would leak into the
  // next.
  zelvo::testing::createdObjects().clear();
  seen().clear();
  g_answer.reset();
  g_editedTextWritten.reset();
  zelvo::testing::startHost(data, kLibraries, kHandlers);
}

// ---------------------------------------------------------------------------
// Command calls as the application makes them.

CommandArg ref(ComponentId c = kList) { return {componentRef(kMain, c), kListViewType}; }
// integer(-1) and omitted() are different arguments to the commands, though
// InsertAppendsForMinusOneAndOmittedIndexes shows both append at the end.
CommandArg integer(std::int32_t v) { return zelvo::testing::integerArg(v); }
CommandArg text(const std::string& gbk) { return zelvo::testing::textArg(gbk); }
CommandArg omitted() { return zelvo::testing::omittedArg(); }
using zelvo::testing::callInt;
using zelvo::testing::callText;
// Takes the arguments by value and moves them on, so brace lists can be passed directly.
CommandResult call(CommandFunction f, std::vector<CommandArg> args) {
  return zelvo::testing::callCommand(f, std::move(args));
}

// Argument order for the insert command: list, index (-1 appends), text, image (-1 none), an
// omitted fifth argument (2 there gives a checked box), indent 0, item data. Returns the new
// item's index.
std::int32_t append(const std::string& utf8, std::int32_t data) {
  const std::string g = gbkOf(utf8);
  return callInt(listViewInsertItem, {ref(), integer(-1), text(g), integer(-1), omitted(), integer(0), integer(data)});
}
// The item count as the command reports it, rather than the Qt model's row count.
std::int32_t itemCount() { return callInt(listViewItemCount, {ref()}); }
// Without a column the command gets only the item index; the result is nullopt for empty text, a
// missing item, or a missing column.
std::optional<std::string> itemText(std::int32_t item, std::optional<std::int32_t> column = std::nullopt) {
  if (column) return callText(listViewGetItemText, {ref(), integer(item), integer(*column)});
  return callText(listViewGetItemText, {ref(), integer(item)});
}
// Keeps the low word of what getProperty returns, as a signed number; the tests compare it with
// both -1 and colours up to 0xFFFFFF.
std::int32_t property(std::int32_t number) { return static_cast<std::int32_t>(lowWord(getProperty(kMain, kList, number))); }

// Looked up afresh on each call: liveObject returns null once the component or its window is
// destroyed.
ComponentObject* listObject() { return liveObject(kMain, kList); }
// Also fetched afresh each time, because changing the view type puts a different item view
// (QListView or QTreeView) inside the same component object.
QAbstractItemView* view() { return listViewItemView(listObject()); }
// The centre of column 0 of a row in viewport coordinates, which is what the QTest mouse calls on
// viewport() expect.
QPoint itemCentre(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }

// A double-click as the window system delivers it to a widget: press,
// release, press, double-click, release. (QTest::mouseDClick alone sends
// only the double-click event.)
void doubleClick(QWidget* w, Qt::MouseButton button, QPoint at) {
  // The first click supplies the press and release that a real first click delivers; the window
  // system then sends the second press, the double-click event, and the release.
  QTest::mouseClick(w, button, {}, at);
  QTest::mousePress(w, button, {}, at);
  QTest::mouseDClick(w, button, {}, at);
  QTest::mouseRelease(w, button, {}, at);
}

// The label editor open over the view, if any (closed ones are gone first).
QLineEdit* labelEditor() {
  // Closed editors are deleted with deleteLater; without this flush, findChild could still return
  // an editor that has already been refused or committed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return view()->viewport()->findChild<QLineEdit*>();
}

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Applied before the host starts, so the font the component builds from its stored LogFont
    // resolves the same way in every test.
    platform::applyDefaultFont(*qApp);
    startHost(windowWith(kindData(applicationState())));
    // ASSERT_TRUE in SetUp stops the test before its body when the window cannot load.
    ASSERT_TRUE(loadWindow(kMain));
    ASSERT_NE(view(), nullptr);
    // Cleared after loading, so events raised while creating and showing the window never count
    // toward a test's expectations.
    seen().clear();
  }
  // Closes windows between tests, so no component or item view outlives its test into the next
  // one.
  void TearDown() override { resetForTests(); }
};

}  // namespace

// ---------------------------------------------------------------------------

TEST(ListViewLibrary, LibraryThreeHasTheListViewAsTypeFour) {
  const SupportLibrary& lib = listViewLibrary();
  ASSERT_EQ(lib.typeCount, 4u);
  // The first three types are placeholders: none has properties or a create operation, so only
  // type 3 can be created.
  for (std::uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lib.types[k].propertyCount, 0u);
    EXPECT_EQ(operationOf<CreateOperation>(lib.types[k].iface, InterfaceCode::kCreate), nullptr);
  }
  const ComponentType& t = lib.types[3];
  EXPECT_STREQ(t.englishName, "ListView");
  EXPECT_EQ(t.propertyCount, 39u);
  EXPECT_NE(t.flags & kTypeRaisesEvents, 0u);
  // Only the low 16 bits of a property's kind are compared; the high bits are not checked.
  EXPECT_EQ(t.properties[kLvCurrentItem].kind & 0xFFFF, 1001u);
  EXPECT_EQ(t.properties[kLvFont].kind & 0xFFFF, 1013u);
  EXPECT_STREQ(t.properties[kLvCurrentItem].englishName, "CurrentItem");
  // The type supplies no default-size operation, so the size always comes from the template
  // record.
  EXPECT_EQ(operationOf<DefaultSizeOperation>(t.iface, InterfaceCode::kDefaultSize), nullptr);
}

TEST_F(ListView, ApplicationInstanceIsASmallIconView) {
  auto* list = qobject_cast<QListView*>(view());
  ASSERT_NE(list, nullptr);
  // Stored view type 1 (small icons) maps to ListMode with left-to-right flow and wrapping, so
  // items fill rows before going down.
  EXPECT_EQ(list->viewMode(), QListView::ListMode);
  EXPECT_EQ(list->flow(), QListView::LeftToRight);
  EXPECT_TRUE(list->isWrapping());
  EXPECT_EQ(list->resizeMode(), QListView::Adjust);
  EXPECT_FALSE(list->wordWrap());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  // Label editing is off in the stored state, so no trigger opens an editor;
  // LabelEditingAsksTheHandler turns it on by property.
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  // Font: 宋体 at 16 pixels, mapped to a Song-style face.
  EXPECT_EQ(list->font().pixelSize(), 16);
  EXPECT_EQ(QFontInfo(list->font()).family(), QStringLiteral("Noto Serif CJK SC"));
  // Dark grey on white; a one-pixel static edge around the view.
  EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0x50, 0x50, 0x50));
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
  QWidget* frame = listObject()->widget();
  EXPECT_EQ(frame->contentsMargins(), QMargins(1, 1, 1, 1));
  // The frame is 434 by 360 with one-pixel margins on each side, so the item view sits at (1, 1)
  // with 434 - 2 = 432 by 360 - 2 = 358.
  EXPECT_EQ(list->geometry(), QRect(1, 1, 432, 358));
  EXPECT_EQ(frame->geometry(), QRect(7, 106, 434, 360));
  // The properties read back as stored.
  EXPECT_EQ(property(kLvBorder), 3);
  EXPECT_EQ(property(kLvTextColour), 0x505050);
  // Never set in applicationState: this and the checks for auto-arrange, single selection and hot
  // underline show the defaults filled in for fields not stored.
  EXPECT_EQ(property(kLvTextBackgroundColour), 0xFFFFFF);
  EXPECT_EQ(property(kLvViewType), 1);
  EXPECT_EQ(property(kLvWrapLabels), 0);
  EXPECT_EQ(property(kLvAutoArrange), 1);
  EXPECT_EQ(property(kLvSingleSelection), 1);
  EXPECT_EQ(property(kLvUnderlineCold), 0);
  EXPECT_EQ(property(kLvUnderlineHot), 1);
  // The font through the host: 12 points, face 宋体.
  EXPECT_EQ(getProperty(kMain, kList, kLvFont, 5), 12u);
  char* face = toPointer<char>(getProperty(kMain, kList, kLvFont, 6));
  EXPECT_EQ(utf8Of(textOf(face)), "宋体");
  release(face);
}

TEST_F(ListView, CurrentItemIsMinusOneWhenNoneIsSelected) {
  // Reads -1 both with no items and with items but nothing selected.
  EXPECT_EQ(property(kLvCurrentItem), -1);
  append("甲", 1);
  append("乙", 2);
  EXPECT_EQ(property(kLvCurrentItem), -1);
  setProperty(kMain, kList, kLvCurrentItem, -1, 1);
  EXPECT_EQ(property(kLvCurrentItem), 1);
  // Writing the 32-bit form of -1 clears the selection again.
  setProperty(kMain, kList, kLvCurrentItem, -1, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(property(kLvCurrentItem), -1);
}

TEST_F(ListView, InsertAppendsForMinusOneAndOmittedIndexes) {
  // Each append returns the new index: six appends give 0 to 5, whatever the out-of-range or
  // omitted index.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), text(gbkOf("李明 [95分]"))}), 0);
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), text(gbkOf("李亮 [88分]"))}), 1);
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), omitted(), text(gbkOf("末"))}), 2);
  EXPECT_EQ(callInt(listViewInsertItem, {ref()}), 3);                           // everything omitted
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-7), text("x")}), 4);    // negative appends
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(99), text("y")}), 5);    // past the end appends
  // Inserting at 0 shifts everything down by one: the old items 0, 2 and 5 become 1, 3 and 6, as
  // the checks that follow show.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(0), text(gbkOf("首"))}), 0);
  EXPECT_EQ(itemCount(), 7);
  EXPECT_EQ(itemText(0), "首");
  EXPECT_EQ(itemText(1), "李明 [95分]");
  EXPECT_EQ(itemText(3), "末");
  EXPECT_EQ(itemText(6), "y");
}

// Covers the clamping of optional arguments at insert time, read back both by command and through
// the raw item records.
TEST_F(ListView, InsertOptionalArgumentRules) {
  // Image below -1 becomes -1, a negative indent 0, omitted data 0.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), text("a"), integer(-5), omitted(), integer(-3)}), 0);
  EXPECT_EQ(callInt(listViewInsertItem,
                    {ref(), integer(-1), text("b"), integer(2), omitted(), integer(4), integer(95)}), 1);
  EXPECT_EQ(callInt(listViewGetItemData, {ref(), integer(0)}), 0);
  EXPECT_EQ(callInt(listViewGetItemData, {ref(), integer(1)}), 95);
  // A missing item's data reads as 0, the same as an item stored with data 0.
  EXPECT_EQ(callInt(listViewGetItemData, {ref(), integer(7)}), 0);  // no such item
  // The items as records (own property 37).
  std::byte* blob = toPointer<std::byte>(getProperty(kMain, kList, kLvItems));
  const auto records = templates::readListViewItems(byteSetOf(blob));
  release(blob);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ(records.value()[0].image, -1);
  EXPECT_EQ(records.value()[0].indent, 0);
  EXPECT_EQ(records.value()[0].itemData, 0u);
  EXPECT_EQ(records.value()[1].image, 2);
  EXPECT_EQ(records.value()[1].indent, 4);
  EXPECT_EQ(records.value()[1].itemData, 95u);
}

TEST_F(ListView, EmptyItemTextIsNull) {
  // An omitted text and an empty text both store an item with no text, which reads back as
  // nullopt, not as an empty string.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), omitted()}), 0);
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), text("")}), 1);
  EXPECT_EQ(itemText(0), std::nullopt);
  EXPECT_EQ(itemText(1), std::nullopt);
  EXPECT_EQ(itemText(5), std::nullopt);     // no such item
  append("abc", 0);
  EXPECT_EQ(itemText(2, 0), "abc");
  EXPECT_EQ(itemText(2, 1), std::nullopt);  // no such column
  // A long text comes back whole.
  const std::string longText(3000, 'z');
  append(longText, 0);
  EXPECT_EQ(itemText(3), longText);
}

TEST_F(ListView, DeleteAllLeavesNoItems) {
  for (int k = 0; k < 5; ++k) append("n" + std::to_string(k), k);
  EXPECT_EQ(itemCount(), 5);
  // Deleting all items also clears the current item, and the next append restarts at index 0.
  call(listViewDeleteAll, {ref()});
  EXPECT_EQ(itemCount(), 0);
  EXPECT_EQ(property(kLvCurrentItem), -1);
  EXPECT_EQ(append("again", 1), 0);
}

TEST_F(ListView, EnsureVisibleScrollsToTheItem) {
  platform::applyDefaultFont(*qApp);
  // 400 items are enough that the last one starts outside the viewport, so the first check proves
  // that scrolling is needed.
  for (int k = 0; k < 400; ++k) append("李" + std::to_string(k) + " [90分]", 90);
  QAbstractItemView* v = view();
  const QModelIndex last = v->model()->index(399, 0);
  EXPECT_FALSE(v->viewport()->rect().contains(v->visualRect(last)));
  call(listViewEnsureVisible, {ref(), integer(399)});
  EXPECT_TRUE(v->viewport()->rect().contains(v->visualRect(last)));
  // No assertion follows: an index past the end must only return, without scrolling or failing.
  call(listViewEnsureVisible, {ref(), integer(1000)});  // no such item: nothing happens
}

TEST_F(ListView, DoubleClickAnywhereActivates) {
  append("李明 [95分]", 95);
  append("李亮 [88分]", 88);
  // Activates item 1 and makes it current; the double-click raises one activation even though the
  // first click of the pair also selected the item.
  doubleClick(view()->viewport(), Qt::LeftButton, itemCentre(1));
  EXPECT_EQ(count(kLvActivated), 1);
  EXPECT_EQ(property(kLvCurrentItem), 1);
  // The first click of the pair is a click; the release that ends the double-click is not.
  EXPECT_EQ(count(kLvLeftClick), 1);
  EXPECT_EQ(count(kLvFocusedItemChanged), 1);
  // On the empty part of the control too.
  seen().clear();
  // Outside any item, the double-click still raises the activation event (but no item hook, as the
  // item-hooks test shows).
  doubleClick(view()->viewport(), Qt::LeftButton, QPoint(400, 340));
  EXPECT_EQ(count(kLvActivated), 1);
  EXPECT_EQ(count(kLvLeftClick), 1);  // one click per press
  // A right double-click is no activation.
  seen().clear();
  // Only the left button activates; the right button still counts as clicks, which this test does
  // not check.
  doubleClick(view()->viewport(), Qt::RightButton, itemCentre(0));
  EXPECT_EQ(count(kLvActivated), 0);
}

// The tip the pointer brings up over an item, or empty when none shows.
QString tipAt(QPoint at) {
  QToolTip::hideText();  // hides after a short delay
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
  // The global position is mapped from the same viewport point, so QToolTip places and matches the
  // tip as it would for a real hover.
  QHelpEvent e(QEvent::ToolTip, at, view()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view()->viewport(), &e);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ListView, ItemHooksGiveTipsAndHearActivationsBeforeTheEvent) {
  append("李明 [95分]", 95);
  append("李亮 [88分]", 88);
  std::vector<std::string> heard;
  ItemHooks hooks;
  // The tip hook receives the item's GBK text and returns the tip shown, here wrapped in bold
  // markup.
  hooks.tip = [](std::string_view gbk) { return "<b>" + utf8Of(gbk) + "</b>"; };
  // Each with the number of activation events raised before it.
  hooks.activated = [&](std::string_view gbk) { heard.push_back(utf8Of(gbk) + " " + std::to_string(count(kLvActivated))); };
  // Hooks are not installed yet, so the view shows no tip of its own for the item.
  EXPECT_TRUE(tipAt(itemCentre(1)).isEmpty());  // no hooks yet: no tip
  setItemHooks(kMain, kList, hooks);
  EXPECT_EQ(tipAt(itemCentre(1)), QStringLiteral("<b>李亮 [88分]</b>"));
  EXPECT_TRUE(tipAt(QPoint(400, 340)).isEmpty());  // beside the items
  doubleClick(view()->viewport(), Qt::LeftButton, itemCentre(0));
  doubleClick(view()->viewport(), Qt::LeftButton, QPoint(400, 340));  // no item: nothing heard
  // The keys speak of the current item, not of the one last double-clicked.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, itemCentre(1));
  QTest::keyClick(view(), Qt::Key_Return);
  // Worked count for the second entry: the first double-click raised one event, and the
  // double-click beside the items raised one without calling the hook, so the Return on item 1
  // hears 2.
  EXPECT_EQ(heard, (std::vector<std::string>{"李明 [95分] 0", "李亮 [88分] 2"}));
  // Two double-clicks and one Return: three activation events, though the hook heard only two.
  EXPECT_EQ(count(kLvActivated), 3);
  // Hooks follow the item view when the view type changes, and leave when removed.
  setProperty(kMain, kList, kLvViewType, -1, 3);
  EXPECT_EQ(tipAt(itemCentre(0)), QStringLiteral("<b>李明 [95分]</b>"));
  // An empty ItemHooks removes the hooks: no tip shows any more.
  setItemHooks(kMain, kList, {});
  EXPECT_TRUE(tipAt(itemCentre(0)).isEmpty());
}

TEST_F(ListView, EnterOverAnItemActivatesLikeADoubleClick) {
  append("李明 [95分]", 95);
  // Return with no current item raises nothing.
  QTest::keyClick(view(), Qt::Key_Return);  // no focused item yet
  EXPECT_EQ(count(kLvActivated), 0);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, itemCentre(0));
  seen().clear();
  QTest::keyClick(view(), Qt::Key_Return);
  // Return on the current item raises exactly one event, the activation, with no click or focus
  // event alongside.
  EXPECT_EQ(seenEvents(), std::vector<std::int32_t>{kLvActivated});
  // The keypad Enter key activates too, bringing the count to two.
  QTest::keyClick(view(), Qt::Key_Enter);
  EXPECT_EQ(count(kLvActivated), 2);
}

TEST_F(ListView, ClicksAndFocus) {
  append("甲", 1);
  QWidget* window = listObject()->widget()->window();
  // Focus events need an active window on the offscreen platform, hence showing, activating and
  // waiting before any focus check.
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* other = liveObject(kMain, kOther)->widget();
  // The box has no focus policy by default; StrongFocus lets it take the focus so the list can
  // gain and lose it.
  other->setFocusPolicy(Qt::StrongFocus);
  other->setFocus();
  seen().clear();
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, itemCentre(0));
  // A click into an unfocused list raises these three in this order: focus first, then the item
  // change, then the click.
  EXPECT_EQ(seenEvents(), (std::vector<std::int32_t>{kLvGotFocus, kLvFocusedItemChanged, kLvLeftClick}));
  seen().clear();
  QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, itemCentre(0));
  // A right click on the already current item raises only the right-click event.
  EXPECT_EQ(seenEvents(), std::vector<std::int32_t>{kLvRightClick});
  seen().clear();
  other->setFocus();
  EXPECT_EQ(seenEvents(), std::vector<std::int32_t>{kLvLostFocus});
  // Gaining the focus by the keyboard makes no item the focused one.
  call(listViewDeleteAll, {ref()});
  append("乙", 2);
  seen().clear();
  // Focus by Tab raises only the got-focus event and leaves no current index, unlike a click.
  view()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(seenEvents(), std::vector<std::int32_t>{kLvGotFocus});
  EXPECT_FALSE(view()->currentIndex().isValid());
}

TEST_F(ListView, NewerVersionRefusesCreationAndTheWindowFails) {
  templates::ListViewData d = applicationState();
  std::vector<std::byte> bytes = kindData(d);
  // The first byte holds the format version; a version above the supported one makes creation
  // fail, and with it the whole window load.
  bytes[0] = std::byte{2};  // version 2
  startHost(windowWith(bytes));
  EXPECT_FALSE(loadWindow(kMain));
  EXPECT_EQ(liveObject(kMain, kList), nullptr);
  // No kind data at all: every default (a large-icon view).
  startHost(windowWith({}));
  ASSERT_TRUE(loadWindow(kMain));
  auto* list = qobject_cast<QListView*>(view());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->viewMode(), QListView::IconMode);
  EXPECT_TRUE(list->wordWrap());
  EXPECT_EQ(property(kLvBorder), 1);
  EXPECT_EQ(listObject()->widget()->contentsMargins(), QMargins(2, 2, 2, 2));
}

TEST_F(ListView, ColoursWithButtonFace) {
  // 0xFF000000 selects the application palette's button colour instead of an RGB value.
  setProperty(kMain, kList, kLvBackgroundColour, -1, 0xFF000000);
  EXPECT_EQ(view()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
  setProperty(kMain, kList, kLvBackgroundColour, -1, 0x0000FF);  // red in 0x00BBGGRR
  EXPECT_EQ(view()->palette().color(QPalette::Base), QColor(Qt::red));
  // 0xFF0000 in the 0x00BBGGRR order is blue, while the property still reads back the stored
  // number unchanged.
  setProperty(kMain, kList, kLvTextColour, -1, 0xFF0000);
  EXPECT_EQ(view()->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(property(kLvTextColour), 0xFF0000);
}

TEST_F(ListView, SavedStateRecreatesTheSameComponent) {
  append("李明 [95分]", 95);
  append("李亮 [88分]", 88);
  const ComponentType& type = listViewType();
  const auto save = operationOf<SavePropertiesOperation>(type.iface, InterfaceCode::kSaveProperties);
  std::size_t size = 0;
  // The save operation returns a block and its size through the pointer; the test keeps the block
  // until creating from it is done and releases it at the end.
  std::byte* block = save(listObject(), &size);
  ASSERT_NE(block, nullptr);
  const auto read = templates::readListViewData({block, size});
  ASSERT_TRUE(read);
  templates::ListViewData expected = applicationState();
  templates::ListViewData got = read.value();
  // The items are checked on their own and then cleared, so the equality that follows compares
  // every other field with applicationState.
  const auto items = templates::readListViewItems(got.initialItems);
  got.initialItems.clear();
  EXPECT_EQ(got, expected);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(utf8Of(items.value()[1].text), "李亮 [88分]");
  EXPECT_EQ(items.value()[1].itemData, 88u);
  // Created again from it: the items are there.
  CreateParams p;
  // The new object is created from the saved block itself, so the block must stay alive at least
  // until create returns.
  p.data = {block, size};
  p.parent = listObject()->widget()->parentWidget();
  p.width = 100;
  p.height = 100;
  // Created directly through the type, not through the host, so the test owns it and deletes it
  // below.
  ComponentObject* again = operationOf<CreateOperation>(type.iface, InterfaceCode::kCreate)(p);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(listViewItemView(again)->model()->rowCount(), 2);
  EXPECT_EQ(listViewItemView(again)->model()->index(0, 0).data().toString(), QStringLiteral("李明 [95分]"));
  delete again;
  release(block);
}

TEST_F(ListView, ViewTypeChangesInPlaceKeepingTheItems) {
  append("one", 1);
  append("two", 2);
  setProperty(kMain, kList, kLvCurrentItem, -1, 1);
  ComponentObject* before = listObject();
  // Changing the view type keeps the same component object and swaps only its item view; the item
  // count and current item survive.
  setProperty(kMain, kList, kLvViewType, -1, 3);
  EXPECT_EQ(listObject(), before);  // no re-creation
  ASSERT_NE(qobject_cast<QTreeView*>(view()), nullptr);
  EXPECT_EQ(itemCount(), 2);
  EXPECT_EQ(property(kLvCurrentItem), 1);
  // View type 2 is also a QListView, but with top-to-bottom flow.
  setProperty(kMain, kList, kLvViewType, -1, 2);
  auto* list = qobject_cast<QListView*>(view());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->flow(), QListView::TopToBottom);
  EXPECT_EQ(itemText(1), "two");
}

namespace {
// Report view state with two columns and two items; each item is followed by a record giving its
// column-1 text.
templates::ListViewData reportState() {
  templates::ListViewData d;
  d.viewType = 3;
  d.gridLines = 1;
  d.fullRowSelection = 1;
  // Column records; the widths 120 and 60 come back as the header section sizes.
  d.columns = templates::writeListViewColumns({
      {0, -1, 0, 120, gbkOf("姓名")},
      {0, -1, 2, 60, gbkOf("分数")},
  });
  std::vector<templates::ListViewItemRecord> items;
  // The fifth field is the item data (95, and 88 for the second item, read back by command) and
  // the last is the tooltip, shown under Qt::ToolTipRole.
  items.push_back({0, -1, 0, 0, 95, gbkOf("李明"), gbkOf("提示")});
  items.push_back({1, 0, 0, 0, 0, "95", ""});
  items.push_back({0, -1, 0, 0, 88, gbkOf("李亮"), ""});
  items.push_back({1, 0, 0, 0, 0, "88", ""});
  d.initialItems = templates::writeListViewItems(items);
  return d;
}
}  // namespace

TEST_F(ListView, ReportViewWithColumnsAndInitialItems) {
  startHost(windowWith(kindData(reportState())));
  ASSERT_TRUE(loadWindow(kMain));
  auto* tree = qobject_cast<QTreeView*>(view());
  ASSERT_NE(tree, nullptr);
  // No root decoration: the report view draws rows flat, without an expand column.
  EXPECT_FALSE(tree->rootIsDecorated());
  EXPECT_EQ(tree->model()->columnCount(), 2);
  EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
  EXPECT_EQ(tree->header()->sectionSize(0), 120);
  EXPECT_EQ(tree->header()->sectionSize(1), 60);
  EXPECT_TRUE(tree->header()->sectionsClickable());
  EXPECT_EQ(itemCount(), 2);
  EXPECT_EQ(itemText(0), "李明");
  EXPECT_EQ(itemText(0, 1), "95");
  EXPECT_EQ(itemText(1, 1), "88");
  EXPECT_EQ(callInt(listViewGetItemData, {ref(), integer(1)}), 88);
  EXPECT_EQ(tree->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("提示"));
  // A header click names its column.
  tree->show();
  seen().clear();
  const QHeaderView* header = tree->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
  ASSERT_EQ(count(kLvHeaderClicked), 1);
  EXPECT_EQ(seen().back().args, std::vector<std::uint64_t>{1});
}

TEST_F(ListView, SortedListsInsertInOrder) {
  // Sort 1 keeps items ascending: after "b" and "a", appending "c" lands at index 2.
  setProperty(kMain, kList, kLvSort, -1, 1);
  append("b", 0);
  append("a", 0);
  EXPECT_EQ(append("c", 0), 2);
  // The index argument is ignored in a sorted list: "bb" goes to its sorted place, 2, among a, b,
  // bb, c.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(0), text("bb")}), 2);  // the index is ignored
  EXPECT_EQ(itemText(0), "a");
  // Sort 2 reorders the items descending: c, bb, b, a, so item 0 is "c" and item 3 is "a".
  setProperty(kMain, kList, kLvSort, -1, 2);
  EXPECT_EQ(itemText(0), "c");
  EXPECT_EQ(itemText(3), "a");
}

TEST_F(ListView, LabelEditingAsksTheHandler) {
  setProperty(kMain, kList, kLvEditLabels, -1, 1);
  append("old", 0);
  QAbstractItemView* v = view();
  const QModelIndex index = v->model()->index(0, 0);
  // Refused at the start: no editor.
  g_answer = 0;
  v->edit(index);
  EXPECT_EQ(labelEditor(), nullptr);
  ASSERT_EQ(count(kLvBeginLabelEdit), 1);
  EXPECT_EQ(seen().back().args, std::vector<std::uint64_t>{0});
  // Allowed (no value), then the new label refused.
  g_answer.reset();
  v->edit(index);
  QLineEdit* editor = labelEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("新"));
  // The answer is set only after the editor opened, so it refuses the end of the edit: the handler
  // saw "新", but the label stays "old".
  g_answer = 0;
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the delegate commits queued
  EXPECT_EQ(count(kLvEndLabelEdit), 1);
  EXPECT_EQ(utf8Of(g_editedTextSeen), "新");
  EXPECT_EQ(itemText(0), "old");
  // Accepted; the handler may even put its own text in property 38.
  g_answer.reset();
  // Accepted this time, but the handler writes its own text into the edited-text property, and
  // that text wins over the typed one.
  g_editedTextWritten = gbkOf("改过");
  v->edit(index);
  editor = labelEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("新"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(itemText(0), "改过");
  // Outside the event the property is empty.
  EXPECT_EQ(getProperty(kMain, kList, kLvEditedText), 0u);
}

TEST_F(ListView, CheckBoxesReportChanges) {
  setProperty(kMain, kList, kLvCheckBoxes, -1, 1);
  append("a", 0);
  // A fifth argument of 2 inserts the item checked; the first item, with the argument omitted,
  // starts unchecked.
  EXPECT_EQ(callInt(listViewInsertItem, {ref(), integer(-1), text("b"), omitted(), integer(2)}), 1);
  QAbstractItemModel* m = view()->model();
  EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(m->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // Setting the initial state at insert time raises no check events.
  EXPECT_TRUE(seen().empty());
  m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
  ASSERT_EQ(count(kLvCheckChanged), 1);
  // The check event carries the item index and the new state, 1 for checked.
  EXPECT_EQ(seen().back().args, (std::vector<std::uint64_t>{0, 1}));
  m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(seen().back().args, (std::vector<std::uint64_t>{1, 0}));
  // A change in any other role raises no check event, so the count stays at two.
  m->setData(m->index(1, 0), QStringLiteral("renamed"), Qt::DisplayRole);  // no check change
  EXPECT_EQ(count(kLvCheckChanged), 2);
  // A click on the box itself (at the left of the label) toggles it.
  const QRect r = view()->visualRect(m->index(0, 0));
  // A point 8 pixels inside the item's left edge is on the check box; the click unchecks item 0
  // and raises {0, 0}, followed by the click event itself as the last entry.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
  EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  ASSERT_EQ(count(kLvCheckChanged), 3);
  EXPECT_EQ(seen()[seen().size() - 2].args, (std::vector<std::uint64_t>{0, 0}));  // then the click itself
}

TEST_F(ListView, HotTrackingReportsTheItemAndActivatesOnOneClick) {
  setProperty(kMain, kList, kLvHotTracking, -1, 1);
  append("a", 0);
  append("b", 0);
  QWidget* window = listObject()->widget()->window();
  window->show();
  // Hover tracking needs the window to be exposed, so that mouse moves reach the viewport.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  seen().clear();
  QTest::mouseMove(view()->viewport(), itemCentre(1));
  ASSERT_GE(count(kLvHotTrack), 1);
  // The first event after the move reports hot item 1, and the tracking also makes it the current
  // item.
  EXPECT_EQ(seen().front().args, std::vector<std::uint64_t>{1});
  EXPECT_EQ(property(kLvCurrentItem), 1);  // track selection
  seen().clear();
  // With hot tracking on, a single click activates, with no double-click needed.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, itemCentre(0));
  EXPECT_EQ(count(kLvActivated), 1);
}

TEST_F(ListView, ImageListsFromMitlBlobs) {
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // Pixel (0, 0) becomes fully transparent; the check after reading shows that the alpha survives
  // the round trip.
  red.setPixel(0, 0, 0);  // transparent corner
  QImage blue(16, 16, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  const std::vector<std::byte> blob = writeImageList({red, blue, red, blue, blue});
  const ImageList list = readImageList(blob);
  ASSERT_EQ(list.images.size(), 5u);
  EXPECT_EQ(list.imageSize, QSize(16, 16));
  const QImage first = list.at(0).toImage();
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
  EXPECT_EQ(first.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(list.at(4).toImage().pixelColor(5, 5), QColor(Qt::blue));
  // Indexes outside 0..4 give null pixmaps, not an error.
  EXPECT_TRUE(list.at(5).isNull());
  EXPECT_TRUE(list.at(-1).isNull());
  // Without the mark, too short, cut short, or another format: an empty list.
  EXPECT_TRUE(readImageList({}).empty());
  // Truncations and single-byte changes at fixed offsets must all give an empty list, never a
  // partial one.
  EXPECT_TRUE(readImageList(std::span(blob).first(8)).empty());
  EXPECT_TRUE(readImageList(std::span(blob).first(blob.size() - 1)).empty());
  std::vector<std::byte> wrong = blob;
  wrong[8] = std::byte{'X'};
  EXPECT_TRUE(readImageList(wrong).empty());
  wrong = blob;
  wrong[0] = std::byte{'N'};
  EXPECT_TRUE(readImageList(wrong).empty());
  // A few run-length encoded bytes claiming a 4096 x 4096 sheet of 256 x 256
  // images: refused before anything is decoded.
  std::vector<std::byte> bomb;
  // Appends v in little-endian order over width bytes, e.g. put(4096, 2) appends 0x00 then 0x10.
  auto put = [&bomb](std::uint32_t v, int width) {
    for (int k = 0; k < width; ++k) bomb.push_back(static_cast<std::byte>((v >> (8 * k)) & 0xFF));
  };
  put(0x4C54494D, 4), put(1, 4);                                           // "MITL", a word
  put(0x4C49, 2), put(0x0101, 2), put(4096, 2), put(4096, 2), put(4, 2);  // "IL", version, count...
  put(256, 2), put(256, 2), put(0xFFFFFFFF, 4), put(0, 2);                 // image size, colour, flags
  for (int k = 0; k < 4; ++k) put(0xFFFF, 2);
  put('B' | 'M' << 8, 2), put(14 + 40 + 8 + 2, 4), put(0, 4), put(14 + 40 + 8, 4);  // file header
  put(40, 4), put(4096, 4), put(4096, 4), put(1, 2), put(8, 2), put(1, 4);         // 8 bits, RLE8
  put(2, 4), put(2835, 4), put(2835, 4), put(2, 4), put(0, 4);
  put(0, 4), put(0x00FFFFFF, 4);  // two colours
  put(0x0100, 2);                 // end of bitmap
  EXPECT_TRUE(readImageList(bomb).empty());

  // In the component: small images for the small-icon view, by index.
  std::byte* set = newByteSet(blob);
  // The property takes the byte set through a pointer; the test releases its set right after the
  // call and later reads the property back.
  setProperty(kMain, kList, kLvSmallImages, -1, fromPointer(set));
  release(set);
  // The view's icon size follows the image list's 16 by 16 images.
  EXPECT_EQ(view()->iconSize(), QSize(16, 16));
  // Image index 1 is the blue image, which the decoration then shows.
  callInt(listViewInsertItem, {ref(), integer(-1), text("x"), integer(1)});
  const QIcon icon = view()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(5, 5), QColor(Qt::blue));
  std::byte* back = toPointer<std::byte>(getProperty(kMain, kList, kLvSmallImages));
  // Reading the property back gives a block of the same size as the one written.
  EXPECT_EQ(byteSetOf(back).size(), blob.size());
  release(back);
}

TEST_F(ListView, DestroyedWithItsWindowOrOnItsOwn) {
  append("a", 0);
  // Destroying the window also destroys the list, so no live object remains.
  destroyWindow(kMain);
  EXPECT_EQ(liveObject(kMain, kList), nullptr);
  // Its widget destroyed from outside: the host forgets the widget and frees
  // the object with the window (the sanitizer build checks the frees).
  ASSERT_TRUE(loadWindow(kMain));
  QWidget* frame = listObject()->widget();
  // Deleting the frame widget directly also makes liveObject return null, before the window itself
  // is destroyed.
  delete frame;
  EXPECT_EQ(liveObject(kMain, kList), nullptr);
  destroyWindow(kMain);
  // Runs the deferred deletions queued while tearing down, so they happen inside this test.
  QCoreApplication::sendPostedEvents();
}

TEST_F(ListView, RendersAFilledSmallIconView) {
  const char* names[] = {"李明", "李亮", "李思远", "李子涵", "李雨桐", "李浩然", "李欣怡", "李一诺", "李梓萱", "李俊熙"};
  int k = 0;
  for (int round = 0; round < 3; ++round)
    for (const char* n : names) append(std::string(n) + " [" + std::to_string(80 + (k++ * 7) % 21) + "分]", 90);
  setProperty(kMain, kList, kLvCurrentItem, -1, 4);
  QWidget* window = listObject()->widget()->window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  view()->setFocus();
  QApplication::processEvents();
  // A grab of the frame, so the edge and the margins show in the image at the frame's 434 by 360
  // size.
  const QImage shot = listObject()->widget()->grab().toImage();
  zelvo::testing::keepRender(shot, QStringLiteral("list_view"));
  EXPECT_EQ(shot.size(), QSize(434, 360));
  // The static edge: darker at the top-left than the white inside.
  EXPECT_LT(qGray(shot.pixel(0, 10)), 250);
  EXPECT_EQ(shot.pixelColor(433 - 20, 359 - 20), QColor(Qt::white));
  // Dark grey text pixels in the first cell; items arranged in rows: item 1 right of item 0.
  int grey = 0;
  // Shifted by the one-pixel margin from item-view coordinates into the grabbed frame's
  // coordinates.
  const QRect first = view()->visualRect(view()->model()->index(0, 0)).translated(1, 1);
  for (int y = first.top(); y <= first.bottom(); ++y)
    for (int x = first.left(); x <= first.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 160) ++grey;
  EXPECT_GT(grey, 20);
  const QRect second = view()->visualRect(view()->model()->index(1, 0));
  // Since first was shifted by one, equal untranslated tops give first.top() - 1: both items are
  // in the same row.
  EXPECT_EQ(second.top(), first.top() - 1);
  EXPECT_GT(second.left(), first.left());
  EXPECT_EQ(second.width(), first.width());  // one grid
}

TEST_F(ListView, RendersTheReportAndIconViews) {
  templates::ListViewData report = reportState();
  report.border = 1;
  startHost(windowWith(kindData(report)));
  ASSERT_TRUE(loadWindow(kMain));
  setProperty(kMain, kList, kLvCurrentItem, -1, 1);
  QWidget* window = listObject()->widget()->window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  view()->setFocus();
  QApplication::processEvents();
  const QImage reportShot = listObject()->widget()->grab().toImage();
  zelvo::testing::keepRender(reportShot, QStringLiteral("list_view_report"));
  // Full-row selection: the selected row is highlighted in the second column too.
  const QRect cell = view()->visualRect(view()->model()->index(1, 1));
  // Maps a point 3 pixels inside the second column of row 1 from the viewport into the frame,
  // where the grab was taken.
  const QPoint inShot = view()->viewport()->mapTo(listObject()->widget(), QPoint(cell.left() + 3, cell.center().y()));
  const QColor seenColour = reportShot.pixelColor(inShot);
  const QColor highlight = view()->palette().color(QPalette::Active, QPalette::Highlight);
  // The summed channel difference must stay under 16, allowing for the style's slight shading of
  // the highlight.
  EXPECT_LT(std::abs(seenColour.red() - highlight.red()) + std::abs(seenColour.green() - highlight.green()) +
                std::abs(seenColour.blue() - highlight.blue()),
            16);  // the style shades the panel slightly

  // Large icons with an image list, labels wrapped under them.
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(QColor(200, 40, 40));
  QImage green(32, 32, QImage::Format_ARGB32);
  green.fill(QColor(40, 160, 40));
  templates::ListViewData icons;
  // A large-image list with no view type set, so the default icon mode shows these 32 by 32
  // images.
  icons.largeImageList = writeImageList({red, green});
  startHost(windowWith(kindData(icons)));
  ASSERT_TRUE(loadWindow(kMain));
  for (int k = 0; k < 7; ++k)
    callInt(listViewInsertItem, {ref(), integer(-1), text(gbkOf(k == 3 ? "一个相当长的名字会换行" : "名字")), integer(k % 2)});
  window = listObject()->widget()->window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QApplication::processEvents();
  const QImage iconShot = listObject()->widget()->grab().toImage();
  zelvo::testing::keepRender(iconShot, QStringLiteral("list_view_icons"));
  const QRect first = view()->visualRect(view()->model()->index(0, 0));
  const QRect second = view()->visualRect(view()->model()->index(1, 0));
  // In icon mode the first two items share a row, side by side.
  EXPECT_EQ(first.top(), second.top());
  EXPECT_LT(first.right(), second.left());
}

// ---------------------------------------------------------------------------
// Run-time errors end the process with 255.

namespace {
// Installs a message-box presenter that prints each box's text to stderr with CRLF turned into
// "|", so EXPECT_EXIT can match the message, and answers 0 as if the box were dismissed.
void printBoxesToStderr() {
  platform::setMessageBoxPresenter([](std::string_view text, std::uint32_t, std::string_view) {
    std::string t = utf8Of(text);
    for (std::size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, "|");
    std::fprintf(stderr, "BOX %s\n", t.c_str());
    return 0;
  });
}

// Runs in the EXPECT_EXIT child. Exit 3 marks a failed load and exit 0 a command that returned;
// only the run-time error exit of 255 passes the test.
void commandOn(ComponentId component) {
  printBoxesToStderr();
  startHost(windowWith(kindData(applicationState())));
  if (!loadWindow(kMain)) std::exit(3);
  call(listViewItemCount, {ref(component)});
  std::exit(0);
}

// The window template is started but never loaded, so the reference names a component with no live
// object.
void commandOnUnloadedWindow() {
  printBoxesToStderr();
  startHost(windowWith(kindData(applicationState())));
  call(listViewInsertItem, {ref(), integer(-1), text("x")});
  std::exit(0);
}
}  // namespace

TEST(ListViewErrors, CommandOnAReferenceThatNamesNothing) {
  // Each EXPECT_EXIT runs its statement in a child process and matches its stderr, where
  // printBoxesToStderr put the message box text.
  EXPECT_EXIT(commandOn(0x16019999), ::testing::ExitedWithCode(255), "指定窗口或窗口组件不存在或尚未载入");
  EXPECT_EXIT(commandOnUnloadedWindow(), ::testing::ExitedWithCode(255), "指定窗口或窗口组件不存在或尚未载入");
  // A live component of another kind is no list view either.
  EXPECT_EXIT(commandOn(kOther), ::testing::ExitedWithCode(255), "指定窗口或窗口组件不存在或尚未载入");
}


TEST_F(ListView, TheScrollBarShowsARunScrolledToItsLastRow) {
  // As a naming run fills the list: insert, then make the new row visible.
  // The thumb must sit at the end of its track, in every view type where
  // the last row ends the content (in the large-icon view the last grid
  // cell reaches beyond its item, so the item is only made visible).
  for (const std::uint32_t type : {0u, 1u, 2u, 3u}) {
    // Each view type restarts the host from applicationState with only the view type changed.
    SCOPED_TRACE(type);
    templates::ListViewData d = applicationState();
    d.viewType = type;
    startHost(windowWith(kindData(d)));
    ASSERT_TRUE(loadWindow(kMain));
    QWidget* window = listObject()->widget()->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int k = 0; k < 50; ++k) {
      append("李" + std::to_string(k * 37 % 100) + "明 [9" + std::to_string(k % 10) + "分]", 90);
      call(listViewEnsureVisible, {ref(), integer(k)});
      QApplication::processEvents();
    }
    QAbstractItemView* v = view();
    EXPECT_TRUE(v->viewport()->rect().contains(v->visualRect(v->model()->index(49, 0))));
    // The list view (type 2) flows top to bottom and wraps into columns, so it scrolls
    // horizontally; the other types scroll vertically.
    QScrollBar* bar = type == 2 ? v->horizontalScrollBar() : v->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Type 0 is skipped: as the comment above says, there the last item can be visible while the
    // thumb is not at its end.
    if (type != 0) {
      EXPECT_EQ(bar->value(), bar->maximum());
    }

    // Where the style draws the thumb: its far end meets the end of the
    // groove (the bar's own drawing, read back from the style).
    QStyleOptionSlider option;
    // The option is filled the way the bar fills it for its own painting, so the style returns the
    // same groove and thumb rectangles it draws.
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const int grooveEnd = type == 2 ? groove.right() : groove.bottom();
    const int thumbEnd = type == 2 ? thumb.right() : thumb.bottom();
    if (type != 0) {
      EXPECT_EQ(thumbEnd, grooveEnd);
    }
    const int grooveStart = type == 2 ? groove.left() : groove.top();
    const int thumbStart = type == 2 ? thumb.left() : thumb.top();
    // Checked for every type, including 0: the thumb never starts at the top (or left) of its
    // groove.
    EXPECT_GT(thumbStart, grooveStart);  // the track shows above (left of) the thumb
    // And it reads so on screen: the thumb is drawn darker than the groove.
    const QImage drawn = bar->grab().toImage();
    const QPoint inThumb = thumb.center();
    const QPoint inGroove = type == 2 ? QPoint(grooveStart + 2, groove.center().y()) : QPoint(groove.center().x(), grooveStart + 2);
    // Bar coordinates are scaled by the grab's device pixel ratio, and the thumb must be more than
    // 24 grey levels darker than the groove.
    EXPECT_LT(qGray(drawn.pixel(inThumb * drawn.devicePixelRatio())), qGray(drawn.pixel(inGroove * drawn.devicePixelRatio())) - 24);
    zelvo::testing::keepRender(listObject()->widget()->grab().toImage(),
                               QStringLiteral("list_view_scrolled_%1").arg(type));
  }
}

// A run adds rows one by one, each shown at once. What the window shows
// afterwards (its backing store) must match a fresh drawing of the list,
// whatever else changed between two rows.
TEST_F(ListView, AddedRowsShowAsAFreshDrawingWould) {
  struct Case {
    const char* name;
    std::uint32_t viewType;
    std::uint32_t sort;
    // Runs before the step's row is added, to disturb the view between two appends.
    std::function<void(int step)> between;  // before the step's row is added
  };
  // Reads the model of the current view, because each case starts a new host and so a new view.
  const auto model = [] { return view()->model(); };
  const Case cases[] = {
      {"small icons", 1, 0, [](int) {}},
      {"list", 2, 0, [](int) {}},
      {"sorted", 1, 1, [](int) {}},
      {"a wider row widens the grid", 1, 0,
       [](int k) {
         // At step 17 an extra, much wider item is added, which must widen the grid used by every
         // item.
         if (k == 17) append("一个相当长的名字 [99分]", 1);
       }},
      {"an earlier row changes", 1, 0,
       [&](int k) {
         // Changes the text of an earlier row in place, without a command.
         if (k == 9) model()->setData(model()->index(2, 0), QStringLiteral("改了"));
       }},
      {"an earlier row goes", 1, 0,
       [&](int k) {
         if (k != 13) return;
         // A row leaves from the front and another is appended, so the row count stays the same
         // while every row moves.
         model()->removeRow(0);
         append("乙", 1);
       }},
      {"a row goes in front", 1, 0,
       [](int k) {
         if (k == 21) callInt(listViewInsertItem, {ref(), integer(0), text(gbkOf("首"))});
       }},
      {"scrolled back between rows", 1, 0,
       [](int k) {
         // Past step 30 the bar is put back to 0, 1 or 2 before each append, undoing the previous
         // scroll.
         if (k > 30) view()->verticalScrollBar()->setValue(k % 3);
       }},
      {"the view narrows", 1, 0,
       [](int k) {
         // At step 25 the frame narrows from 434 to 300 pixels wide, so the rows rewrap.
         if (k == 25) listObject()->widget()->resize(300, 360);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    templates::ListViewData d = applicationState();
    d.viewType = c.viewType;
    d.sort = c.sort;
    startHost(windowWith(kindData(d)));
    ASSERT_TRUE(loadWindow(kMain));
    QWidget* frame = listObject()->widget();
    QWidget* window = frame->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int k = 0; k < 45; ++k) {
      c.between(k);
      append("李" + std::to_string(k * 37 % 100) + "明 [9" + std::to_string(k % 10) + "分]", 90);
      // itemCount() - 1 rather than k, because some cases add extra items.
      call(listViewEnsureVisible, {ref(), integer(itemCount() - 1)});
      QApplication::processEvents();
      // What the window's backing store holds at the frame's place, compared with a fresh grab of
      // the frame; both are converted to RGB32 so that only pixels are compared.
      const QPoint at = frame->mapTo(window, QPoint(0, 0));
      const QImage shown = window->screen()
                               ->grabWindow(window->winId(), at.x(), at.y(), frame->width(), frame->height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
      const QImage fresh = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // ASSERT_EQ inside the loop ends the whole test at the first differing step, naming the row
      // index.
      ASSERT_EQ(shown, fresh) << "after row " << k;
    }
  }
}

// Item sizes are measured once and kept: whatever changes what an item
// shows must give the size a fresh item view measures.
TEST_F(ListView, AnItemsSizeFollowsWhatItShows) {
  // Sets a byte-set property from bytes: newByteSet makes the set, the setter receives it through
  // the pointer, and the set is released after the call.
  const auto setBytes = [](std::int32_t property, const std::vector<std::byte>& bytes) {
    std::byte* set = newByteSet(bytes);
    setProperty(kMain, kList, property, -1, fromPointer(set));
    release(set);
  };
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QImage big(24, 24, QImage::Format_ARGB32);
  big.fill(Qt::blue);
  struct Case {
    const char* name;
    std::function<void()> change;
    // Runs before the item is inserted; defaulting to nothing keeps most cases to a single change.
    std::function<void()> first = [] {};
  };
  const Case cases[] = {
      {"a longer text", [] { view()->model()->setData(view()->model()->index(0, 0), QStringLiteral("李明明明 [95分]")); }},
      {"a bigger font", [] { setProperty(kMain, kList, kLvFont, 5, 18); }},  // points
      {"small images", [&] { setBytes(kLvSmallImages, writeImageList({red})); }},
      {"check boxes", [] { setProperty(kMain, kList, kLvCheckBoxes, -1, 1); }},
      {"bigger images", [&] { setBytes(kLvSmallImages, writeImageList({big})); },
       [&] { setBytes(kLvSmallImages, writeImageList({red})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost(windowWith(kindData(applicationState())));
    ASSERT_TRUE(loadWindow(kMain));
    c.first();
    callInt(listViewInsertItem, {ref(), integer(-1), text(gbkOf("李明 [95分]")), integer(0)});
    const QModelIndex first = view()->model()->index(0, 0);
    // Measured before the change; the item view keeps this size until told otherwise.
    const QSize before = view()->sizeHintForIndex(first);
    c.change();
    const QSize kept = view()->sizeHintForIndex(first);
    // A new item view (the view type there and back) measures afresh.
    setProperty(kMain, kList, kLvViewType, -1, 2);
    setProperty(kMain, kList, kLvViewType, -1, 1);
    const QSize fresh = view()->sizeHintForIndex(first);
    // Each change must really alter the size, or the equality below would prove nothing.
    EXPECT_NE(fresh, before);
    EXPECT_EQ(kept, fresh);
  }
}
