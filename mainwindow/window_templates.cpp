/*
 * Describes the program's two windows as data and turns them into the host's template records.
 * Each component is a Row holding its id, name, box, kind data, event bindings, tag and cursor.
 * The kind helpers convert captions to GBK and write each kind's data through the templates
 * library. record() turns a Row into a ComponentRecord, adding flags and cursor bytes. MainWindow
 * is its own record, then a header-less tab with one page, then the page's components with the tab
 * as their container. The consult window has only its own record and a browser, both with
 * container 0.
 */
#include "mainwindow/window_templates.h"

#include "mainwindow/ids.h"
#include "platform/codec.h"
#include "templates/kind_data.h"

#include <cstring>
#include <string>
#include <vector>

namespace zelvo::mainwindow {
namespace {

using templates::ComponentRecord;
using templates::kButtonType, templates::kCheckBoxType, templates::kComboBoxType, templates::kEditBoxType,
    templates::kHtmlViewerType, templates::kLabelType, templates::kListBoxType, templates::kListViewType,
    templates::kLunarDateBoxType, templates::kPictureButtonType, templates::kRadioBoxType, templates::kTabType,
    templates::kWindowType;

// The events the templates bind, numbered as the kinds raise them.
enum WindowEvent : std::int32_t { kCreated = 0, kCloseQuery = 1, kMoved = 3, kResized = 4, kFirstActivation = 8 };
// kClicked and kContentChanged share the number 0 because each kind numbers its own events. The
// same binding means a click on a button and a change on an edit box.
enum ControlEvent : std::int32_t {
  kClicked = 0,         // buttons, check boxes
  kContentChanged = 0,  // edit boxes
  kDoubleClicked = 1,   // list box and list view
};

// These are flag bits of a record. Every component gets kVisible, and those that take focus also
// get kTabStop, 5 in all.
constexpr std::uint32_t kVisible = 1, kTabStop = 4;
constexpr std::uint32_t kHandCursor = 32649;  // the system's standard cursor id
constexpr std::uint32_t kDigitsAndMinus = 3;  // an edit box's input mode
constexpr std::int32_t kSongHeight9pt = -12, kSongHeight12pt = -16;

// All template text is GBK. The UTF-8 literals in this file are converted each time a template is
// built.
std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }

// A kind's type tag with its kind data.
struct Kind {
  std::uint32_t type;
  templates::Bytes data;
};

struct Box {
  int left, top, width, height;
};

// One component: a line of the tables below. Everything not given keeps the
// kind's default.
struct Row {
  ComponentId id;
  const char* name;
  Box box;
  Kind kind;
  // The defaults let a table line stop after the kind. Events, tag and cursor are given only where
  // a component needs them.
  std::vector<templates::EventBinding> events = {};
  const char* tag = "";
  std::uint32_t cursor = 0;  // a standard cursor id; 0: the kind's pointer
};

// Builds a regular-weight (400) font with the GB2312 charset. Its height comes from one of the
// size constants above.
templates::LogFont songFont(std::int32_t height) {
  templates::LogFont f;
  f.height = height;
  f.weight = 400;
  f.charset = 134;  // GB2312
  f.face = g("宋体");
  return f;
}

// --- the kinds as the templates use them -------------------------------------

Kind label(const char* caption) {
  templates::LabelData d;
  d.caption = g(caption);
  return {kLabelType, templates::writeLabelData(d)};
}

Kind hintLabel(const char* caption) {
  templates::LabelData d;
  d.caption = g(caption);
  // Grey text in the smaller font sets this label apart from the plain labels.
  d.textColour = 0x808080;
  d.font = songFont(kSongHeight9pt);
  return {kLabelType, templates::writeLabelData(d)};
}

Kind button(const char* caption) {
  templates::ButtonData d;
  d.caption = g(caption);
  return {kButtonType, templates::writeButtonData(d)};
}

Kind checkBox(bool checked) {
  templates::CheckBoxData d;
  d.checked = checked ? 1 : 0;
  return {kCheckBoxType, templates::writeCheckBoxData(d)};
}

Kind radioBox(const char* caption, bool checked) {
  templates::RadioBoxData d;
  d.caption = g(caption);
  d.checked = checked ? 1 : 0;
  return {kRadioBoxType, templates::writeRadioBoxData(d)};
}

Kind dropDownList(std::vector<std::string> items, std::int32_t current) {
  templates::ComboBoxData d;
  d.type = 2;
  d.items = std::move(items);
  d.currentItem = current;
  return {kComboBoxType, templates::writeComboBoxData(d)};
}

// Thin sunken, text centred.
Kind editBox(const char* content, std::uint32_t inputMode = 0) {
  templates::EditBoxData d;
  d.border = 3;
  d.alignment = 1;
  d.content = g(content);
  d.inputMode = inputMode;
  return {kEditBoxType, templates::writeEditBoxData(d)};
}

Kind lunarDateBox() { return {kLunarDateBoxType, {}}; }
Kind htmlViewer() { return {kHtmlViewerType, {}}; }

std::vector<std::string> nameLengths() { return {g("一字"), g("二字")}; }

std::vector<std::string> hours() {
  std::vector<std::string> items;
  // Gives the strings "1" through "24". The hour list selects item 0, which is "1".
  for (int h = 1; h <= 24; ++h) items.push_back(std::to_string(h));
  return items;
}

// No border or focus frame drawn; the picture carries the caption.
Kind startButton(std::span<const std::byte> picture) {
  templates::SuperBtnData d;
  d.caption.clear();
  d.drawBorder = 0;
  d.drawFocus = 0;
  d.defaultColor = 1;
  // Normal, hot and focused text and background, as the kind's defaults list them.
  d.fgColorOut = 0xFFFFFF;
  d.bkColorOut = 0xFFFFFF;
  d.fgColorIn = 0;
  d.bkColorIn = 0xFFFFFF;
  d.fgColorFocus = 0;
  d.bkColorFocus = 0xFFFFFF;
  // The picture bytes are copied into the kind data, so the span only needs to live for this call.
  d.picOut.assign(picture.begin(), picture.end());
  return {kPictureButtonType, templates::writeSuperBtnData(d)};
}

Kind highScoreList() {
  templates::ListBoxData d;
  d.border = 3;
  d.textColour = 0x808080;
  d.backgroundColour = 0xFFFFFF;
  d.extraItemHeight = 1;
  d.currentItem = -1;
  return {kListBoxType, templates::writeListBoxData(d)};
}

// Small icons, arranged, labels not wrapped, one selection.
Kind nameList() {
  templates::ListViewData d;
  d.border = 3;
  d.textColour = 0x505050;
  d.textBackgroundColour = 0xFFFFFF;
  d.backgroundColour = 0xFFFFFF;
  d.viewType = 1;
  d.autoArrange = 1;
  d.wrapLabels = 0;
  d.singleSelection = 1;
  d.underlineCold = 0;
  d.font = songFont(kSongHeight12pt);
  return {kListViewType, templates::writeListViewData(d)};
}

// Header-less: a plain container showing its one page.
Kind pageHolder(const char* pageTitle) {
  templates::TabData d;
  d.containerMode = 1;
  d.pageTitles = {g(pageTitle)};
  return {kTabType, templates::writeTabData(d)};
}

constexpr std::uint32_t kResizableFrame = 1, kFixedFrame = 2;
enum class SizeButton { kMinimise, kMaximise };  // the caption button beside Close

// With a caption and a system menu, centred on the screen at creation.
Kind window(const char* title, std::uint32_t frame, SizeButton button) {
  templates::WindowData d;
  d.border = frame;
  // Exactly one of the maximise and minimise buttons is shown, chosen by button.
  d.maximiseButton = button == SizeButton::kMaximise ? 1 : 0;
  d.minimiseButton = button == SizeButton::kMinimise ? 1 : 0;
  d.systemMenu = 1;
  d.displayState = 1;
  d.title = g(title);
  return {kWindowType, templates::writeWindowData(d)};
}

// --- the two windows -----------------------------------------------------------

// The form on the one page of MainWindow, in z-order.
std::vector<Row> mainPage(std::span<const std::byte> startPicture) {
  using namespace main;
  // The order here is the z-order and also the order of the tab's member list and of the records
  // that follow the tab. Both lists bind their double-click to kOpenConsult. The start button's
  // tag starts as 开始取名, the text kStartTag's comment names, so the first click starts a run.
  // Auto-pick starts checked with a threshold of 98, typed in digits-and-minus mode.
  return {
      {kHighScoreLabel, "标签13", {452, 90, 88, 12}, label("高分名字表")},
      {kStart, "超级按钮_开始取名", {419, 21, 164, 53}, startButton(startPicture), {{kClicked, kStartStop}},
       "开始取名", kHandCursor},
      {kHighScores, "列表框_取名_高分名字", {451, 106, 131, 360}, highScoreList(), {{kDoubleClicked, kOpenConsult}}},
      {kCopy, "按钮_取名_复制备选名字", {451, 473, 131, 24}, button("复制备选名字"), {{kClicked, kCopyHighScores}}},
      {kSexLabel, "标签6", {244, 43, 61, 18}, label("宝宝性别：")},
      {kBoy, "单选框_取名_男", {312, 43, 35, 18}, radioBox("男", true)},
      {kGirl, "单选框_取名_女", {346, 43, 35, 18}, radioBox("女", false)},
      {kLengthLabel, "标签12", {104, 43, 57, 18}, label("名字字数：")},
      {kLength, "组合框__取名_字数", {168, 43, 64, 18}, dropDownList(nameLengths(), 1)},
      {kFixOption, "选择框_取名_指定汉字", {11, 71, 16, 19}, checkBox(false), {{kClicked, kFixedOption}}},
      {kFixLabel1, "标签2", {29, 71, 16, 19}, label("第")},
      {kFixPosition, "组合框_取名_指定汉字位置", {49, 71, 58, 19}, dropDownList(nameLengths(), 0)},
      {kFixLabel2, "标签4", {112, 71, 35, 19}, label("固定为")},
      {kFixedText, "编辑框_取名_指定汉字", {151, 71, 29, 19}, editBox(""), {{kContentChanged, kNoAction}}},
      {kAutoLabel1, "标签5", {205, 71, 72, 19}, label("自动挑选评分")},
      {kAutoPick, "选择框_取名_自动挑选高分", {189, 71, 16, 19}, checkBox(true), {{kClicked, kAutoPickOption}}},
      {kThreshold, "编辑框_取名_分数值", {280, 71, 24, 19}, editBox("98", kDigitsAndMinus)},
      {kAutoLabel2, "标签7", {308, 71, 82, 19}, label("分以上的名字")},
      {kSurnameLabel, "标签11", {12, 43, 24, 18}, label("姓：")},
      {kSurname, "编辑框_取名_姓氏", {43, 43, 41, 18}, editBox("李")},
      {kBirthLabel, "标签10", {13, 8, 56, 24}, label("出生日期：")},
      {kBirthDate, "农历日期框", {72, 11, 216, 20}, lunarDateBox()},
      {kHour, "组合框_时", {295, 11, 48, 24}, dropDownList(hours(), 0)},
      {kHourLabel, "标签1", {347, 10, 13, 24}, label("时")},
      {kHint, "标签_取名_名字数1", {320, 473, 121, 24}, hintLabel("双击可查看姓名详情！")},
      {kCount, "标签_取名_名字数", {7, 473, 306, 24}, label("")},
      {kNames, "超级列表框_取名_名字列表", {7, 106, 434, 360}, nameList(), {{kDoubleClicked, kOpenConsult}}},
  };
}

// MainWindow's close query goes to the exit prompt. Its first activation opens the consult window,
// the same handler the lists' double-click uses.
Row mainWindowRow() {
  return {main::kOwn, "", {50, 50, 603, 564}, window("Zelvo - 宝宝取名软件", kFixedFrame, SizeButton::kMinimise),
          {{kCreated, kMainCreated}, {kCloseQuery, kExitPrompt}, {kFirstActivation, kOpenConsult}}};
}

Row consultWindowRow() {
  // The resize too: the window system may report a maximise or restore as a
  // move first and the new size after it.
  return {consult::kOwn, "", {50, 50, 558, 594}, window("咨询专家", kResizableFrame, SizeButton::kMaximise),
          {{kCreated, kConsultCreated}, {kMoved, kFitBrowser}, {kResized, kFitBrowser}}};
}

// Labels and the page holder take no focus, nor does a window's own record.
bool takesFocus(std::uint32_t type) { return type != kLabelType && type != kTabType && type != kWindowType; }

// Takes the Row by value so its events and kind data can be moved into the record instead of
// copied.
ComponentRecord record(Row row, ComponentId container) {
  ComponentRecord r;
  r.id = row.id;
  r.type = row.kind.type;
  r.name = g(row.name);
  r.left = row.box.left;
  r.top = row.box.top;
  r.width = row.box.width;
  r.height = row.box.height;
  r.container = container;
  // A cursor id is stored as its 4 raw bytes, in native byte order, in pointer. A cursor of 0
  // leaves pointer empty, so the kind's default applies.
  if (row.cursor != 0) {
    r.pointer.resize(sizeof row.cursor);
    std::memcpy(r.pointer.data(), &row.cursor, sizeof row.cursor);
  }
  r.tag = g(row.tag);
  // For example, a label gets flags 1 and a button gets 5.
  r.flags = takesFocus(row.kind.type) ? kVisible | kTabStop : kVisible;
  r.bindings = std::move(row.events);
  r.kindData = std::move(row.kind.data);
  return r;
}

void add(templates::WindowTemplate& w, ComponentRecord r) {
  // Constructs the new element as a ComponentRecord, moving r into it.
  w.records.emplace_back(std::in_place_type<ComponentRecord>, std::move(r));
}

templates::WindowTemplate mainWindow(std::span<const std::byte> startPicture) {
  std::vector<Row> page = mainPage(startPicture);
  // The tab is built from a Row too. Its container is 0, so it sits directly on the window, and
  // its 593 by 562 box fits inside the window's 603 by 564.
  ComponentRecord holder = record({main::kTab, "选择夹1", {4, 6, 593, 562}, pageHolder("宝贝取名")}, 0);
  // Members are listed in the page's order, so they match the records added below.
  for (const Row& r : page) holder.members.push_back(r.id);
  holder.members.push_back(0);  // the page's end

  templates::WindowTemplate w;
  w.id = kMainWindow;
  w.word1 = 0xC4;
  w.word2 = 0x19010004;
  add(w, record(mainWindowRow(), 0));
  add(w, std::move(holder));
  for (Row& r : page) add(w, record(std::move(r), main::kTab));
  return w;
}

templates::WindowTemplate consultWindow() {
  templates::WindowTemplate w;
  w.id = kConsultWindow;
  // word1 is left at its default here, unlike MainWindow's.
  w.word2 = 0x190100B4;
  add(w, record(consultWindowRow(), 0));
  // The browser's container is 0, so it sits directly on the window with no tab. Its box leaves an
  // 8-pixel margin at the left and top of the 558 by 594 window.
  add(w, record({consult::kBrowser, "超文本浏览框1", {8, 8, 536, 536}, htmlViewer()}, 0));
  return w;
}

}  // namespace

// MainWindow is added first, then the consult window. The start picture is used only for the start
// button's kind data.
templates::TemplateData windowTemplates(std::span<const std::byte> startPicture) {
  templates::TemplateData data;
  data.windows.push_back(mainWindow(startPicture));
  data.windows.push_back(consultWindow());
  return data;
}

}  // namespace zelvo::mainwindow
