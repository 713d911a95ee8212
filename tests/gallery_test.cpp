// One window with a component of every kind, built from a template through the
// program's own libraries, rendered offscreen to gallery.png.
#include "components/html_viewer.h"
#include "components/libraries.h"
#include "components/list_view.h"
#include "components/picture_button.h"
#include "components/standard_controls.h"
#include "host/blocks.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "templates/kind_data.h"
#include "templates/template_format.h"
#include "tests/support/form_fixtures.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zelvo;
using namespace zelvo::host;

namespace {

constexpr WindowId kGallery = 0x52010001;
constexpr ComponentId kOwn = 0x06010000;
constexpr ComponentId kTab = 0x16010002;
constexpr ComponentId kLabel = 0x16010010, kButton = 0x16010011, kCheck = 0x16010012, kBoy = 0x16010013,
                      kGirl = 0x16010014, kCombo = 0x16010015, kList = 0x16010016, kEdit = 0x16010017,
                      kStart = 0x16010018, kNames = 0x16010019, kWeb = 0x1601001A, kOnPage = 0x1601001B;

// Template texts are GBK: captions go in through this, and the edit's content is converted back
// with gbkToUtf8 before comparing.
std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }

using zelvo::testing::component;
using zelvo::testing::jpegPicture;
using zelvo::testing::raw;

// The first record carries the window's own data and the tab follows. Then comes each control,
// with its container set to the tab, and last the web view, with no data.
templates::TemplateData gallery() {
  std::vector<templates::ComponentRecord> records;
  templates::WindowData window;
  window.border = 2;
  window.maximiseButton = 0;
  window.title = g("组件一览");
  records.push_back(component(kOwn, 0x00010001, 40, 40, 640, 520, raw(templates::writeWindowData(window))));

  templates::TabData tab;
  tab.containerMode = 1;
  tab.pageTitles = {g("宝贝取名")};
  auto tabRecord = component(kTab, 0x00010015, 4, 6, 630, 480, raw(templates::writeTabData(tab)));
  // The tab lists its children by id; kWeb is left out because it sits on the window.
  tabRecord.members = {kLabel, kButton, kCheck, kBoy, kGirl, kCombo, kList, kEdit, kStart, kNames, kOnPage, 0};
  tabRecord.flags = 1;
  records.push_back(tabRecord);

  // Sets the container before appending, so controls added through this lambda land on the tab;
  // records pushed directly keep the container component() gave them.
  auto onTab = [&](templates::ComponentRecord r) {
    r.container = kTab;
    records.push_back(std::move(r));
  };
  templates::LabelData label;
  label.caption = g("出生日期：");
  onTab(component(kLabel, 0x0001000A, 10, 10, 70, 20, raw(templates::writeLabelData(label))));
  templates::ButtonData button;
  button.caption = g("复制备选名字");
  onTab(component(kButton, 0x0001000B, 450, 440, 131, 24, raw(templates::writeButtonData(button))));
  templates::CheckBoxData check;
  check.checked = 1;
  check.caption = g("自动挑选评分");
  onTab(component(kCheck, 0x0001000C, 10, 40, 120, 20, raw(templates::writeCheckBoxData(check))));
  templates::RadioBoxData boy;
  boy.checked = 1;
  boy.caption = g("男");
  onTab(component(kBoy, 0x0001000D, 140, 40, 40, 20, raw(templates::writeRadioBoxData(boy))));
  // girl keeps RadioBoxData's default checked value, which the test later expects to read as 0.
  templates::RadioBoxData girl;
  girl.caption = g("女");
  onTab(component(kGirl, 0x0001000D, 180, 40, 40, 20, raw(templates::writeRadioBoxData(girl))));
  templates::ComboBoxData combo;
  combo.type = 2;
  combo.items = {g("一字"), g("二字")};
  // Index 1 is the second item, "二字"; the test expects kCurrentItem to read back as 1.
  combo.currentItem = 1;
  onTab(component(kCombo, 0x0001000E, 230, 40, 64, 20, raw(templates::writeComboBoxData(combo))));
  templates::ListBoxData list;
  list.border = 3;
  list.textColour = 0x808080;
  list.items = {g("李安邦 [98分]"), g("李浩然 [99分]")};
  onTab(component(kList, 0x0001000F, 450, 100, 131, 330, raw(templates::writeListBoxData(list))));
  templates::EditBoxData edit;
  edit.border = 3;
  edit.alignment = 1;
  edit.content = g("李");
  onTab(component(kEdit, 0x00010005, 90, 10, 41, 20, raw(templates::writeEditBoxData(edit))));
  templates::SuperBtnData start;
  // With no caption and no border, the face shows only the picture, which the centre-pixel check
  // below relies on.
  start.caption.clear();
  start.drawBorder = 0;
  start.picOut = jpegPicture(QColor(0xE0, 0x60, 0x20));
  onTab(component(kStart, components::kPictureButtonType, 419, 21, 164, 53, raw(templates::writeSuperBtnData(start))));
  templates::ListViewData names;
  names.border = 3;
  names.textColour = 0x505050;
  names.viewType = 1;
  names.wrapLabels = 0;
  templates::LogFont song;
  song.height = -16;
  song.weight = 400;
  song.charset = 134;
  song.face = g("宋体");
  names.font = song;
  onTab(component(kNames, components::kListViewType, 7, 100, 434, 330, raw(templates::writeListViewData(names))));
  templates::LabelData hint;
  hint.caption = g("双击可查看姓名详情！");
  hint.textColour = 0x808080;
  onTab(component(kOnPage, 0x0001000A, 300, 440, 140, 24, raw(templates::writeLabelData(hint))));

  // The web view sits on the window itself.
  records.push_back(component(kWeb, components::kHtmlViewerType, 10, 70, 200, 24, {}));

  return zelvo::testing::oneWindow(kGallery, std::move(records));
}

// Kept at file scope, so the written block stays alive after the call that loads it, until the
// next assignment.
std::vector<std::byte> g_block;

// Prepends the component reference as the first argument and passes the total count. Inserting a
// list item adds six arguments, so seven are passed.
CommandResult call(CommandFunction command, ComponentId id, std::vector<CommandArg> more = {}) {
  std::vector<CommandArg> args = {{componentRef(kGallery, id), 0}};
  args.insert(args.end(), more.begin(), more.end());
  return runtimeCallTable().libraryCommandCall(command, 0, static_cast<std::uint32_t>(args.size()), args.data());
}

}  // namespace

TEST(Gallery, EveryKindFromOneTemplate) {
  // Resetting at both the start and the end keeps host state from other tests from leaking in or
  // out.
  resetForTests();
  g_block = templates::writeTemplateData(gallery());
  zelvo::testing::initialiseWithProgramLibraries(g_block);
  ASSERT_TRUE(loadWindow(kGallery));

  // Each component must be live and visible; std::hex prints a failing id in the same form as the
  // constants.
  for (ComponentId id : {kTab, kLabel, kButton, kCheck, kBoy, kGirl, kCombo, kList, kEdit, kStart, kNames, kWeb, kOnPage}) {
    ComponentObject* o = liveObject(kGallery, id);
    ASSERT_NE(o, nullptr) << std::hex << id;
    EXPECT_TRUE(o->widget()->isVisible()) << std::hex << id;
  }

  // Designed states, read through the host.
  EXPECT_EQ(getProperty(kGallery, kCheck, components::checkBox::kChecked), 1u);
  EXPECT_EQ(getProperty(kGallery, kGirl, components::checkBox::kChecked), 0u);
  EXPECT_EQ(getProperty(kGallery, kCombo, components::comboBox::kCurrentItem), 1u);
  // The property yields a pointer to a host-allocated string, which is released through the call
  // table's free once converted.
  char* surname = toPointer<char>(getProperty(kGallery, kEdit, components::editBox::kContent));
  EXPECT_EQ(platform::gbkToUtf8(textOf(surname)), "李");
  runtimeCallTable().free(surname);

  // The name list filled through its commands.
  const char* const candidates[] = {"李安邦 [98分]", "李安福 [85分]", "李浩然 [100分]", "李子轩 [91分]",
                                    "李梦琪 [88分]", "李思远 [93分]"};
  std::vector<std::string> texts;
  for (const char* c : candidates) texts.push_back(g(c));
  // The text is the second extra argument and an int the sixth; k running from 0 to 5 gives 90 to
  // 95.
  for (std::size_t k = 0; k < texts.size(); ++k)
    call(components::listViewInsertItem, kNames,
         {{0, 0}, {fromPointer(texts[k].c_str()), tag::kText}, {0, 0}, {0, 0}, {0, 0}, {90 + k, tag::kInt}});
  EXPECT_EQ(call(components::listViewItemCount, kNames).value, texts.size());

  // Processing events first lets pending layout and painting run before grab renders the window.
  QWidget* window = liveObject(kGallery, 0)->widget();
  QApplication::processEvents();
  const QImage shot = window->grab().toImage();
  shot.save(QStringLiteral("gallery.png"));

  // The start picture sits centred on the button face.
  QWidget* startButton = liveObject(kGallery, kStart)->widget();
  // mapTo turns the button's centre into window coordinates, which index the grabbed image
  // directly.
  const QPoint centre = startButton->mapTo(window, startButton->rect().center());
  const QColor inside = shot.pixelColor(centre);
  // A tolerance of 6 per channel allows for JPEG's lossy colours.
  EXPECT_NEAR(inside.red(), 0xE0, 6);
  EXPECT_NEAR(inside.green(), 0x60, 6);
  EXPECT_NEAR(inside.blue(), 0x20, 6);
  // The top-left corner must differ from the centre colour, so the picture does not cover the
  // whole face.
  const QColor corner = shot.pixelColor(startButton->mapTo(window, QPoint(0, 0)));
  EXPECT_NE(corner, inside);
  resetForTests();
}
