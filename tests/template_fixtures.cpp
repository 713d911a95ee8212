/*
 * Builds the fixture templates in code for the round-trip, malformed-input and tool tests. Each
 * text is converted from UTF-8 to GBK before it is stored, because the records hold GBK bytes and
 * the dump tool is expected to give UTF-8 back. twoWindows assembles two WindowTemplates from
 * component and menu item records, and all derives single-window and empty variants from it. The
 * chosen values (a negative top, unbound events, empty kind data, a tag that needs escaping,
 * non-default reserved fields) are the ones the tests check after a write and read.
 */
#include "template_fixtures.h"

#include "platform/codec.h"

namespace zelvo::templates::fixtures {

namespace {

// Takes unsigned values so literal lists need no casts; the std::byte cast keeps only each value's
// low byte, so 0x1FF would become 0xFF.
std::vector<std::byte> bytes(std::initializer_list<unsigned> values) {
  std::vector<std::byte> out;
  for (unsigned v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

std::string gbk(const char* utf8) { return platform::utf8ToGbk(utf8); }

// Shared shape of a window's own record: type 0x00010001, position 120,90 and flags 1; only the id
// and the size differ between the two windows.
ComponentRecord windowRecord(ComponentId id, std::int32_t width, std::int32_t height) {
  ComponentRecord r;
  r.id = id;
  r.type = 0x00010001;
  r.left = 120;
  r.top = 90;
  r.width = width;
  r.height = height;
  r.flags = 0x1;
  return r;
}

}  // namespace

TemplateData twoWindows() {
  WindowTemplate main;
  main.id = 0x52010001;
  main.word1 = 0xC4;
  main.word2 = 0x19010004;

  ComponentRecord window = windowRecord(0x06010000, 640, 480);
  // Each binding pairs an event number with a handler; event 4 bound to kNoHandler checks that an
  // unbound event still round-trips as an entry.
  window.bindings = {{0, 0x00001200}, {3, 0x00001340}, {4, kNoHandler}};
  window.kindData = bytes({0x01, 0x00, 0x00, 0x00, 0xC0, 0xEE});

  ComponentRecord tab;
  tab.id = 0x16010001;
  tab.type = 0x0001000C;
  tab.name = gbk("选择夹_设置");
  tab.left = 8;
  tab.top = 8;
  tab.width = 600;
  tab.height = 300;
  // The trailing 0 word is stored as an ordinary member, so the list has three entries on the wire
  // and after reading.
  tab.members = {0x16010002, 0x16010003, 0};
  tab.flags = 0x5;
  tab.kindData = bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});

  ComponentRecord edit;
  edit.id = 0x16010002;
  edit.type = 0x00010003;
  edit.name = gbk("编辑框_取名_姓氏");
  edit.remark = gbk("姓");
  edit.left = 12;
  edit.top = -4;
  edit.width = 100;
  edit.height = 24;
  edit.container = tab.id;
  edit.pointer = bytes({0x89, 0x7F, 0x00, 0x00});  // 32649, the hand
  edit.tag = gbk("李");
  edit.flags = 0x5;
  edit.focusOrder = 2;
  edit.bindings = {{-2, kNoHandler}, {1, 0x00002010}};
  edit.kindData = bytes({0x07, 0x00, 0x00, 0x00, 0xFF});

  ComponentRecord date;
  date.id = 0x16010003;
  date.type = 0x00030001;
  date.name = gbk("农历日期框_生日");
  date.left = 12;
  date.top = 40;
  date.width = 160;
  date.height = 24;
  date.container = tab.id;
  date.flags = 0x1;
  date.focusOrder = 1;

  ComponentRecord label;
  label.id = 0x16010004;
  label.type = 0x00010002;
  label.name = gbk("标签_数量");
  label.left = 8;
  label.top = 320;
  label.width = 200;
  label.height = 20;
  label.tag = "x\"y\\z\n";
  label.flags = 0x1;
  // The reserved fields and liveObjectSlot get non-default values so that a round trip proves they
  // are written and read, not just defaulted.
  label.reserved1 = {1, 2, 3, 4, 5};
  label.liveObjectSlot = 0x1234;
  label.reserved4 = {9, 8, 7, 6, 5};
  label.kindData = bytes({0x00});

  MenuItemRecord menu;
  menu.id = 0x26010005;
  menu.type = 0x00010001;
  menu.name = gbk("菜单_文件");
  menu.words = {0, 0, 0x1};
  menu.caption = gbk("文件");
  menu.handler = 0x00003000;

  main.records = {window, tab, edit, date, label, menu};

  WindowTemplate consult;
  consult.id = 0x520100A0;
  consult.word1 = 0x8BADF00D;  // whatever the authoring tool left there
  consult.word2 = 0x190100B4;
  consult.text1 = gbk("咨询");
  ComponentRecord cwindow = windowRecord(0x0601009F, 800, 600);
  cwindow.bindings = {{0, 0x00004000}};
  ComponentRecord button;
  button.id = 0x160100A1;
  button.type = 0x00010004;
  button.name = gbk("按钮_关闭");
  button.width = 80;
  button.height = 24;
  button.flags = 0x7;
  button.bindings = {{0, 0x00004100}};
  consult.records = {cwindow, button};

  return TemplateData{{main, consult}};
}

// Gives the whole fixture, each window alone in its own TemplateData, and a TemplateData with no
// windows, all of which must survive a write and read.
std::vector<TemplateData> all() {
  TemplateData two = twoWindows();
  TemplateData first{{two.windows[0]}};
  TemplateData second{{two.windows[1]}};
  return {two, first, second, TemplateData{}};
}

}  // namespace zelvo::templates::fixtures
