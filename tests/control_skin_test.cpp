// The control skin on a window with one control of each kind it takes over
// and each owner-drawn kind it must leave alone, compared pixel by pixel in
// offscreen renders.
#include "components/control_skin.h"
#include "components/libraries.h"
#include "components/list_view.h"
#include "components/picture_button.h"
#include "components/standard_controls.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "templates/kind_data.h"
#include "templates/template_format.h"
#include "tests/support/form_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace zelvo;
using namespace zelvo::host;
namespace skin = components::skin;

namespace {

// Fixed ids, used both in the template records and when the tests look the live widgets up again.
constexpr WindowId kWindow = 0x52010001;
constexpr ComponentId kOwn = 0x06010000;
constexpr ComponentId kTab = 0x16010002, kButton = 0x16010011, kCheck = 0x16010012, kRadio = 0x16010013,
                      kCombo = 0x16010014, kEdit = 0x16010015, kArea = 0x16010016, kLabel = 0x16010017,
                      kStart = 0x16010018, kNames = 0x16010019, kDate = 0x1601001A;

// The templates hold text as GBK, so every caption and item goes through this before it is
// written.
std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }

using zelvo::testing::jpegPicture;
using zelvo::testing::raw;

// A component record at r.
templates::ComponentRecord component(ComponentId id, TypeTag type, QRect r, std::vector<std::byte> kindData,
                                     ComponentId container = 0) {
  // Unpacks the rectangle into the shared helper's left, top, width and height.
  return zelvo::testing::component(id, type, r.left(), r.top(), r.width(), r.height(), std::move(kindData), container);
}

// The standard controls sit on a tab with headers (an owner-drawn kind of
// its own); the owner-drawn kinds sit on the window.
templates::TemplateData testWindow() {
  std::vector<templates::ComponentRecord> records;
  templates::WindowData window;
  window.title = g("控件外观");
  // The window's own record, carrying its title; the other records name it by kWindow when loaded.
  records.push_back(component(kOwn, 0x00010001, {40, 40, 640, 420}, raw(templates::writeWindowData(window))));

  templates::TabData tab;
  tab.pageTitles = {g("宝贝取名")};
  auto tabRecord = component(kTab, 0x00010015, {4, 6, 300, 250}, raw(templates::writeTabData(tab)));
  // Lists the six standard controls on the tab's page; their own records also name kTab as their
  // container.
  tabRecord.members = {kButton, kCheck, kRadio, kCombo, kEdit, kArea, 0};
  records.push_back(tabRecord);

  templates::ButtonData button;
  button.caption = g("复制备选名字");
  records.push_back(component(kButton, 0x0001000B, {10, 10, 131, 24}, raw(templates::writeButtonData(button)), kTab));
  templates::CheckBoxData check;
  check.checked = 1;
  check.caption = g("自动挑选评分");
  records.push_back(component(kCheck, 0x0001000C, {10, 40, 120, 20}, raw(templates::writeCheckBoxData(check)), kTab));
  templates::RadioBoxData radio;
  radio.checked = 1;
  radio.caption = g("男");
  records.push_back(component(kRadio, 0x0001000D, {140, 40, 40, 20}, raw(templates::writeRadioBoxData(radio)), kTab));
  templates::ComboBoxData combo;
  combo.type = 2;
  combo.items = {g("一字"), g("二字")};
  combo.currentItem = 1;
  records.push_back(component(kCombo, 0x0001000E, {10, 70, 64, 20}, raw(templates::writeComboBoxData(combo)), kTab));
  templates::EditBoxData edit;
  edit.border = 3;
  edit.alignment = 1;
  edit.content = g("李");
  records.push_back(component(kEdit, 0x00010005, {90, 70, 41, 20}, raw(templates::writeEditBoxData(edit)), kTab));
  templates::EditBoxData area;
  area.border = 3;
  area.multiLine = 1;
  // A CRLF in the content gives the multi-line box two lines of text.
  area.content = g("双击可查看\r\n姓名详情");
  records.push_back(component(kArea, 0x00010005, {10, 100, 160, 60}, raw(templates::writeEditBoxData(area)), kTab));

  templates::LabelData label;
  label.caption = g("高分名字表");
  records.push_back(component(kLabel, 0x0001000A, {320, 10, 88, 14}, raw(templates::writeLabelData(label))));
  templates::SuperBtnData start;
  // No caption and no border, so the picture button's pixels come only from its JPEG.
  start.caption.clear();
  start.drawBorder = 0;
  start.picOut = jpegPicture(QColor(0x46, 0xAA, 0x64));
  records.push_back(component(kStart, components::kPictureButtonType, {419, 30, 164, 53},
                              raw(templates::writeSuperBtnData(start))));
  templates::ListViewData names;
  names.border = 3;
  names.viewType = 1;
  records.push_back(component(kNames, components::kListViewType, {320, 100, 300, 200},
                              raw(templates::writeListViewData(names))));
  templates::CnCalendarData date;
  date.date = 46000.0;  // a fixed day: the box shows no clock-dependent text
  records.push_back(component(kDate, 0x00040001, {320, 320, 216, 20}, raw(templates::writeCnCalendarData(date))));

  // Wraps the records into template data that holds the single window kWindow.
  return zelvo::testing::oneWindow(kWindow, std::move(records));
}

// A render of w over a fixed colour: an opaque widget's unpainted pixels
// would otherwise be whatever the buffer held.
QImage shot(QWidget* w) {
  // Handles pending events first, so shows, geometry changes and style changes are in place before
  // the render.
  QApplication::processEvents();
  const qreal ratio = w->devicePixelRatioF();
  // The image is sized in device pixels, so high-DPI screens are compared at full resolution.
  // setDevicePixelRatio lets render() keep drawing in logical coordinates.
  QImage image((QSizeF(w->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  w->render(&image);
  return image;
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears runtime state left by an earlier test before this one's template is loaded.
    resetForTests();
    // block_ is a member so the template bytes outlive SetUp.
    block_ = templates::writeTemplateData(testWindow());
    zelvo::testing::initialiseWithProgramLibraries(block_);
    ASSERT_TRUE(loadWindow(kWindow));
    // Component 0 stands for the window itself.
    window = liveObject(kWindow, 0)->widget();
    // Kinds Qt has and the program does not: made directly.
    group = new QGroupBox(QStringLiteral("出生时辰"), window);
    group->setGeometry(10, 270, 140, 60);
    spin = new QSpinBox(window);
    spin->setGeometry(160, 270, 60, 22);
    spin->setValue(12);
    group->show();
    spin->show();
    // standardShots opens this combo's drop-down list, so it must really be a QComboBox.
    combo = qobject_cast<QComboBox*>(widget(kCombo));
    ASSERT_NE(combo, nullptr);
    for (const char* name : {"李安邦 [98分]", "李浩然 [100分]"}) {
      const std::string text = g(name);
      // The arguments are the list view's reference, an untagged zero pair and the GBK text tagged
      // as text. Filling in two rows gives the list view content, so its shots are not just an
      // empty frame.
      std::vector<CommandArg> args = {{componentRef(kWindow, kNames), 0}, {0, 0}, {fromPointer(text.c_str()), tag::kText}};
      runtimeCallTable().libraryCommandCall(components::listViewInsertItem, 0, static_cast<std::uint32_t>(args.size()),
                                            args.data());
    }
  }
  void TearDown() override {
    // Turns the skin off before the reset, so no style stays on for the widgets of the next test.
    skin::apply(0);
    resetForTests();
  }

  QWidget* widget(ComponentId id) { return liveObject(kWindow, id)->widget(); }

  // The controls the skin takes over, by name.
  std::map<std::string, QWidget*> standard() {
    // group and spin are the plain Qt widgets made in SetUp. They count as standard, so the skin
    // must redraw them too.
    return {{"button", widget(kButton)}, {"check", widget(kCheck)}, {"radio", widget(kRadio)},
            {"combo", widget(kCombo)},   {"edit", widget(kEdit)},   {"area", widget(kArea)},
            {"group", group},           {"spin", spin}};
  }
  // A render of w with the rectangles of the given descendants painted over.
  static QImage without(QWidget* w, std::initializer_list<QWidget*> parts) {
    // The painter's scale undoes the image's device pixel ratio, so the rectangles below are given
    // in device pixels. Filling them with the magenta background hides any change inside those
    // children.
    QImage image = shot(w);
    QPainter p(&image);
    p.scale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio());
    for (QWidget* part : parts)
      if (part != nullptr)
        p.fillRect(QRect(part->mapTo(w, QPoint(0, 0)) * image.devicePixelRatio(), part->size() * image.devicePixelRatio()),
                   Qt::magenta);
    return image;
  }
  // The owner-drawn ones: the date box without its "..." button (a push
  // button of its own), the tab without the controls on its page.
  std::map<std::string, QImage> ownerDrawn() {
    // The tab is shot without its page's controls, because those are standard and do change. The
    // date box is shot without its button, because the skin owns that button.
    QWidget* date = widget(kDate);
    std::initializer_list<QWidget*> onPage = {widget(kButton), widget(kCheck), widget(kRadio),
                                              widget(kCombo), widget(kEdit), widget(kArea)};
    return {{"start", shot(widget(kStart))},
            {"names", shot(widget(kNames))},
            {"label", shot(widget(kLabel))},
            {"tab", without(widget(kTab), onPage)},
            {"date", without(date, {date->findChild<QPushButton*>()})}};
  }
  std::map<std::string, QImage> standardShots() {
    std::map<std::string, QImage> out;
    // Shots of each standard control.
    for (const auto& [name, w] : standard()) out[name] = shot(w);
    // The drop-down list, open.
    combo->showPopup();
    QWidget* list = combo->view()->window();
    out["drop-down"] = shot(list);
    combo->hidePopup();
    return out;
  }
  std::map<std::string, QImage> all() {
    std::map<std::string, QImage> out = standardShots();
    // No key here is also in standardShots, so merge moves every owner-drawn shot across and none
    // is lost.
    out.merge(ownerDrawn());
    out["window"] = shot(window);
    return out;
  }

  std::vector<std::byte> block_;
  QWidget* window = nullptr;
  QGroupBox* group = nullptr;
  QSpinBox* spin = nullptr;
  QComboBox* combo = nullptr;
};

TEST_F(SkinTest, StyleOneRedrawsEveryStandardKindAndNoOwnerDrawnOne) {
  // Shots taken before any style is applied, as the baseline.
  const auto plain = standardShots();
  const auto owners = ownerDrawn();
  skin::apply(1);
  EXPECT_EQ(skin::current(), 1);
  // Every standard control must look different once skinned, and every owner-drawn one must stay
  // pixel-for-pixel the same.
  for (const auto& [name, image] : standardShots()) EXPECT_FALSE(image == plain.at(name)) << name;
  for (const auto& [name, image] : ownerDrawn()) EXPECT_TRUE(image == owners.at(name)) << name;
  // Not one widget of an owner-drawn kind is taken over, but for the date
  // box's own "..." button, a standard push button.
  for (ComponentId id : {kStart, kNames, kLabel}) {
    EXPECT_FALSE(skin::owns(widget(id))) << std::hex << id;
    // Child widgets are checked too, so a scroll bar or header inside the list view being caught
    // would also fail.
    for (QWidget* part : widget(id)->findChildren<QWidget*>()) EXPECT_FALSE(skin::owns(part)) << std::hex << id;
  }
  EXPECT_FALSE(skin::owns(widget(kTab)));
  EXPECT_FALSE(skin::owns(widget(kDate)));
  // The one owned widget inside an owner-drawn component.
  EXPECT_TRUE(skin::owns(widget(kDate)->findChild<QPushButton*>()));
}

TEST_F(SkinTest, OffAndUnknownStylesRestoreTheOriginalPixels) {
  const auto original = all();
  // 4, -1 and 99 lie outside styles 1 to 3 and must act like 0. Applying style 1 first each round
  // makes every value undo a live skin rather than a plain window.
  for (int off : {0, 4, -1, 99}) {
    skin::apply(1);
    skin::apply(off);
    EXPECT_EQ(skin::current(), 0) << off;
    for (const auto& [name, image] : all()) EXPECT_TRUE(image == original.at(name)) << name << " after style " << off;
  }
}

TEST_F(SkinTest, AControlCreatedWhileOnIsTakenOverAndOffStopsCatching) {
  auto twin = [&] {
    // The twin is a sibling of the original button with the same text, font and size, placed 200
    // pixels lower. Its shot can therefore be compared directly with the original's.
    auto* b = new QPushButton(widget(kButton)->parentWidget());
    b->setText(QStringLiteral("复制备选名字"));
    b->setFont(widget(kButton)->font());
    b->setGeometry(widget(kButton)->geometry().translated(0, 200));
    b->show();
    return b;
  };
  const QImage plain = shot(widget(kButton));
  skin::apply(1);
  const QImage skinned = shot(widget(kButton));
  QPushButton* late = twin();
  EXPECT_TRUE(skin::owns(late));
  // A button made after the skin is on gets the same pixels as one that was already there.
  EXPECT_TRUE(shot(late) == skinned);
  skin::apply(0);
  QPushButton* after = twin();
  EXPECT_FALSE(skin::owns(after));
  EXPECT_TRUE(shot(after) == plain);
  // Turning the skin off also releases the widget it caught late.
  EXPECT_TRUE(shot(late) == plain);
}

TEST_F(SkinTest, TheThreeLooksDifferAndDisabledControlsReadAsDisabled) {
  std::map<int, std::map<std::string, QImage>> looks;
  for (int style : {1, 2, 3}) {
    skin::apply(style);
    looks[style] = standardShots();
    for (const auto& [name, w] : standard()) {
      // Disabling must change each control's render in every style.
      w->setEnabled(false);
      EXPECT_FALSE(shot(w) == looks[style][name]) << name << " in style " << style;
      w->setEnabled(true);
    }
  }
  // Each pair of the three styles must differ for every standard control.
  for (const auto& [name, image] : looks[1]) {
    EXPECT_FALSE(image == looks[2][name]) << name;
    EXPECT_FALSE(image == looks[3][name]) << name;
    EXPECT_FALSE(looks[2][name] == looks[3][name]) << name;
  }
  // Going from style 3 to style 1 must reproduce the pixels first taken under style 1.
  skin::apply(1);  // switching from another look starts afresh
  for (const auto& [name, image] : standardShots()) EXPECT_TRUE(image == looks[1][name]) << name;
}

TEST_F(SkinTest, TheCommandTakesTheStyleNumber) {
  // One int argument sets the style number; calling with no arguments turns the skin off.
  CommandArg two{2, tag::kInt};
  runtimeCallTable().libraryCommandCall(components::skinControls, 0, 1, &two);
  EXPECT_EQ(skin::current(), 2);
  EXPECT_TRUE(skin::owns(widget(kEdit)));
  // The list view is owner-drawn, so the command leaves it alone just as apply does.
  EXPECT_FALSE(skin::owns(widget(kNames)));
  runtimeCallTable().libraryCommandCall(components::skinControls, 0, 0, nullptr);
  EXPECT_EQ(skin::current(), 0);
  EXPECT_FALSE(skin::owns(widget(kEdit)));
}

}  // namespace
