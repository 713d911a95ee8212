// The standard controls (label, button, check box, radio box, combo box, list
// box, edit box), created by the host from a window template on the offscreen
// platform and driven through properties, commands and QTest.
#include "tests/support/commands.h"
#include "tests/support/host_fixture.h"
#include "tests/support/renders.h"
#include "components/libraries.h"
#include "components/kind_support.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "host/blocks.h"
#include "host/host_service.h"
#include "host/memory.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "platform/fonts.h"
#include "templates/kind_data.h"
#include "templates/template_format.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace zelvo;
using namespace zelvo::host;
using namespace zelvo::components;

namespace {

// The window id every helper below passes to the host; the template built by formTemplate carries
// the same id, so properties, commands and widget lookups all address this one window.
constexpr WindowId kMain = 0x52010001;
// Id of the window's own record, which formTemplate places first in the record list ahead of every
// control.
constexpr ComponentId kMainOwn = 0x06010000;

// The naming form's standard controls, with their designed ids.
constexpr ComponentId kHighScoreTitle = 0x160106A7;  // 标签13
// The list box logs both its events, and the later tests tell a single click (event 0) from a
// double-click (event 1) by the number logged with it.
constexpr ComponentId kHighScores = 0x16010652;      // 列表框_取名_高分名字
constexpr ComponentId kCopy = 0x16010653;            // 按钮_取名_复制备选名字
constexpr ComponentId kSexLabel = 0x16010651;
constexpr ComponentId kBoy = 0x1601064F;
constexpr ComponentId kGirl = 0x16010650;
constexpr ComponentId kLengthLabel = 0x1601064E;
constexpr ComponentId kLength = 0x1601064D;
constexpr ComponentId kFixCheck = 0x16010648;
constexpr ComponentId kOrdinalLabel = 0x16010649;
constexpr ComponentId kFixPosition = 0x1601064A;
constexpr ComponentId kFixedAsLabel = 0x1601064B;
constexpr ComponentId kFixChar = 0x1601064C;
constexpr ComponentId kAutoLabel = 0x16010644;
constexpr ComponentId kAutoCheck = 0x16010645;
constexpr ComponentId kThreshold = 0x16010646;
constexpr ComponentId kAboveLabel = 0x16010647;
constexpr ComponentId kSurnameLabel = 0x16010643;
constexpr ComponentId kSurname = 0x16010642;
constexpr ComponentId kBirthLabel = 0x16010640;
constexpr ComponentId kHours = 0x1601063E;
constexpr ComponentId kHourLabel = 0x1601063F;
constexpr ComponentId kHint = 0x1601041F;
constexpr ComponentId kCount = 0x160101B4;
// Not on the form: a multi-line edit box for re-creation.
constexpr ComponentId kNotes = 0x16010700;

// The host keeps text as GBK while the tests read and write UTF-8, so every text goes through one
// of these two converters on its way in or out.
std::string gbk(std::string_view utf8) { return platform::utf8ToGbk(utf8); }
std::string utf8(std::string_view gbkText) { return platform::gbkToUtf8(gbkText); }

// ---------------------------------------------------------------------------
// The handlers: every event is logged with its source; the check boxes'
// handlers do what the form's handlers do with the fields they govern.

struct Seen {
  // The component the host named as the event's source, read back through eventSource while the
  // handler runs.
  ComponentId source;
  std::int32_t event;
};
// A function-local static, because handlers are plain function pointers in kHandlers and cannot
// capture state; startHost and the fixture's SetUp clear it, so each test counts only its own
// events.
std::vector<Seen>& seen() {
  static std::vector<Seen> s;
  return s;
}
// Counts the logged events that match both the source and the event number, so an event from
// another component never adds to the total.
int seenCount(ComponentId source, std::int32_t event) {
  int n = 0;
  for (const Seen& s : seen()) n += s.source == source && s.event == event;
  return n;
}

// Asks the host service for the record of the event now being dispatched, so it gives a meaningful
// component only while a handler is running.
ComponentId eventSource() {
  EventSourceRecord src{};
  hostService(kServiceEventSource, reinterpret_cast<std::uintptr_t>(&src), 0);
  return src.component;
}

// The event number is a template argument, so one function body serves as two distinct handlers
// (logEvent<0> and logEvent<1>) in the table below.
template <std::int32_t Event>
HandlerResult logEvent(std::span<const std::uint64_t>) {
  seen().push_back({eventSource(), Event});
  return {};
}

// The fixed-character option: both fields are enabled exactly while checked.
HandlerResult fixCharacterClicked(std::span<const std::uint64_t>) {
  // Logs first, as logEvent does, so the click counts in seenCount even though this handler also
  // changes other fields.
  seen().push_back({eventSource(), 0});
  // Property 6 set to 1 is what the tests read back on a disabled field, so writing the checked
  // bit XOR 1 turns checked (1) into 0 and enables the field, and unchecked (0) into 1 and
  // disables it.
  const std::uint64_t checked = getProperty(kMain, kFixCheck, checkBox::kChecked) & 1;
  setProperty(kMain, kFixPosition, 6, -1, checked ^ 1);
  // Reads the check box a second time instead of reusing `checked`; nothing changes the box in
  // between, so both fields get the same value.
  setProperty(kMain, kFixChar, 6, -1, (getProperty(kMain, kFixCheck, checkBox::kChecked) & 1) ^ 1);
  return {};
}

// Same scheme for the threshold box: unchecking auto-pick writes 1 to property 6 and disables the
// threshold, checking it writes 0 and enables it.
HandlerResult autoPickClicked(std::span<const std::uint64_t>) {
  seen().push_back({eventSource(), 0});
  setProperty(kMain, kThreshold, 6, -1, (getProperty(kMain, kAutoCheck, checkBox::kChecked) & 1) ^ 1);
  return {};
}

// Handler numbers that template bindings name, mapped to functions: 0x100 and 0x101 only log,
// 0x110 and 0x111 also update the fields their check box governs.
constexpr HandlerEntry kHandlers[] = {
    {0x100, logEvent<0>},
    {0x101, logEvent<1>},
    {0x110, fixCharacterClicked},
    {0x111, autoPickClicked},
};
// The two logging numbers, used in bindings as {event, handler}; {1, kLog1} sends event 1 to
// logEvent<1>, so the log records which event fired.
constexpr std::uint32_t kLog0 = 0x100, kLog1 = 0x101;

// ---------------------------------------------------------------------------
// Library 1: the window kind and the standard controls.

const SupportLibrary& testLibrary() { return components::standardLibrary(); }

// ---------------------------------------------------------------------------
// The form's templates. Positions are the designed ones plus the offset of
// the container page they sit on in the program.

constexpr int kPageLeft = 4, kPageTop = 6;
// Visible plus tab stop. Controls get both bits, while labels pass flags 1 and stay visible but
// never take the focus, which FormShowsTheDesignedTextsItemsAndStates checks with NoFocus on the
// hint.
constexpr std::uint32_t kVisibleTabStop = 0x5;

// Adds the page offset to the designed position; the title label's left of 452, for example,
// becomes 456 in the record.
templates::ComponentRecord control(ComponentId id, TypeTag type, int left, int top, int width, int height,
                                   templates::Bytes kindData, std::uint32_t flags = kVisibleTabStop) {
  templates::ComponentRecord r;
  r.id = id;
  r.type = type;
  r.left = left + kPageLeft;
  r.top = top + kPageTop;
  r.width = width;
  r.height = height;
  r.flags = flags;
  r.kindData = std::move(kindData);
  return r;
}

// Each of these helpers converts its caption to GBK before the kind's writer packs it, so the
// created control reads back the same UTF-8 text.
templates::Bytes labelData(std::string_view caption) {
  templates::LabelData d;
  d.caption = gbk(caption);
  return templates::writeLabelData(d);
}

templates::Bytes checkData(bool checked) {
  templates::CheckBoxData d;
  d.checked = checked ? 1 : 0;
  return templates::writeCheckBoxData(d);
}

templates::Bytes radioData(std::string_view caption, bool checked) {
  templates::RadioBoxData d;
  d.caption = gbk(caption);
  d.checked = checked ? 1 : 0;
  return templates::writeRadioBoxData(d);
}

// Type 2 is the drop-down list without an edit field; empty kind data gives type 1, which the
// defaults test shows to be editable.
templates::Bytes dropDownList(std::vector<std::string> utf8Items, std::int32_t current) {
  templates::ComboBoxData d;
  d.type = 2;
  for (const std::string& item : utf8Items) d.items.push_back(gbk(item));
  // The index is stored as given; the host clamps it on creation, as
  // StoredCurrentItemIsClampedToTheItems shows with a stored 5 over two items turning into 1.
  d.currentItem = current;
  return templates::writeComboBoxData(d);
}

// Border 3 and alignment 1 are the values the form test reads back as a one-pixel text margin and
// horizontally centred text; inputMode picks the typing filter, 0 taking any text.
templates::Bytes editData(std::string_view content, std::uint32_t inputMode = 0) {
  templates::EditBoxData d;
  d.border = 3;
  d.alignment = 1;
  d.inputMode = inputMode;
  d.content = gbk(content);
  return templates::writeEditBoxData(d);
}

templates::WindowTemplate formTemplate() {
  templates::LabelData hint;
  hint.caption = gbk("双击可查看姓名详情！");
  // 0x808080 comes back as the QColor (128, 128, 128) that the looks checks expect on the hint and
  // on the list text.
  hint.textColour = 0x808080;
  templates::LogFont song;
  // A negative stored height is a pixel size: -12 gives the 12-pixel hint the first test checks,
  // and the font test reads it back as 9 points.
  song.height = -12;
  song.weight = 400;
  song.charset = 134;
  song.face = gbk("宋体");
  hint.font = song;

  templates::ListBoxData scores;
  scores.border = 3;
  scores.textColour = 0x808080;

  std::vector<std::string> hours;
  // Twenty-four items "1" to "24"; current item 0 shows "1", and ComboBoxCommands relies on
  // exactly this count and these texts.
  for (int h = 1; h <= 24; ++h) hours.push_back(std::to_string(h));

  templates::WindowData window;
  window.border = 2;
  window.maximiseButton = 0;
  window.title = gbk("Zelvo - 宝宝取名软件");

  std::vector<templates::ComponentRecord> c;
  // Labels carry flags 1, so they are shown but skipped by Tab.
  c.push_back(control(kHighScoreTitle, kLabelType, 452, 90, 88, 12, labelData("高分名字表"), 1));
  c.push_back(control(kHighScores, kListBoxType, 451, 106, 131, 360, templates::writeListBoxData(scores)));
  c.back().bindings = {{0, kLog0}, {1, kLog1}};
  c.push_back(control(kCopy, kButtonType, 451, 473, 131, 24, [] {
    templates::ButtonData d;
    d.caption = gbk("复制备选名字");
    return templates::writeButtonData(d);
  }()));
  // Only event 0 is bound on the button, so a click logs (kCopy, 0) once and nothing else.
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kSexLabel, kLabelType, 244, 43, 61, 18, labelData("宝宝性别："), 1));
  c.push_back(control(kBoy, kRadioBoxType, 312, 43, 35, 18, radioData("男", true)));
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kGirl, kRadioBoxType, 346, 43, 35, 18, radioData("女", false)));
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kLengthLabel, kLabelType, 104, 43, 57, 18, labelData("名字字数："), 1));
  // Current item 1 makes the content read "二字"; pressing Up in a later test moves it to "一字".
  c.push_back(control(kLength, kComboBoxType, 168, 43, 64, 18, dropDownList({"一字", "二字"}, 1)));
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kFixCheck, kCheckBoxType, 11, 71, 16, 19, checkData(false)));
  // The fixed-character box goes to 0x110 and the auto-pick box to 0x111, so clicking them runs
  // the field-toggling handlers instead of plain logging.
  c.back().bindings = {{0, 0x110}};
  c.push_back(control(kOrdinalLabel, kLabelType, 29, 71, 16, 19, labelData("第"), 1));
  c.push_back(control(kFixPosition, kComboBoxType, 49, 71, 58, 19, dropDownList({"一字", "二字"}, 0)));
  c.push_back(control(kFixedAsLabel, kLabelType, 112, 71, 35, 19, labelData("固定为"), 1));
  c.push_back(control(kFixChar, kEditBoxType, 151, 71, 29, 19, editData("")));
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kAutoLabel, kLabelType, 205, 71, 72, 19, labelData("自动挑选评分"), 1));
  c.push_back(control(kAutoCheck, kCheckBoxType, 189, 71, 16, 19, checkData(true)));
  c.back().bindings = {{0, 0x111}};
  // Input mode 3 here; InputModesFilterTypedCharacters shows that mode keeping digits and '-' and
  // dropping letters and '.'.
  c.push_back(control(kThreshold, kEditBoxType, 280, 71, 24, 19, editData("98", 3)));
  c.back().bindings = {{0, kLog0}};
  c.push_back(control(kAboveLabel, kLabelType, 308, 71, 82, 19, labelData("分以上的名字"), 1));
  c.push_back(control(kSurnameLabel, kLabelType, 12, 43, 24, 18, labelData("姓："), 1));
  c.push_back(control(kSurname, kEditBoxType, 43, 43, 41, 18, editData("李")));
  c.push_back(control(kBirthLabel, kLabelType, 13, 8, 56, 24, labelData("出生日期："), 1));
  c.push_back(control(kHours, kComboBoxType, 295, 11, 48, 24, dropDownList(hours, 0)));
  c.push_back(control(kHourLabel, kLabelType, 347, 10, 13, 24, labelData("时"), 1));
  c.push_back(control(kHint, kLabelType, 320, 473, 121, 24, templates::writeLabelData(hint), 1));
  c.push_back(control(kCount, kLabelType, 7, 473, 306, 24, labelData(""), 1));

  templates::WindowTemplate w;
  w.id = kMain;
  // One slot for the window's own record plus one per control, since records[0] must be the window
  // before the controls follow.
  w.records.reserve(c.size() + 1);
  templates::ComponentRecord own;
  own.id = kMainOwn;
  own.type = 0x00010001;
  own.left = 50;
  own.top = 50;
  own.width = 603;
  own.height = 549;
  own.flags = 1;
  own.kindData = templates::writeWindowData(window);
  // Records are built in place as the ComponentRecord alternative, the same kind that
  // form->component(k) reads back by index.
  w.records.emplace_back(std::in_place_type<templates::ComponentRecord>, std::move(own));
  for (auto& r : c) w.records.emplace_back(std::in_place_type<templates::ComponentRecord>, std::move(r));
  return w;
}

// Brings up a fresh host holding just this window, with the standard library and kHandlers; the
// window itself is loaded later by loadWindow.
void startHost(templates::WindowTemplate window) {
  resetForTests();  // before the log is cleared: closing windows raises events
  seen().clear();
  templates::TemplateData data;
  data.windows.push_back(std::move(window));
  // Static storage, so the pointer array is still valid after this function returns whatever the
  // host keeps of it.
  static const SupportLibrary* const libraries[] = {&testLibrary()};
  zelvo::testing::startHost(data, libraries, kHandlers);
}

// ---------------------------------------------------------------------------
// Property access as the application does it.

std::int32_t word(ComponentId id, std::int32_t property) {
  // The property is a 64-bit value; taking its low word and casting to signed makes a stored
  // 0xFFFFFFFF read as -1, which the current-item checks expect.
  return static_cast<std::int32_t>(lowWord(getProperty(kMain, id, property)));
}
// A text property in UTF-8; nullopt for null.
std::optional<std::string> text(ComponentId id, std::int32_t property) {
  // The host hands back a text block or null; null becomes nullopt, so an empty caption can be
  // told apart from a real text.
  char* t = toPointer<char>(getProperty(kMain, id, property));
  if (t == nullptr) return std::nullopt;
  std::string out = utf8(textOf(t));
  // The caller owns the returned block, so it is released once the text has been copied into
  // `out`.
  release(t);
  return out;
}
void setWord(ComponentId id, std::int32_t property, std::int32_t value) {
  // -1 fills the sub-field slot, which the font tests fill with a field number instead; here the
  // whole property is written.
  setProperty(kMain, id, property, -1, static_cast<std::uint32_t>(value));
}
void setText(ComponentId id, std::int32_t property, std::string_view utf8Text) {
  // The GBK copy lives until the end of this function, so the pointer handed to setProperty stays
  // valid for the whole call.
  const std::string g = gbk(utf8Text);
  setProperty(kMain, id, property, -1, fromPointer(g.c_str()));
}

template <class W>
W* widgetOf(ComponentId id) {
  ComponentObject* o = liveObject(kMain, id);
  // Null both when no live object exists and when its widget is not a W, which lets the multi-line
  // tests see the box re-created as another widget class.
  return o == nullptr ? nullptr : qobject_cast<W*>(o->widget());
}

// Commands as the application calls them.
CommandArg ref(ComponentId id, TypeTag type) { return {componentRef(kMain, id), type}; }
// Integer arguments come from the shared support helper, so commands get the same tags here as in
// the other suites.
CommandArg integer(std::int32_t v) { return zelvo::testing::integerArg(v); }
using zelvo::testing::callInt;
using zelvo::testing::callText;
using zelvo::testing::textArg;
CommandResult call(CommandFunction f, std::vector<CommandArg> args) {
  return zelvo::testing::callCommand(f, std::move(args));
}

class StandardControls : public ::testing::Test {
 protected:
  // The default font is applied once for the suite, before any window exists, so the controls pick
  // it up and the font and rendering checks see the same faces.
  static void SetUpTestSuite() { platform::applyDefaultFont(*qApp); }
  void SetUp() override {
    startHost(formTemplate());
    ASSERT_TRUE(loadWindow(kMain));
    // Loading the form may raise events of its own; clearing here means each test counts only what
    // it causes itself.
    seen().clear();
  }
  void TearDown() override { resetForTests(); }
};

// A window holding one control with the given kind data.
bool loadSingle(TypeTag type, templates::Bytes kindData, ComponentId id = 0x16010010) {
  templates::WindowTemplate w = formTemplate();
  // Keeps only records[0], the window's own record, so the window holds just the one control
  // appended below.
  w.records.resize(1);
  templates::ComponentRecord r = control(id, type, 10, 10, 120, 24, std::move(kindData));
  // Both events are bound to logging handlers, so any control made this way can be checked with
  // seenCount for events 0 and 1.
  r.bindings = {{0, kLog0}, {1, kLog1}};
  w.records.emplace_back(std::in_place_type<templates::ComponentRecord>, std::move(r));
  startHost(std::move(w));
  // Returns whether loading succeeded, which the version test needs when it expects refused kind
  // data.
  return loadWindow(kMain);
}

}  // namespace

// ---------------------------------------------------------------------------

TEST_F(StandardControls, FormShowsTheDesignedTextsItemsAndStates) {
  EXPECT_EQ(text(kHighScoreTitle, label::kCaption), "高分名字表");
  EXPECT_EQ(text(kSexLabel, label::kCaption), "宝宝性别：");
  EXPECT_EQ(text(kCount, label::kCaption), std::nullopt);  // an empty caption reads as null
  EXPECT_EQ(text(kCopy, button::kCaption), "复制备选名字");
  EXPECT_EQ(text(kBoy, checkBox::kCaption), "男");
  EXPECT_EQ(getProperty(kMain, kBoy, checkBox::kChecked), 1u);
  EXPECT_EQ(getProperty(kMain, kGirl, checkBox::kChecked), 0u);
  EXPECT_EQ(getProperty(kMain, kFixCheck, checkBox::kChecked), 0u);
  EXPECT_EQ(getProperty(kMain, kAutoCheck, checkBox::kChecked), 1u);
  // Drop-down lists: their content is the current item's text.
  EXPECT_EQ(text(kLength, comboBox::kContent), "二字");
  // Reads 1 because the template stores current item 1 of the two items.
  EXPECT_EQ(word(kLength, comboBox::kCurrentItem), 1);
  EXPECT_EQ(text(kFixPosition, comboBox::kContent), "一字");
  // A list's items read back as one text, joined by CR LF with no break after the last item.
  EXPECT_EQ(text(kLength, comboBox::kItems), "一字\r\n二字");
  EXPECT_EQ(word(kHours, comboBox::kCurrentItem), 0);
  EXPECT_EQ(widgetOf<QComboBox>(kHours)->count(), 24);
  EXPECT_FALSE(widgetOf<QComboBox>(kLength)->isEditable());
  EXPECT_EQ(text(kSurname, editBox::kContent), "李");
  EXPECT_EQ(text(kThreshold, editBox::kContent), "98");
  EXPECT_EQ(text(kFixChar, editBox::kContent), std::nullopt);
  // An empty list box has no current item and reads -1.
  EXPECT_EQ(word(kHighScores, listBox::kCurrentItem), -1);
  EXPECT_EQ(callInt(listBoxItemCount, {ref(kHighScores, kListBoxType)}), 0);

  // Looks: centred edits inside a one-pixel border, grey list text, the hint
  // in the Song face at 12 pixels.
  auto* surname = widgetOf<QLineEdit>(kSurname);
  // Centring comes from alignment 1 in editData.
  EXPECT_EQ(surname->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(surname->textMargins(), QMargins(1, 1, 1, 1));
  EXPECT_EQ(widgetOf<QListWidget>(kHighScores)->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
  auto* hint = widgetOf<QLabel>(kHint);
  EXPECT_EQ(hint->font().pixelSize(), 12);
  // The stored face 宋体 resolves, under the default font setup, to the family this test names.
  EXPECT_EQ(QFontInfo(hint->font()).family(), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  // Tab stops: controls take the focus by Tab, labels never.
  EXPECT_EQ(widgetOf<QWidget>(kCopy)->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(widgetOf<QWidget>(kHint)->focusPolicy(), Qt::NoFocus);
}

TEST(StandardControlsData, EmptyKindDataCreatesEveryDefault) {
  platform::applyDefaultFont(*qApp);
  struct Case {
    TypeTag type;
    std::int32_t property;
    std::int32_t expected;
  };
  // Each case loads one control from empty kind data and reads one property's low word; a property
  // given by number has no named constant here.
  const Case cases[] = {
      {kEditBoxType, editBox::kBorder, 1},       {kEditBoxType, editBox::kBackgroundColour, 0xFFFFFF},
      {kEditBoxType, editBox::kPasswordCharacter, '*'}, {kEditBoxType, editBox::kSpinMaximum, 100},
      {kLabelType, 11, 8},                       {kLabelType, label::kBorder, 0},
      {kButtonType, 11, 1},                      {kCheckBoxType, checkBox::kChecked, 0},
      {kCheckBoxType, 14, 1},                    {kRadioBoxType, 16, static_cast<std::int32_t>(kDefaultColour)},
      {kComboBoxType, comboBox::kType, 1},       {kComboBoxType, comboBox::kCurrentItem, -1},
      {kComboBoxType, comboBox::kExtraItemHeight, 1}, {kListBoxType, listBox::kBorder, 1},
      {kListBoxType, listBox::kCurrentItem, -1}, {kListBoxType, listBox::kBackgroundColour, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(loadSingle(c.type, {})) << std::hex << c.type;
    // Every case reuses id 0x16010010, the default of loadSingle.
    EXPECT_EQ(word(0x16010010, c.property), c.expected) << std::hex << c.type << " property " << std::dec << c.property;
  }
  // A default combo box is the drop-down with an edit field.
  ASSERT_TRUE(loadSingle(kComboBoxType, {}));
  // Unlike the form's drop-down lists with type 2, the default type 1 combo box has an edit field.
  EXPECT_TRUE(widgetOf<QComboBox>(0x16010010)->isEditable());
  resetForTests();
}

TEST(StandardControlsData, VersionAboveTheHighestRefusesCreation) {
  struct Case {
    TypeTag type;
    std::uint32_t highest;
  };
  const Case cases[] = {
      {kLabelType, templates::LabelData::kHighestVersion},       {kButtonType, templates::ButtonData::kHighestVersion},
      {kCheckBoxType, templates::CheckBoxData::kHighestVersion}, {kRadioBoxType, templates::RadioBoxData::kHighestVersion},
      {kComboBoxType, templates::ComboBoxData::kHighestVersion}, {kListBoxType, templates::ListBoxData::kHighestVersion},
      {kEditBoxType, templates::EditBoxData::kHighestVersion},
  };
  for (const Case& c : cases) {
    // One above the highest known version, written as the first four bytes, is enough to make
    // creation fail.
    const std::uint32_t v = c.highest + 1;
    templates::Bytes data(4);
    // Little-endian: a v of 0x0102 gives the bytes 02 01 00 00.
    for (std::size_t b = 0; b < 4; ++b) data[b] = static_cast<std::byte>(v >> (8 * b));
    EXPECT_FALSE(loadSingle(c.type, data)) << std::hex << c.type;
    // A refused control keeps the whole window from loading, not just the control.
    EXPECT_FALSE(isWindowLoaded(kMain));
  }
  resetForTests();
}

TEST(StandardControlsData, StoredCurrentItemIsClampedToTheItems) {
  struct Case {
    std::int32_t stored;
    std::size_t items;
    std::int32_t expected;
  };
  // Stored 5 over two items clamps to the last index 1; 1 stays 1; -7 and any index into an empty
  // list give -1.
  const Case cases[] = {{5, 2, 1}, {1, 2, 1}, {-7, 2, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    // The combo box takes its items through dropDownList, while the list box gets its own data
    // with the same count and stored index.
    std::vector<std::string> items(c.items, "x");
    templates::ListBoxData list;
    for (std::size_t k = 0; k < c.items; ++k) list.items.push_back("x");
    list.currentItem = c.stored;
    ASSERT_TRUE(loadSingle(kComboBoxType, dropDownList(items, c.stored)));
    EXPECT_EQ(word(0x16010010, comboBox::kCurrentItem), c.expected) << c.stored;
    ASSERT_TRUE(loadSingle(kListBoxType, templates::writeListBoxData(list)));
    EXPECT_EQ(word(0x16010010, listBox::kCurrentItem), c.expected) << c.stored;
  }
  resetForTests();
}

TEST_F(StandardControls, WrittenTextsAndStatesReadBackAndRaiseNoEvents) {
  setText(kCount, label::kCaption, "本软件现已为您的宝贝提供3个名字");
  EXPECT_EQ(text(kCount, label::kCaption), "本软件现已为您的宝贝提供3个名字");
  EXPECT_EQ(widgetOf<QLabel>(kCount)->text(), QStringLiteral("本软件现已为您的宝贝提供3个名字"));
  setText(kThreshold, editBox::kContent, "90");
  EXPECT_EQ(text(kThreshold, editBox::kContent), "90");
  // Writing a null pointer empties the box, which then reads back as null, not as "".
  setProperty(kMain, kSurname, editBox::kContent, -1, 0);  // null is the empty text
  EXPECT_EQ(text(kSurname, editBox::kContent), std::nullopt);
  setText(kCopy, button::kCaption, "复制");
  EXPECT_EQ(widgetOf<QPushButton>(kCopy)->text(), QStringLiteral("复制"));

  // Checked states; selecting a radio box clears its partner, clearing does not select it.
  setWord(kFixCheck, checkBox::kChecked, 1);
  EXPECT_TRUE(widgetOf<QCheckBox>(kFixCheck)->isChecked());
  setWord(kGirl, checkBox::kChecked, 1);
  EXPECT_EQ(getProperty(kMain, kGirl, checkBox::kChecked), 1u);
  EXPECT_EQ(getProperty(kMain, kBoy, checkBox::kChecked), 0u);
  // Unchecking the selected radio box leaves both unchecked; its partner is not selected in its
  // place.
  setWord(kGirl, checkBox::kChecked, 0);
  EXPECT_EQ(getProperty(kMain, kGirl, checkBox::kChecked), 0u);
  EXPECT_EQ(getProperty(kMain, kBoy, checkBox::kChecked), 0u);

  // Current items: out of range clears, as -1 does.
  setWord(kLength, comboBox::kCurrentItem, 0);
  EXPECT_EQ(text(kLength, comboBox::kContent), "一字");
  // Seven is past the last index 1, so the item is cleared exactly as writing -1 clears it.
  setWord(kLength, comboBox::kCurrentItem, 7);
  EXPECT_EQ(word(kLength, comboBox::kCurrentItem), -1);
  EXPECT_EQ(text(kLength, comboBox::kContent), std::nullopt);
  setText(kLength, comboBox::kContent, "二字");  // a drop-down list chooses the item
  EXPECT_EQ(word(kLength, comboBox::kCurrentItem), 1);
  setText(kLength, comboBox::kContent, "三字");  // no such item: unchanged
  EXPECT_EQ(word(kLength, comboBox::kCurrentItem), 1);

  const std::string a = gbk("李明 [95分]"), b = gbk("李亮 [98分]");
  // Index -1 appends; the last argument is the item's value, read back later through the item data
  // and listBoxItemValue.
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(a), integer(95)});
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(b), integer(98)});
  // Setting the current item through the property moves the widget's current row too.
  setWord(kHighScores, listBox::kCurrentItem, 1);
  EXPECT_EQ(word(kHighScores, listBox::kCurrentItem), 1);
  EXPECT_EQ(widgetOf<QListWidget>(kHighScores)->currentRow(), 1);
  setWord(kHighScores, listBox::kCurrentItem, -1);
  EXPECT_EQ(word(kHighScores, listBox::kCurrentItem), -1);
  EXPECT_EQ(text(kHighScores, listBox::kItems), "李明 [95分]\r\n李亮 [98分]");
  // The item data comes as a byte set of four bytes per item: two items give 8 bytes, and byte 4
  // is the low byte of the second value, 98.
  std::byte* values = toPointer<std::byte>(getProperty(kMain, kHighScores, listBox::kItemData));
  ASSERT_EQ(byteSetOf(values).size(), 8u);
  EXPECT_EQ(std::to_integer<int>(byteSetOf(values)[4]), 98);
  release(values);
  // Writing values: a short byte set leaves the items it does not reach at 0.
  const std::byte one[] = {std::byte{7}, std::byte{1}, std::byte{0}, std::byte{0}};
  // A single four-byte value {7, 1, 0, 0}, which reads as 7 + 1 × 256 = 263 for item 0.
  std::byte* block = newByteSet(one);
  setProperty(kMain, kHighScores, listBox::kItemData, -1, fromPointer(block));
  // The test's block is released as soon as the write returns.
  release(block);
  EXPECT_EQ(callInt(listBoxItemValue, {ref(kHighScores, kListBoxType), integer(0)}), 263);
  EXPECT_EQ(callInt(listBoxItemValue, {ref(kHighScores, kListBoxType), integer(1)}), 0);

  // None of the writes above, including the radio box and list box changes, raised a logged event:
  // only user actions do.
  EXPECT_TRUE(seen().empty());
}

TEST_F(StandardControls, FontWritesGoThroughTheHostsSubFields) {
  // 12 points is 16 pixels; the face starts as the application font's.
  setProperty(kMain, kCount, label::kFont, 5, 12);
  EXPECT_EQ(widgetOf<QLabel>(kCount)->font().pixelSize(), 16);
  EXPECT_EQ(getProperty(kMain, kCount, label::kFont, 5), 12u);
  // Sub-field 1 set to 1 makes the font bold.
  setProperty(kMain, kCount, label::kFont, 1, 1);
  EXPECT_TRUE(widgetOf<QLabel>(kCount)->font().bold());
  // The hint's stored font reads back by sub-field.
  EXPECT_EQ(getProperty(kMain, kHint, label::kFont, 5), 9u);
  // Sub-field 6 gives the face name as a text block that the caller must release.
  char* face = toPointer<char>(getProperty(kMain, kHint, label::kFont, 6));
  EXPECT_EQ(utf8(textOf(face)), "宋体");
  release(face);
}

TEST_F(StandardControls, ClicksReachTheBoundHandlersAfterTheStateChanged) {
  QTest::mouseClick(widgetOf<QPushButton>(kCopy), Qt::LeftButton);
  // The click reaches the handler bound to event 0 exactly once.
  EXPECT_EQ(seenCount(kCopy, 0), 1);

  // The fixed-character fields: enabled at start although unchecked; the
  // first click checks the box, the second disables them.
  auto* position = widgetOf<QWidget>(kFixPosition);
  auto* fixed = widgetOf<QWidget>(kFixChar);
  EXPECT_TRUE(position->isEnabled());
  // The handler reads the box's checked state, so the state must already have changed by the time
  // it runs, as the next checks show.
  QTest::mouseClick(widgetOf<QCheckBox>(kFixCheck), Qt::LeftButton);
  EXPECT_EQ(seenCount(kFixCheck, 0), 1);
  EXPECT_TRUE(position->isEnabled());
  EXPECT_TRUE(fixed->isEnabled());
  QTest::mouseClick(widgetOf<QCheckBox>(kFixCheck), Qt::LeftButton);
  EXPECT_FALSE(position->isEnabled());
  EXPECT_FALSE(fixed->isEnabled());
  // Property 6 on the disabled field reads 1, the value the handler wrote.
  EXPECT_EQ(getProperty(kMain, kFixChar, 6), 1u);

  // Auto-pick: unchecking disables the threshold, checking enables it.
  QTest::mouseClick(widgetOf<QCheckBox>(kAutoCheck), Qt::LeftButton);
  EXPECT_FALSE(widgetOf<QWidget>(kThreshold)->isEnabled());
  QTest::mouseClick(widgetOf<QCheckBox>(kAutoCheck), Qt::LeftButton);
  EXPECT_TRUE(widgetOf<QWidget>(kThreshold)->isEnabled());

  // The sex radio boxes are one group: choosing 女 clears 男.
  QTest::mouseClick(widgetOf<QRadioButton>(kGirl), Qt::LeftButton);
  EXPECT_EQ(seenCount(kGirl, 0), 1);
  EXPECT_EQ(getProperty(kMain, kGirl, checkBox::kChecked), 1u);
  EXPECT_EQ(getProperty(kMain, kBoy, checkBox::kChecked), 0u);
  // A second click on the already selected radio box leaves it checked but still raises the click
  // event.
  QTest::mouseClick(widgetOf<QRadioButton>(kGirl), Qt::LeftButton);  // clicking it again still clicks
  EXPECT_EQ(seenCount(kGirl, 0), 2);
  EXPECT_EQ(getProperty(kMain, kGirl, checkBox::kChecked), 1u);
}

TEST_F(StandardControls, UserChangesRaiseContentAndSelectionEvents) {
  auto* fixed = widgetOf<QLineEdit>(kFixChar);
  // Typing raises the content event once per change; Backspace is the second change.
  QTest::keyClicks(fixed, "a");
  EXPECT_EQ(seenCount(kFixChar, 0), 1);
  EXPECT_EQ(text(kFixChar, editBox::kContent), "a");
  QTest::keyClick(fixed, Qt::Key_Backspace);
  EXPECT_EQ(seenCount(kFixChar, 0), 2);
  // Writing the content from code raises no event, so the count stays at 2.
  setText(kFixChar, editBox::kContent, "明");
  EXPECT_EQ(seenCount(kFixChar, 0), 2);

  auto* length = widgetOf<QComboBox>(kLength);
  // Up moves the current item from "二字" to "一字" and raises the selection event.
  QTest::keyClick(length, Qt::Key_Up);
  EXPECT_EQ(seenCount(kLength, 0), 1);
  EXPECT_EQ(text(kLength, comboBox::kContent), "一字");

  auto* list = widgetOf<QListWidget>(kHighScores);
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(gbk("李明 [99分]")), integer(99)});
  // Inserting items from code does not raise the selection event.
  EXPECT_EQ(seenCount(kHighScores, 0), 0);
  const QPoint onItem = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onItem);
  // A user's click on an item raises event 0 and makes it current.
  EXPECT_EQ(seenCount(kHighScores, 0), 1);
  EXPECT_EQ(word(kHighScores, listBox::kCurrentItem), 0);
  // A double-click anywhere in the box, on an item or not.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onItem);
  // (60, 300) lies below the single item, yet the double-click still raises event 1.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, 300));
  EXPECT_EQ(seenCount(kHighScores, 1), 2);
  // Pressing beside the items keeps the selection.
  EXPECT_EQ(word(kHighScores, listBox::kCurrentItem), 0);
  EXPECT_EQ(seenCount(kHighScores, 0), 1);
}

TEST_F(StandardControls, ListBoxCommands) {
  const CommandArg box = ref(kHighScores, kListBoxType);
  const std::string first = gbk("李明 [95分]"), second = gbk("李亮 [98分]"), top = gbk("李强 [90分]");
  // Insert returns the index the item took: at 0 it is 0, at 1 it is 1, and inserting at 0 again
  // pushes the earlier items down.
  EXPECT_EQ(callInt(listBoxInsertItem, {box, integer(0), textArg(first), integer(95)}), 0);
  EXPECT_EQ(callInt(listBoxInsertItem, {box, integer(1), textArg(second), integer(98)}), 1);
  EXPECT_EQ(callInt(listBoxInsertItem, {box, integer(0), textArg(top), integer(90)}), 0);
  // With three items, index 9 is past the end and -2 is not the append index -1, so both return -1
  // and add nothing.
  EXPECT_EQ(callInt(listBoxInsertItem, {box, integer(9), textArg(top), integer(1)}), -1);  // past the end
  EXPECT_EQ(callInt(listBoxInsertItem, {box, integer(-2), textArg(top), integer(1)}), -1);
  EXPECT_EQ(callInt(listBoxItemCount, {box}), 3);
  EXPECT_EQ(callText(listBoxItemText, {box, integer(0)}), "李强 [90分]");
  EXPECT_EQ(callText(listBoxItemText, {box, integer(2)}), "李亮 [98分]");
  EXPECT_EQ(callText(listBoxItemText, {box, integer(3)}), std::nullopt);
  EXPECT_EQ(callText(listBoxItemText, {box, integer(-1)}), std::nullopt);
  // After the insert at 0, the item with value 95 sits at index 1; index 5 has no item and reads
  // 0.
  EXPECT_EQ(callInt(listBoxItemValue, {box, integer(1)}), 95);
  EXPECT_EQ(callInt(listBoxItemValue, {box, integer(5)}), 0);
  // Another kind's component is refused, not misread.
  EXPECT_EQ(callInt(listBoxInsertItem, {ref(kHours, kComboBoxType), integer(-1), textArg(top)}), -1);
  EXPECT_EQ(widgetOf<QComboBox>(kHours)->count(), 24);

  call(listBoxRemoveAll, {box});
  EXPECT_EQ(callInt(listBoxItemCount, {box}), 0);

  // Fifty lines overflow the box; a page down brings later ones into view.
  for (int k = 0; k < 50; ++k) {
    const std::string line = gbk("名字 " + std::to_string(k));
    // Inserting at the current count appends, so the lines stay in order 0 to 49.
    call(listBoxInsertItem, {box, integer(callInt(listBoxItemCount, {box})), textArg(line), integer(k)});
  }
  auto* list = widgetOf<QListWidget>(kHighScores);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  // Each page down moves the scroll bar further, so the second value is above the first.
  call(listBoxScrollPageDown, {box});
  const int afterOne = list->verticalScrollBar()->value();
  EXPECT_GT(afterOne, 0);
  call(listBoxScrollPageDown, {box});
  EXPECT_GT(list->verticalScrollBar()->value(), afterOne);
  // Commands raise no events, not even for scrolling.
  EXPECT_TRUE(seen().empty());
}

TEST_F(StandardControls, ComboBoxCommands) {
  const CommandArg hours = ref(kHours, kComboBoxType);
  EXPECT_EQ(callInt(comboBoxItemCount, {hours}), 24);
  EXPECT_EQ(callText(comboBoxItemText, {hours, integer(23)}), "24");
  EXPECT_EQ(callText(comboBoxItemText, {hours, integer(24)}), std::nullopt);
  const std::string zero = "0";
  // Inserting at 0 shifts the existing items, so the item "1" that was current moves to index 1.
  EXPECT_EQ(callInt(comboBoxInsertItem, {hours, integer(0), textArg(zero), integer(7)}), 0);
  EXPECT_EQ(callInt(comboBoxItemValue, {hours, integer(0)}), 7);
  EXPECT_EQ(word(kHours, comboBox::kCurrentItem), 1);  // the current item stays "1"
  call(comboBoxRemoveAll, {hours});
  EXPECT_EQ(callInt(comboBoxItemCount, {hours}), 0);
  // Inserting into an empty box selects nothing, as the platform's does.
  EXPECT_EQ(callInt(comboBoxInsertItem, {hours, integer(-1), textArg(zero)}), 0);
  EXPECT_EQ(word(kHours, comboBox::kCurrentItem), -1);
  EXPECT_TRUE(seen().empty());
}

TEST(StandardControlsEdit, InputModesFilterTypedCharacters) {
  platform::applyDefaultFont(*qApp);
  struct Case {
    std::uint32_t mode;
    const char* typed;
    const char* expected;
  };
  // Each case types into a fresh box with one input mode; "a1-.x9" in mode 3, for example, keeps
  // only "1-9".
  const Case cases[] = {
      {0, "a1-.x/", "a1-.x/"}, {3, "a1-.x9", "1-9"}, {6, "1-.", "1-"},   {7, "-2a", "-2"},
      {8, "8.-", "8-"},        {4, "a1-.x", "1-."},  {9, "-1.5e", "-1.5"}, {10, ".5+", ".5"},
      {5, "-1.5a2", "152"},    {11, "2024-1/2 3:4a", "2024-1/2 3:4"},
  };
  for (const Case& c : cases) {
    // A new single control per case, so no filter carries over from the case before.
    ASSERT_TRUE(loadSingle(kEditBoxType, editData("", c.mode)));
    auto* edit = widgetOf<QLineEdit>(0x16010010);
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.expected) << "mode " << c.mode;
  }
  // Control characters pass every filter: Backspace edits digits-only text.
  ASSERT_TRUE(loadSingle(kEditBoxType, editData("98", 5)));
  auto* edit = widgetOf<QLineEdit>(0x16010010);
  // Cursor after "98": Backspace removes the 8 and leaves "9".
  edit->setCursorPosition(2);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("9"));
  // Read-only takes nothing.
  ASSERT_TRUE(loadSingle(kEditBoxType, editData("x", 1)));
  // Mode 1 refuses typing and leaves the designed "x".
  QTest::keyClicks(widgetOf<QLineEdit>(0x16010010), "abc");
  EXPECT_EQ(widgetOf<QLineEdit>(0x16010010)->text(), QStringLiteral("x"));
  resetForTests();
}

TEST(StandardControlsEdit, InputMethodTextGoesThroughTheSameFilter) {
  platform::applyDefaultFont(*qApp);
  // An input method first shows a preedit and then commits the text; the lambda sends both events
  // in that order.
  auto commit = [](QLineEdit* edit, const QString& preedit, const QString& text) {
    QInputMethodEvent composing(preedit, {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent done;
    done.setCommitString(text);
    QApplication::sendEvent(edit, &done);
  };
  // Any text: Chinese arrives as the input method commits it, and counts as typing.
  templates::EditBoxData any;
  any.content = gbk("李");
  auto surname = templates::writeEditBoxData(any);
  ASSERT_TRUE(loadSingle(kEditBoxType, surname));
  auto* edit = widgetOf<QLineEdit>(0x16010010);
  // Cursor after "李", so the committed "明" is appended and the content reads "李明".
  edit->setCursorPosition(1);
  commit(edit, QStringLiteral("ming"), QStringLiteral("明"));
  EXPECT_EQ(text(0x16010010, editBox::kContent), "李明");
  // At least one change event, so the count is not pinned to how many events the commit causes.
  EXPECT_GE(seenCount(0x16010010, 0), 1);
  // Digits only: the composed characters are dropped, digits kept.
  ASSERT_TRUE(loadSingle(kEditBoxType, editData("", 5)));
  edit = widgetOf<QLineEdit>(0x16010010);
  // The digits filter drops "九" from the commit and keeps "9".
  commit(edit, QStringLiteral("jiu"), QStringLiteral("九9"));
  EXPECT_EQ(edit->text(), QStringLiteral("9"));
  // The threshold box, its text selected as focus selects it: composing shows
  // no preedit and removes nothing, so a dropped commit leaves the text whole.
  ASSERT_TRUE(loadSingle(kEditBoxType, editData("98", 5)));
  edit = widgetOf<QLineEdit>(0x16010010);
  edit->selectAll();
  QInputMethodEvent composing(QStringLiteral("jiu"), {});
  QApplication::sendEvent(edit, &composing);
  EXPECT_EQ(edit->text(), QStringLiteral("98"));
  EXPECT_EQ(edit->displayText(), QStringLiteral("98"));
  commit(edit, QStringLiteral("jiu"), QStringLiteral("九"));
  EXPECT_EQ(edit->text(), QStringLiteral("98"));
  resetForTests();
}

// Restricted modes switch the input method off (and back on when the mode
// changes), in single- and multi-line boxes alike.
TEST(StandardControlsEdit, RestrictedModesSwitchTheInputMethodOff) {
  platform::applyDefaultFont(*qApp);
  struct Case {
    std::uint32_t mode;
    bool enabled;
    Qt::InputMethodHints hints;
  };
  // For each mode: whether the input method stays on, and the hints the widget must carry; the
  // empty hint set checks nothing beyond the enabled state.
  const Case cases[] = {
      {0, true, {}},
      {1, false, {}},
      {2, false, Qt::ImhHiddenText},
      {3, false, Qt::ImhFormattedNumbersOnly},
      {5, false, Qt::ImhDigitsOnly},
      {9, false, Qt::ImhFormattedNumbersOnly},
      {11, false, Qt::ImhDate},
  };
  for (const std::uint32_t multiLine : {0u, 1u}) {
    for (const Case& c : cases) {
      // Mode 2 is left out of the multi-line pass.
      if (multiLine != 0 && c.mode == 2) continue;  // no password in a multi-line box
      templates::EditBoxData d;
      d.inputMode = c.mode;
      d.multiLine = multiLine;
      d.content = gbk("98");
      ASSERT_TRUE(loadSingle(kEditBoxType, templates::writeEditBoxData(d)));
      QWidget* w = widgetOf<QWidget>(0x16010010);
      // Focus is needed for the input method query to be answered as for the focused widget.
      w->setFocus();
      const std::string where = "mode " + std::to_string(c.mode) + " multi-line " + std::to_string(multiLine);
      EXPECT_EQ(w->testAttribute(Qt::WA_InputMethodEnabled), c.enabled) << where;
      // As the platform's input context asks the focused widget.
      QInputMethodQueryEvent query(Qt::ImEnabled);
      QApplication::sendEvent(w, &query);
      EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), c.enabled) << where;
      EXPECT_EQ(w->inputMethodHints() & c.hints, c.hints) << where;
      // Switched live to any text, the input method comes back.
      setWord(0x16010010, editBox::kInputMode, 0);
      EXPECT_TRUE(w->testAttribute(Qt::WA_InputMethodEnabled)) << where;
      EXPECT_EQ(w->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDate), Qt::ImhNone)
          << where;
      // Switching back restores the mode's state, so the change works in both directions.
      setWord(0x16010010, editBox::kInputMode, static_cast<std::int32_t>(c.mode));
      EXPECT_EQ(w->testAttribute(Qt::WA_InputMethodEnabled), c.enabled) << where;
    }
  }
  resetForTests();
}

TEST(StandardControlsEdit, PasswordCaseConversionAndLengthLimit) {
  platform::applyDefaultFont(*qApp);
  templates::EditBoxData d;
  d.inputMode = 2;
  // The box shows '#' for each character while its text stays the typed characters.
  d.passwordCharacter = '#';
  ASSERT_TRUE(loadSingle(kEditBoxType, templates::writeEditBoxData(d)));
  auto* edit = widgetOf<QLineEdit>(0x16010010);
  QTest::keyClicks(edit, "abc");
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->displayText(), QStringLiteral("###"));

  templates::EditBoxData upper;
  upper.caseConversion = 2;
  upper.maximumLength = 4;
  ASSERT_TRUE(loadSingle(kEditBoxType, templates::writeEditBoxData(upper)));
  edit = widgetOf<QLineEdit>(0x16010010);
  QTest::keyClicks(edit, "ab1cd");
  // Upper case with a limit of 4: "ab1cd" becomes "AB1C" and the fifth character is dropped.
  EXPECT_EQ(edit->text(), QStringLiteral("AB1C"));
  // Switched live: lower case from now on.
  setWord(0x16010010, editBox::kCaseConversion, 1);
  // A limit of 0 lifts the limit, so six characters fit: "AB1C" plus "xy" in the new lower case.
  setWord(0x16010010, editBox::kMaximumLength, 0);
  QTest::keyClicks(edit, "XY");
  EXPECT_EQ(edit->text(), QStringLiteral("AB1Cxy"));
  resetForTests();
}

TEST(StandardControlsEdit, ASingleLineBoxDropsLineBreaksAndControlCharactersAMultiLineOneKeepsThem) {
  platform::applyDefaultFont(*qApp);
  // Pastes through the system clipboard and Ctrl+V, as a user would.
  const auto paste = [](QWidget* w, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  };
  // NUL and tab are control characters, so the single-line box keeps only "张三" of this text.
  const QString nul = QStringLiteral("张") + QChar(0) + QStringLiteral("三\t");
  ASSERT_TRUE(loadSingle(kEditBoxType, editData(""), kNotes));
  auto* line = widgetOf<QLineEdit>(kNotes);
  paste(line, QStringLiteral("李\n王\r\n赵"));
  EXPECT_EQ(text(kNotes, editBox::kContent), "李王赵");
  // The cursor ends after the three characters left once the breaks are dropped.
  EXPECT_EQ(line->cursorPosition(), 3);
  line->setCursorPosition(1);
  paste(line, nul);
  EXPECT_EQ(text(kNotes, editBox::kContent), "李张三王赵");
  // Two characters inserted at position 1 leave the cursor at 3.
  EXPECT_EQ(line->cursorPosition(), 3);
  setText(kNotes, editBox::kContent, "甲\r\n乙");
  // Line breaks written from code are dropped in a single-line box just as pasted ones are.
  EXPECT_EQ(text(kNotes, editBox::kContent), "甲乙");

  ASSERT_TRUE(loadSingle(kEditBoxType, editData(""), kNotes));
  // The switch to multi-line re-creates the widget, so it is looked up again below as a
  // QPlainTextEdit.
  setWord(kNotes, editBox::kMultiLine, 1);
  auto* area = widgetOf<QPlainTextEdit>(kNotes);
  ASSERT_NE(area, nullptr);
  paste(area, QStringLiteral("李\n王"));
  EXPECT_EQ(area->toPlainText(), QStringLiteral("李\n王"));
  resetForTests();
}

TEST(StandardControlsEdit, MultiLineSwitchRecreatesTheBoxWithItsText) {
  platform::applyDefaultFont(*qApp);
  ASSERT_TRUE(loadSingle(kEditBoxType, editData("第一行"), kNotes));
  auto* line = widgetOf<QLineEdit>(kNotes);
  ASSERT_NE(line, nullptr);
  line->setCursorPosition(3);
  // The typed "x" checks that the re-created box carries the user's current text, not just the
  // designed content.
  QTest::keyClicks(line, "x");
  const QRect geometry = line->geometry();
  setWord(kNotes, editBox::kMultiLine, 1);
  auto* area = widgetOf<QPlainTextEdit>(kNotes);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->toPlainText(), QStringLiteral("第一行x"));
  // The new widget takes the old one's geometry.
  EXPECT_EQ(area->geometry(), geometry);
  setText(kNotes, editBox::kContent, "甲\n乙");
  EXPECT_EQ(text(kNotes, editBox::kContent), "甲\n乙");
  // The designed alignment 1 survives the re-creation.
  EXPECT_EQ(word(kNotes, editBox::kAlignment), 1);
  resetForTests();
}

TEST_F(StandardControls, SavedStateCarriesWhatTheUserChanged) {
  const auto save = [](ComponentId id) {
    ComponentObject* o = liveObject(kMain, id);
    // The save operation comes from the kind's interface: the list box's for the high scores, the
    // radio box's for 女, the combo box's otherwise.
    const auto op = operationOf<SavePropertiesOperation>(
        id == kHighScores ? listBoxType().iface : id == kGirl ? radioBoxType().iface : comboBoxType().iface,
        InterfaceCode::kSaveProperties);
    std::size_t size = 0;
    // The operation returns a block and its size; the bytes are copied out before the block is
    // released.
    std::byte* block = op(o, &size);
    templates::Bytes bytes(block, block + size);
    release(block);
    return bytes;
  };
  // Three user changes: 女 selected, the length set to "一字", one high-score line added.
  QTest::mouseClick(widgetOf<QRadioButton>(kGirl), Qt::LeftButton);
  QTest::keyClick(widgetOf<QComboBox>(kLength), Qt::Key_Up);
  const std::string line = gbk("李明 [95分]");
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(line), integer(95)});

  const auto girl = templates::readRadioBoxData(save(kGirl));
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->checked, 1u);
  EXPECT_EQ(utf8(girl->caption), "女");
  const auto length = templates::readComboBoxData(save(kLength));
  ASSERT_TRUE(length);
  EXPECT_EQ(length->currentItem, 0);
  // The kind stays the designed drop-down list, type 2.
  EXPECT_EQ(length->type, 2u);
  const auto scores = templates::readListBoxData(save(kHighScores));
  ASSERT_TRUE(scores);
  ASSERT_EQ(scores->items.size(), 1u);
  EXPECT_EQ(scores->items[0], line);
  EXPECT_EQ(scores->itemData, std::vector<std::uint32_t>{95});
  // The designed border 3 is kept beside the user's changes.
  EXPECT_EQ(scores->border, 3u);
}

TEST_F(StandardControls, RendersTheFormOffscreen) {
  // Component 0 is the window itself.
  QWidget* window = liveObject(kMain, 0)->widget();
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(gbk("李明 [99分]")), integer(99)});
  call(listBoxInsertItem, {ref(kHighScores, kListBoxType), integer(-1), textArg(gbk("李思远 [98分]")), integer(98)});
  setText(kCount, label::kCaption, "本软件现已为您的宝贝提供2个名字，您可以从中选出一个最适合的名字！");
  const QImage image = window->grab().toImage();
  ASSERT_FALSE(image.isNull());
  zelvo::testing::keepRender(image, QStringLiteral("standard_controls"));
  // The list box's top-left border pixel is the thin sunken edge's shadow,
  // not the window's background.
  const QPoint corner = widgetOf<QWidget>(kHighScores)->geometry().topLeft();
  // The corner pixel differs from the window background, so the border really is drawn there.
  EXPECT_NE(image.pixelColor(corner), window->palette().color(QPalette::Window));
  // Some of the 12-pixel label text is drawn inside its rectangle.
  const QRect hint = widgetOf<QWidget>(kHint)->geometry();
  int dark = 0;
  for (int y = hint.top(); y <= hint.bottom(); ++y)
    for (int x = hint.left(); x <= hint.right(); ++x) dark += image.pixelColor(x, y).lightness() < 200;
  EXPECT_GT(dark, 30);
}
TEST_F(StandardControls, AWrappedCaptionKeepsTheFontsLineSpacing) {
  auto* count = widgetOf<QLabel>(kCount);
  // The label's height as laid out from the template, 24 pixels.
  const int designed = count->height();
  setText(kCount, label::kCaption, "本软件现已为您的宝贝提供50个名字，您可以从中选出一个最适合的名字！");
  // Two lines of the font's own spacing: the label grows below its box.
  EXPECT_GE(count->height(), 2 * count->fontMetrics().lineSpacing());
  // Growing below its box, the label still ends inside the window.
  EXPECT_LE(count->mapTo(count->window(), QPoint(0, count->height())).y(), count->window()->height());
  // The two lines' ink is apart: a blank pixel row between them.
  const QImage image = count->grab().toImage();
  std::vector<bool> inked;
  for (int y = 0; y < image.height(); ++y) {
    bool dark = false;
    // A pixel row counts as inked when any pixel in it is darker than lightness 160.
    for (int x = 0; x < image.width() && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 160;
    inked.push_back(dark);
  }
  int bands = 0;
  // Counts where ink starts after a blank row: rows 0,1,1,0,1, for example, give 2 bands.
  for (std::size_t y = 0; y < inked.size(); ++y) bands += inked[y] && (y == 0 || !inked[y - 1]);
  EXPECT_EQ(bands, 2);
  // A caption that fits again gives the label its box back.
  setText(kCount, label::kCaption, "本软件");
  // Once the caption fits again, the label returns to exactly its designed height.
  EXPECT_EQ(count->height(), designed);
}

TEST_F(StandardControls, OpenedListsAreAtLeast160PixelsHighAndScroll) {
  auto* hours = widgetOf<QComboBox>(kHours);
  hours->showPopup();
  const QWidget* popup = hours->view()->window();
  // The popup is at least 160 pixels high even though the box itself is only 24.
  EXPECT_GE(popup->height(), 160);
  // Shorter than the height of all 24 rows, so the popup has to scroll.
  EXPECT_LT(popup->height(), 24 * hours->view()->sizeHintForRow(0));  // not all 24 hours at once
  EXPECT_EQ(popup->width(), hours->width());
  hours->hidePopup();
}

// A caption set while the label is not showing is measured later, and still
// fitted before anyone sees it: when the event loop runs, or at the latest
// when the label is first painted.
TEST_F(StandardControls, ACaptionSetWhileHiddenIsFittedBeforeItIsSeen) {
  // Three lines and more: the label grows below its box.
  const char* caption = "本软件现已为您的宝贝提供50个名字，您可以从中选出一个最适合的名字！"
                        "双击名字可以查看读音、声调、笔画和字义，也可以把备选名字复制下来。";
  QWidget* window = liveObject(kMain, 0)->widget();
  auto* count = widgetOf<QLabel>(kCount);
  const int designed = count->height();
  // With the window showing, the label is fitted during the write itself; this height is the
  // reference for both passes.
  setText(kCount, label::kCaption, caption);  // showing: fitted at once
  const int fitted = count->height();
  ASSERT_GT(fitted, designed);
  for (bool runLoop : {true, false}) {
    SCOPED_TRACE(runLoop ? "event loop" : "first paint");
    setText(kCount, label::kCaption, "本软件");
    ASSERT_EQ(count->height(), designed);
    // Hidden, the label cannot be measured at the time of the write, so fitting is put off.
    window->hide();
    setText(kCount, label::kCaption, caption);
    if (runLoop) QCoreApplication::processEvents();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // grab paints the window directly, with no event loop in between, so only the first paint can
    // have fitted the label.
    if (!runLoop) window->grab();  // paints, with no event loop in between
    EXPECT_EQ(count->height(), fitted);
    // The fit's late resize event did not become the label's box.
    setText(kCount, label::kCaption, "本软件");
    EXPECT_EQ(count->height(), designed);
  }
}

// Characters the main faces lack are drawn by a fallback, never as boxes:
// rare surname characters beyond the basic plane among them.
TEST(StoredFonts, RareCharactersGetRealGlyphs) {
  platform::applyDefaultFont(*qApp);
  templates::LogFont song;
  song.face = gbk("宋体");
  song.height = -12;
  // Both the application font and a font made from the stored Song face must draw every character.
  for (const QFont& font : {QApplication::font(), fontFrom(song)}) {
    // One common character, one from the extension block inside the basic plane, and four beyond
    // it.
    for (char32_t c : {U'李', U'㐀', U'\U00020000', U'\U0002A6A5', U'\U0002B740', U'\U0002EBE0'}) {
      QTextLayout layout(QString::fromUcs4(&c, 1), font);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      const QList<QGlyphRun> runs = layout.glyphRuns();
      ASSERT_FALSE(runs.isEmpty());
      // Glyph index 0 is a font's missing-glyph box, so any non-zero index means a real glyph was
      // found.
      EXPECT_NE(runs.front().glyphIndexes().value(0), 0u) << font.families().join(',').toStdString() << " U+"
                                                          << std::hex << static_cast<std::uint32_t>(c);
    }
  }
}

// Stored heights of any value give a usable pixel size: negating INT_MIN and
// scaling INT_MAX used to overflow.
TEST(StoredFonts, HeightsBecomeClampedPixelSizes) {
  struct Case {
    std::int32_t height;
    int pixels;  // -1: the application font's size is kept
  };
  // A negative height is taken as pixels (-12 gives 12), a positive one gives a smaller size (16
  // gives 14), 0 keeps the application font, and anything larger clamps at 1000.
  const Case cases[] = {
      {-12, 12},
      {16, 14},
      {1, 1},
      {0, -1},
      {-5000, 1000},
      {std::numeric_limits<std::int32_t>::min(), 1000},
      {std::numeric_limits<std::int32_t>::max(), 1000},
  };
  for (const Case& c : cases) {
    templates::LogFont stored;
    stored.height = c.height;
    const QFont font = fontFrom(stored);
    // The -1 marker means compare against the application font's pixel size instead of a fixed
    // number.
    if (c.pixels < 0) {
      EXPECT_EQ(font.pixelSize(), QApplication::font().pixelSize()) << c.height;
    } else {
      EXPECT_EQ(font.pixelSize(), c.pixels) << c.height;
    }
  }
}
