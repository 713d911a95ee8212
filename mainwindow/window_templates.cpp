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
using namespace templates;  // the kinds' type tags

constexpr std::uint32_t kVisible = 1, kTabStop = 4;
constexpr std::uint32_t kHandCursor = 32649;

std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }

template <class Bytes>
std::vector<std::byte> raw(const Bytes& b) {
  return {b.begin(), b.end()};
}

ComponentRecord component(ComponentId id, std::uint32_t type, const char* name, int l, int t, int w, int h,
                          std::vector<std::byte> kindData, std::uint32_t flags = kVisible | kTabStop) {
  ComponentRecord r;
  r.id = id;
  r.type = type;
  r.name = g(name);
  r.left = l;
  r.top = t;
  r.width = w;
  r.height = h;
  r.flags = flags;
  r.kindData = std::move(kindData);
  return r;
}

void bind(ComponentRecord& r, std::int32_t event, HandlerOffset handler) { r.bindings.push_back({event, handler}); }

templates::LogFont songFont(std::int32_t height) {
  templates::LogFont f;
  f.height = height;
  f.weight = 400;
  f.charset = 134;  // GB2312
  f.face = g("宋体");
  return f;
}

ComponentRecord label(ComponentId id, const char* name, int l, int t, int w, int h, const char* caption) {
  templates::LabelData d;
  d.caption = g(caption);
  return component(id, kLabelType, name, l, t, w, h, raw(templates::writeLabelData(d)), kVisible);
}

ComponentRecord dropDownList(ComponentId id, const char* name, int l, int t, int w, int h,
                             std::vector<std::string> items, std::int32_t current) {
  templates::ComboBoxData d;
  d.type = 2;
  d.items = std::move(items);
  d.currentItem = current;
  return component(id, kComboBoxType, name, l, t, w, h, raw(templates::writeComboBoxData(d)));
}

ComponentRecord editBox(ComponentId id, const char* name, int l, int t, int w, int h, const char* content,
                        std::uint32_t inputMode = 0) {
  templates::EditBoxData d;
  d.border = 3;
  d.alignment = 1;
  d.content = g(content);
  d.inputMode = inputMode;
  return component(id, kEditBoxType, name, l, t, w, h, raw(templates::writeEditBoxData(d)));
}

ComponentRecord checkBox(ComponentId id, const char* name, int l, int t, int w, int h, bool checked) {
  templates::CheckBoxData d;
  d.checked = checked ? 1 : 0;
  return component(id, kCheckBoxType, name, l, t, w, h, raw(templates::writeCheckBoxData(d)));
}

ComponentRecord radioBox(ComponentId id, const char* name, int l, int t, int w, int h, const char* caption,
                         bool checked) {
  templates::RadioBoxData d;
  d.caption = g(caption);
  d.checked = checked ? 1 : 0;
  return component(id, kRadioBoxType, name, l, t, w, h, raw(templates::writeRadioBoxData(d)));
}

templates::WindowTemplate mainWindow(std::span<const std::byte> startPicture) {
  using namespace main;
  std::vector<ComponentRecord> page;

  page.push_back(label(kHighScoreLabel, "标签13", 452, 90, 88, 12, "高分名字表"));

  templates::SuperBtnData start;
  start.caption.clear();
  start.drawBorder = 0;
  start.drawFocus = 0;
  start.defaultColor = 1;
  // Normal, hot and focused text and background, as the kind's defaults list them.
  start.fgColorOut = 0xFFFFFF;
  start.bkColorOut = 0xFFFFFF;
  start.fgColorIn = 0;
  start.bkColorIn = 0xFFFFFF;
  start.fgColorFocus = 0;
  start.bkColorFocus = 0xFFFFFF;
  start.picOut.assign(startPicture.begin(), startPicture.end());
  ComponentRecord startRecord = component(kStart, kPictureButtonType, "超级按钮_开始取名", 419, 21, 164, 53,
                                          raw(templates::writeSuperBtnData(start)));
  startRecord.tag = g("开始取名");
  startRecord.pointer.resize(4);
  std::memcpy(startRecord.pointer.data(), &kHandCursor, 4);
  bind(startRecord, 0, kStartStop);
  page.push_back(std::move(startRecord));

  templates::ListBoxData highScores;
  highScores.border = 3;
  highScores.textColour = 0x808080;
  highScores.backgroundColour = 0xFFFFFF;
  highScores.extraItemHeight = 1;
  highScores.currentItem = -1;
  ComponentRecord highScoreRecord = component(kHighScores, kListBoxType, "列表框_取名_高分名字", 451, 106, 131,
                                              360, raw(templates::writeListBoxData(highScores)));
  bind(highScoreRecord, 1, kOpenConsult);
  page.push_back(std::move(highScoreRecord));

  templates::ButtonData copy;
  copy.caption = g("复制备选名字");
  ComponentRecord copyRecord =
      component(kCopy, kButtonType, "按钮_取名_复制备选名字", 451, 473, 131, 24, raw(templates::writeButtonData(copy)));
  bind(copyRecord, 0, kCopyHighScores);
  page.push_back(std::move(copyRecord));

  page.push_back(label(kSexLabel, "标签6", 244, 43, 61, 18, "宝宝性别："));
  page.push_back(radioBox(kBoy, "单选框_取名_男", 312, 43, 35, 18, "男", true));
  page.push_back(radioBox(kGirl, "单选框_取名_女", 346, 43, 35, 18, "女", false));
  page.push_back(label(kLengthLabel, "标签12", 104, 43, 57, 18, "名字字数："));
  page.push_back(dropDownList(kLength, "组合框__取名_字数", 168, 43, 64, 18, {g("一字"), g("二字")}, 1));

  ComponentRecord fixOption = checkBox(kFixOption, "选择框_取名_指定汉字", 11, 71, 16, 19, false);
  bind(fixOption, 0, kFixedOption);
  page.push_back(std::move(fixOption));
  page.push_back(label(kFixLabel1, "标签2", 29, 71, 16, 19, "第"));
  page.push_back(dropDownList(kFixPosition, "组合框_取名_指定汉字位置", 49, 71, 58, 19, {g("一字"), g("二字")}, 0));
  page.push_back(label(kFixLabel2, "标签4", 112, 71, 35, 19, "固定为"));
  ComponentRecord fixedText = editBox(kFixedText, "编辑框_取名_指定汉字", 151, 71, 29, 19, "");
  bind(fixedText, 0, kNoAction);
  page.push_back(std::move(fixedText));

  page.push_back(label(kAutoLabel1, "标签5", 205, 71, 72, 19, "自动挑选评分"));
  ComponentRecord autoPick = checkBox(kAutoPick, "选择框_取名_自动挑选高分", 189, 71, 16, 19, true);
  bind(autoPick, 0, kAutoPickOption);
  page.push_back(std::move(autoPick));
  page.push_back(editBox(kThreshold, "编辑框_取名_分数值", 280, 71, 24, 19, "98", 3));  // digits and "-"
  page.push_back(label(kAutoLabel2, "标签7", 308, 71, 82, 19, "分以上的名字"));

  page.push_back(label(kSurnameLabel, "标签11", 12, 43, 24, 18, "姓："));
  page.push_back(editBox(kSurname, "编辑框_取名_姓氏", 43, 43, 41, 18, "李"));

  page.push_back(label(kBirthLabel, "标签10", 13, 8, 56, 24, "出生日期："));
  page.push_back(component(kBirthDate, kLunarDateBoxType, "农历日期框", 72, 11, 216, 20, {}));
  std::vector<std::string> hours;
  for (int h = 1; h <= 24; ++h) hours.push_back(std::to_string(h));
  page.push_back(dropDownList(kHour, "组合框_时", 295, 11, 48, 24, std::move(hours), 0));
  page.push_back(label(kHourLabel, "标签1", 347, 10, 13, 24, "时"));

  templates::LabelData hint;
  hint.caption = g("双击可查看姓名详情！");
  hint.textColour = 0x808080;
  hint.font = songFont(-12);
  page.push_back(component(kHint, kLabelType, "标签_取名_名字数1", 320, 473, 121, 24,
                           raw(templates::writeLabelData(hint)), kVisible));
  page.push_back(label(kCount, "标签_取名_名字数", 7, 473, 306, 24, ""));

  templates::ListViewData names;
  names.border = 3;
  names.textColour = 0x505050;
  names.textBackgroundColour = 0xFFFFFF;
  names.backgroundColour = 0xFFFFFF;
  names.viewType = 1;
  names.autoArrange = 1;
  names.wrapLabels = 0;
  names.singleSelection = 1;
  names.underlineCold = 0;
  names.font = songFont(-16);
  ComponentRecord namesRecord = component(kNames, kListViewType, "超级列表框_取名_名字列表", 7, 106, 434, 360,
                                          raw(templates::writeListViewData(names)));
  bind(namesRecord, 1, kOpenConsult);
  page.push_back(std::move(namesRecord));

  templates::WindowData window;
  window.border = 2;
  window.maximiseButton = 0;
  window.minimiseButton = 1;
  window.systemMenu = 1;
  window.displayState = 1;  // centred
  window.title = g("Zelvo - 宝宝取名软件");
  ComponentRecord own = component(main::kOwn, kWindowType, "", 50, 50, 603, 564,
                                  raw(templates::writeWindowData(window)), kVisible);
  bind(own, 0, kMainCreated);
  bind(own, 1, kExitPrompt);
  bind(own, 8, kOpenConsult);

  templates::TabData tab;
  tab.containerMode = 1;
  tab.pageTitles = {g("宝贝取名")};
  ComponentRecord tabRecord =
      component(kTab, kTabType, "选择夹1", 4, 6, 593, 562, raw(templates::writeTabData(tab)), kVisible);
  for (const ComponentRecord& r : page) tabRecord.members.push_back(r.id);
  tabRecord.members.push_back(0);

  templates::WindowTemplate w;
  w.id = kMainWindow;
  w.word1 = 0xC4;
  w.word2 = 0x19010004;
  w.records.emplace_back(std::in_place_type<ComponentRecord>, std::move(own));
  w.records.emplace_back(std::in_place_type<ComponentRecord>, std::move(tabRecord));
  for (ComponentRecord& r : page) {
    r.container = kTab;
    w.records.emplace_back(std::in_place_type<ComponentRecord>, std::move(r));
  }
  return w;
}

templates::WindowTemplate consultWindow() {
  templates::WindowData window;
  window.border = 1;
  window.maximiseButton = 1;
  window.minimiseButton = 0;
  window.systemMenu = 1;
  window.displayState = 1;
  window.title = g("咨询专家");
  ComponentRecord own = component(consult::kOwn, kWindowType, "", 50, 50, 558, 594,
                                  raw(templates::writeWindowData(window)), kVisible);
  bind(own, 0, kConsultCreated);
  bind(own, 3, kFitBrowser);
  // Also on a resize: the window system may report a maximise or restore as
  // a move first and the new size after it.
  bind(own, 4, kFitBrowser);

  templates::WindowTemplate w;
  w.id = kConsultWindow;
  w.word2 = 0x190100B4;
  w.records.emplace_back(std::in_place_type<ComponentRecord>, std::move(own));
  w.records.emplace_back(std::in_place_type<ComponentRecord>,
                         component(consult::kBrowser, kHtmlViewerType, "超文本浏览框1", 8, 8, 536, 536, {}));
  return w;
}

}  // namespace

templates::TemplateData windowTemplates(std::span<const std::byte> startPicture) {
  templates::TemplateData data;
  data.windows.push_back(mainWindow(startPicture));
  data.windows.push_back(consultWindow());
  return data;
}

}  // namespace zelvo::mainwindow
