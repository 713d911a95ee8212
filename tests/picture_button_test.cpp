// The picture button kind, created by the host from a template and driven
// offscreen: its painting in every state (checked pixel by pixel), clicks,
// toggle mode, its properties and its saved state.
//
// With ZELVO_RENDER_DIR set, every rendered state is also written there as PNG.
#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/picture_button.h"
#include "host/blocks.h"
#include "host/host_service.h"
#include "host/memory.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "templates/kind_data.h"
#include "tests/support/fake_kinds.h"
#include "tests/support/host_fixture.h"
#include "tests/support/renders.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace zelvo;
using namespace zelvo::host;
namespace pb = zelvo::components::pictureButton;
using templates::SuperBtnData;

namespace {

constexpr WindowId kMain = 0x52010001;
constexpr ComponentId kMainOwn = 0x06010000;
constexpr ComponentId kButton = 0x16010697;
constexpr QSize kButtonSize(164, 53);

const QColor kFace(100, 120, 140);
const QColor kHot(132, 152, 172);  // the face lightened by 32
const QColor kHighlight(250, 250, 250), kLight(200, 200, 200), kShadow(90, 90, 90), kDarkShadow(20, 20, 20);
const QColor kPictureColour(150, 30, 30);

QPalette testPalette(const QColor& face) {
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Light, kHighlight);
  p.setColor(QPalette::Midlight, kLight);
  p.setColor(QPalette::Dark, kShadow);
  p.setColor(QPalette::Shadow, kDarkShadow);
  return p;
}

// ---------------------------------------------------------------------------
// Fixtures made at test time

QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(image));
  return bytes;
}

QByteArray bmpOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return bytes;
}

QByteArray solidJpeg(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return jpegOf(image);
}

templates::Bytes bytesOf(const QByteArray& a) {
  const auto* p = reinterpret_cast<const std::byte*>(a.constData());
  return {p, p + a.size()};
}

// The start button as the main window has it: flat, no hot edge, no focus
// rectangle, system colours, no caption, a 162 x 52 picture.
SuperBtnData applicationButton() {
  SuperBtnData d;
  d.drawBorder = 0;
  d.caption.clear();
  d.picOut = bytesOf(solidJpeg({162, 52}, kPictureColour));
  return d;
}

// ---------------------------------------------------------------------------
// The host with a window holding one picture button

struct Click {
  std::uint64_t checked;
};
std::vector<Click>& clicks() {
  static std::vector<Click> c;
  return c;
}
std::vector<std::int32_t>& focusEvents() {
  static std::vector<std::int32_t> f;
  return f;
}

HandlerResult onClick(std::span<const std::uint64_t>) {
  clicks().push_back({getProperty(kMain, kButton, pb::kChecked)});
  return {};
}
HandlerResult onFocusIn(std::span<const std::uint64_t>) {
  focusEvents().push_back(pb::kFocusIn);
  return {};
}
HandlerResult onFocusOut(std::span<const std::uint64_t>) {
  focusEvents().push_back(pb::kFocusOut);
  return {};
}
constexpr HandlerEntry kHandlers[] = {{0x10, onClick}, {0x20, onFocusIn}, {0x30, onFocusOut}};

const SupportLibrary* const kNoKinds = zelvo::testing::noKindsLibrary();
const SupportLibrary* const kLibraries[] = {
    zelvo::testing::fakeLibrary(), kNoKinds, kNoKinds, kNoKinds, kNoKinds, &components::pictureButtonLibrary(),
};

bool startWith(const templates::Bytes& kindData, QSize size = kButtonSize) {
  resetForTests();  // before the logs are cleared: closing windows raises events
  clicks().clear();
  focusEvents().clear();
  auto button = zelvo::testing::record(kButton, components::kPictureButtonType, 10, 10, size.width(), size.height(),
                                       1 | 4);
  button.kindData = kindData;
  button.bindings = {{pb::kClicked, 0x10}, {pb::kFocusIn, 0x20}, {pb::kFocusOut, 0x30}};
  templates::TemplateData data;
  data.windows = {zelvo::testing::windowTemplate(kMain, kMainOwn, {button})};
  zelvo::testing::startHost(data, kLibraries, kHandlers);
  return loadWindow(kMain);
}

class PictureButton : public ::testing::Test {
 protected:
  void SetUp() override {
    QCursor::setPos(0, 0);  // away from where the windows appear
    saved_ = QApplication::palette();
    QApplication::setPalette(testPalette(kFace));
  }
  void TearDown() override {
    QCursor::setPos(0, 0);
    resetForTests();
    QApplication::setPalette(saved_);
  }

  QWidget* start(const SuperBtnData& d, QSize size = kButtonSize) {
    if (!startWith(templates::writeSuperBtnData(d), size)) return nullptr;
    ComponentObject* o = liveObject(kMain, kButton);
    return o != nullptr ? o->widget() : nullptr;
  }

  static QWidget* face() { return liveObject(kMain, kButton)->widget(); }

  // The button as it paints now; kept as PNG under ZELVO_RENDER_DIR.
  static QImage render(const char* name) {
    QImage image = face()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    zelvo::testing::keepRender(image, QString::fromUtf8(name));
    return image;
  }

  static void activate() {
    QWidget* window = face()->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Pointer movement over the button, as the window system delivers it.
  static void makeHot() {
    activate();
    QTest::mouseMove(face(), QPoint(80, 26));
  }
  static void leave() { QTest::mouseMove(face(), QPoint(-5, -5)); }

  QPalette saved_;
};

// Colours after JPEG and our own drawing: a little slack for the picture only.
void expectColour(const QImage& image, QPoint at, const QColor& expected, int tolerance = 0) {
  const QRgb p = image.pixel(at);
  EXPECT_NEAR(qRed(p), expected.red(), tolerance) << "at " << at.x() << "," << at.y();
  EXPECT_NEAR(qGreen(p), expected.green(), tolerance) << "at " << at.x() << "," << at.y();
  EXPECT_NEAR(qBlue(p), expected.blue(), tolerance) << "at " << at.x() << "," << at.y();
}
void expectPicture(const QImage& image, QPoint at) { expectColour(image, at, kPictureColour, 6); }

// ---------------------------------------------------------------------------

TEST_F(PictureButton, ApplicationButtonCentresItsPictureOnTheFace) {
  ASSERT_NE(start(applicationButton()), nullptr);
  const QImage normal = render("normal");
  ASSERT_EQ(normal.size(), kButtonSize);
  // 164 x 53 around 162 x 52: one column of face either side, one row below.
  expectColour(normal, {0, 26}, kFace);
  expectPicture(normal, {1, 26});
  expectPicture(normal, {162, 26});
  expectColour(normal, {163, 26}, kFace);
  expectPicture(normal, {80, 0});
  expectPicture(normal, {80, 51});
  expectColour(normal, {80, 52}, kFace);
}

TEST_F(PictureButton, HotBackgroundIsTheFaceLightenedBy32) {
  ASSERT_NE(start(applicationButton()), nullptr);
  {  // only while its window is active
    QWidget other;
    other.setGeometry(400, 400, 50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseMove(face(), QPoint(80, 26));
    expectColour(render("hot-inactive-window"), {0, 26}, kFace);
    QTest::mouseMove(face(), QPoint(-5, -5));
  }
  makeHot();
  const QImage hot = render("hot");
  expectColour(hot, {0, 26}, kHot);
  expectColour(hot, {80, 52}, kHot);
  expectPicture(hot, {1, 26});  // no hot picture: the normal one stands in
  leave();
  expectColour(render("left"), {0, 26}, kFace);

  // Near white, every channel rises by the same smaller amount.
  QApplication::setPalette(testPalette(QColor(240, 200, 100)));
  ASSERT_NE(start(applicationButton()), nullptr);
  makeHot();
  expectColour(render("hot-light-face"), {0, 26}, QColor(255, 215, 115));
}

TEST_F(PictureButton, PressedMovesThePictureByTheOffset) {
  ASSERT_NE(start(applicationButton()), nullptr);
  QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(80, 26));
  const QImage pressed = render("pressed");
  // Moved one pixel right and down, on the hot background.
  expectColour(pressed, {0, 26}, kHot);
  expectColour(pressed, {1, 26}, kHot);
  expectPicture(pressed, {2, 26});
  expectPicture(pressed, {163, 26});
  expectColour(pressed, {80, 0}, kHot);
  expectPicture(pressed, {80, 1});
  expectPicture(pressed, {80, 52});
  QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(80, 26));
  const QImage released = render("released");
  expectColour(released, {0, 26}, kFace);
  expectPicture(released, {1, 26});

  SuperBtnData down = applicationButton();
  down.pressStyle = 1;  // (0, 2)
  ASSERT_NE(start(down), nullptr);
  QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(80, 26));
  const QImage shifted = render("pressed-down-2");
  expectPicture(shifted, {1, 26});
  expectColour(shifted, {163, 26}, kHot);
  expectColour(shifted, {80, 1}, kHot);
  expectPicture(shifted, {80, 2});
  QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(80, 26));
}

TEST_F(PictureButton, DisabledLookIsEmbossed) {
  // White around a dark block: only the block is the picture's shape.
  QImage art(162, 52, QImage::Format_RGB32);
  art.fill(Qt::white);
  QPainter(&art).fillRect(QRect(60, 15, 40, 20), kPictureColour);
  const QByteArray bmp = bmpOf(art);
  ASSERT_FALSE(bmp.isEmpty());
  SuperBtnData d = applicationButton();
  d.picOut = bytesOf(bmp);
  ASSERT_NE(start(d), nullptr);
  setProperty(kMain, kButton, 6, -1, 1);
  const QImage disabled = render("disabled");
  // The block sits at 61-100 x 15-34: shadow on it, highlight one pixel
  // down and right of it, the face wherever the picture is white.
  expectColour(disabled, {80, 26}, kShadow);
  expectColour(disabled, {100, 34}, kShadow);
  expectColour(disabled, {101, 26}, kHighlight);
  expectColour(disabled, {80, 35}, kHighlight);
  expectColour(disabled, {20, 26}, kFace);
  expectColour(disabled, {60, 26}, kFace);

  // A disabled picture of its own is drawn as it is.
  SuperBtnData own = applicationButton();
  own.picDisabled = bytesOf(solidJpeg({162, 52}, QColor(30, 150, 30)));
  ASSERT_NE(start(own), nullptr);
  setProperty(kMain, kButton, 6, -1, 1);
  const QImage withOwn = render("disabled-own-picture");
  expectColour(withOwn, {80, 26}, QColor(30, 150, 30), 6);
  expectColour(withOwn, {163, 26}, kFace);
}

TEST_F(PictureButton, ClickRaisedOnlyWhenReleasedOverTheButton) {
  ASSERT_NE(start(applicationButton()), nullptr);
  QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(80, 26));
  EXPECT_EQ(clicks().size(), 1u);

  QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(80, 26));
  QTest::mouseMove(face(), QPoint(300, 26));
  QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(300, 26));
  EXPECT_EQ(clicks().size(), 1u) << "released outside";

  // The keyboard activates it as it does a push button.
  face()->setFocus();
  QTest::keyClick(face(), Qt::Key_Space);
  EXPECT_EQ(clicks().size(), 2u);

  // A double click is one click: its second press only reports the double click.
  const QPoint at(80, 26), global = face()->mapToGlobal(at);
  QTest::mouseClick(face(), Qt::LeftButton, {}, at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(face(), &press);
  QApplication::sendEvent(face(), &twice);
  QApplication::sendEvent(face(), &release);
  EXPECT_EQ(clicks().size(), 3u);
}

TEST_F(PictureButton, FocusEventsAndTheFocusRectangle) {
  SuperBtnData d = applicationButton();
  d.drawFocus = 1;
  d.picOut.clear();
  ASSERT_NE(start(d), nullptr);
  activate();
  face()->setFocus();
  const QImage focused = render("focused-flat");
  // Every other pixel of a rectangle 3 pixels in is inverted.
  const QColor inverted(255 - kFace.red(), 255 - kFace.green(), 255 - kFace.blue());
  expectColour(focused, {3, 3}, inverted);
  expectColour(focused, {4, 3}, kFace);
  expectColour(focused, {5, 3}, inverted);
  expectColour(focused, {160, 48}, inverted);
  expectColour(focused, {2, 3}, kFace);
  expectColour(focused, {10, 10}, kFace);
  face()->clearFocus();
  EXPECT_EQ(focusEvents(), (std::vector<std::int32_t>{pb::kFocusIn, pb::kFocusOut}));
}

TEST_F(PictureButton, ThreeDimensionalFrame) {
  SuperBtnData d = applicationButton();
  d.btnStyle = 1;
  d.picOut = bytesOf(solidJpeg({40, 20}, kPictureColour));
  ASSERT_NE(start(d), nullptr);
  const QImage raised = render("3d");
  expectColour(raised, {0, 0}, kHighlight);
  expectColour(raised, {0, 30}, kHighlight);
  expectColour(raised, {1, 1}, kLight);
  expectColour(raised, {163, 52}, kDarkShadow);
  expectColour(raised, {163, 10}, kDarkShadow);
  expectColour(raised, {162, 51}, kShadow);
  expectColour(raised, {2, 2}, kFace);

  QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(80, 26));
  const QImage pressed = render("3d-pressed");
  expectColour(pressed, {0, 0}, kShadow);
  expectColour(pressed, {163, 52}, kShadow);
  expectColour(pressed, {1, 1}, kHot);
  QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(80, 26));

  // Focused (or the default button): a black frame, the rest one pixel in.
  activate();
  face()->setFocus();
  const QImage focused = render("3d-focused");
  expectColour(focused, {0, 0}, Qt::black);
  expectColour(focused, {163, 52}, Qt::black);
  expectColour(focused, {1, 1}, kHighlight);
  expectColour(focused, {162, 51}, kDarkShadow);
  expectColour(focused, {4, 4}, QColor(255 - kFace.red(), 255 - kFace.green(), 255 - kFace.blue()));
}

TEST_F(PictureButton, FlatHotEdgeAndRoundedHotBackground) {
  SuperBtnData d = applicationButton();
  d.drawBorder = 1;
  d.picOut = bytesOf(solidJpeg({40, 20}, kPictureColour));
  ASSERT_NE(start(d), nullptr);
  expectColour(render("flat-edge-cold"), {0, 0}, kFace);
  makeHot();
  const QImage edge = render("flat-edge-hot");
  expectColour(edge, {0, 0}, kHighlight);
  expectColour(edge, {163, 52}, kShadow);
  expectColour(edge, {1, 1}, kHot);

  d.drawBorder = 0;
  d.btnStyle = 2;
  ASSERT_NE(start(d), nullptr);
  makeHot();
  const QImage rounded = render("rounded-hot");
  expectColour(rounded, {0, 0}, kFace);  // outside the 8 x 8 corner
  expectColour(rounded, {0, 26}, Qt::black);
  expectColour(rounded, {80, 0}, Qt::black);
  expectColour(rounded, {1, 26}, kHot);
  expectColour(rounded, {163, 26}, Qt::black);
}

TEST_F(PictureButton, PicturePlacementWithACaption) {
  struct Case {
    const char* name;
    std::uint32_t align;
    bool caption;
    QPoint topLeft;  // of the 20 x 10 picture on the 164 x 53 button
  };
  const Case cases[] = {
      {"caption-left", 0, true, {3, 21}},
      {"caption-above", 1, true, {72, 3}},
      {"caption-right", 2, true, {141, 21}},
      {"no-caption-0", 0, false, {72, 21}},
      {"no-caption-1", 1, false, {72, 21}},
      {"no-caption-2", 2, false, {72, 3}},
  };
  for (const Case& c : cases) {
    SuperBtnData d = applicationButton();
    d.alignStyle = c.align;
    d.caption = c.caption ? "Go" : "";
    d.picOut = bytesOf(solidJpeg({20, 10}, kPictureColour));
    ASSERT_NE(start(d), nullptr) << c.name;
    const QImage image = render(c.name);
    SCOPED_TRACE(c.name);
    expectPicture(image, c.topLeft + QPoint(1, 1));
    expectPicture(image, c.topLeft + QPoint(18, 8));
    expectColour(image, c.topLeft - QPoint(1, 1), kFace);
    expectColour(image, c.topLeft + QPoint(20, 10), kFace);
  }
}

TEST_F(PictureButton, TransparentColourShowsTheBackground) {
  // A picture with a white border around a red middle; white is transparent.
  QImage art(40, 20, QImage::Format_RGB32);
  art.fill(Qt::white);
  QPainter(&art).fillRect(QRect(10, 5, 20, 10), kPictureColour);
  const QByteArray bmp = bmpOf(art);
  ASSERT_FALSE(bmp.isEmpty());

  SuperBtnData d = applicationButton();
  d.picOut = bytesOf(bmp);
  d.transColorOut = 0xFFFFFF;
  ASSERT_NE(start(d), nullptr);
  const QImage keyed = render("transparent-white");
  expectColour(keyed, {62 + 2, 16 + 2}, kFace);      // the picture's corner: transparent
  expectColour(keyed, {62 + 15, 16 + 10}, kPictureColour);
  d.transColorOut = components::kDefaultColour;       // none
  ASSERT_NE(start(d), nullptr);
  expectColour(render("transparent-none"), {62 + 2, 16 + 2}, Qt::white);
}

TEST_F(PictureButton, ToggleModeAlternatesAndStaysDown) {
  SuperBtnData d = applicationButton();
  d.checkBox = 1;
  ASSERT_NE(start(d), nullptr);
  QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(80, 26));
  QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(80, 26));
  QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(80, 26));
  // Each click flips the state first, then raises the event.
  ASSERT_EQ(clicks().size(), 3u);
  EXPECT_EQ(clicks()[0].checked, 1u);
  EXPECT_EQ(clicks()[1].checked, 0u);
  EXPECT_EQ(clicks()[2].checked, 1u);
  // Toggled: the pressed background, but the picture stays where it was.
  const QImage toggled = render("toggled");
  expectColour(toggled, {0, 26}, kHot);
  expectPicture(toggled, {1, 26});
  expectColour(toggled, {163, 26}, kHot);

  // Writing the state raises nothing.
  setProperty(kMain, kButton, pb::kChecked, -1, 0);
  EXPECT_EQ(clicks().size(), 3u);
  expectColour(render("untoggled"), {0, 26}, kFace);
}

TEST_F(PictureButton, PictureWritesRepaintTheSameObject) {
  ASSERT_NE(start(applicationButton()), nullptr);
  ComponentObject* before = liveObject(kMain, kButton);
  const QByteArray blue = solidJpeg({162, 52}, QColor(20, 40, 200));
  std::byte* set = newByteSet(bytesOf(blue));
  setProperty(kMain, kButton, pb::kPicOut, -1, fromPointer(set));
  release(set);
  EXPECT_EQ(liveObject(kMain, kButton), before);
  expectColour(render("picture-written"), {80, 26}, QColor(20, 40, 200), 6);

  // Reading gives a new byte set with the bytes written.
  std::byte* read = toPointer<std::byte>(getProperty(kMain, kButton, pb::kPicOut));
  const auto readBytes = byteSetOf(read);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(readBytes.data()), static_cast<qsizetype>(readBytes.size())),
            blue);
  release(read);

  // Bytes that are no picture, and the empty byte set, leave only the background.
  const QByteArray junk("no picture at all");
  set = newByteSet(bytesOf(junk));
  setProperty(kMain, kButton, pb::kPicOut, -1, fromPointer(set));
  release(set);
  expectColour(render("picture-junk"), {80, 26}, kFace);
  setProperty(kMain, kButton, pb::kPicOut, -1, 0);
  expectColour(render("picture-empty"), {80, 26}, kFace);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kPicOut), 0u);
}

TEST_F(PictureButton, OwnPropertiesThroughTheHost) {
  ASSERT_NE(start(applicationButton()), nullptr);
  setProperty(kMain, kButton, pb::kBtnStyle, -1, 7);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kBtnStyle), 2u);
  setProperty(kMain, kButton, pb::kBtnStyle, -1, static_cast<std::uint32_t>(-3));
  EXPECT_EQ(getProperty(kMain, kButton, pb::kBtnStyle), 0u);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kDefaultColor), 1u);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kDrawBorder), 0u);

  setProperty(kMain, kButton, pb::kCaption, -1, fromPointer("Start"));
  char* caption = toPointer<char>(getProperty(kMain, kButton, pb::kCaption));
  EXPECT_EQ(textOf(caption), "Start");
  release(caption);
  setProperty(kMain, kButton, pb::kCaption, -1, 0);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kCaption), 0u);

  // Font sub-fields start from the default font and come back.
  setProperty(kMain, kButton, pb::kFont, 1, 1);
  EXPECT_EQ(getProperty(kMain, kButton, pb::kFont, 1), 1u);
  EXPECT_TRUE(face()->font().bold());

  // Without system colours the written colours paint.
  setProperty(kMain, kButton, pb::kDefaultColor, -1, 0);
  setProperty(kMain, kButton, pb::kBkColorOut, -1, 0x00306090);  // 0x00BBGGRR
  setProperty(kMain, kButton, pb::kPicOut, -1, 0);
  expectColour(render("own-colours"), {80, 26}, QColor(0x90, 0x60, 0x30));
  EXPECT_EQ(getProperty(kMain, kButton, pb::kBkColorOut), 0x00306090u);
}

TEST_F(PictureButton, SavedStateComesBack) {
  SuperBtnData d = applicationButton();
  d.checkBox = 1;
  d.caption = "Go";
  d.toolTip = "tip";
  d.overSound = {std::byte{1}, std::byte{2}};
  ASSERT_NE(start(d), nullptr);
  QTest::mouseClick(face(), Qt::LeftButton, {}, QPoint(80, 26));

  const auto save = operationOf<SavePropertiesOperation>(components::pictureButtonType().iface,
                                                         InterfaceCode::kSaveProperties);
  std::size_t size = 0;
  std::byte* block = save(liveObject(kMain, kButton), &size);
  const auto back = templates::readSuperBtnData({block, size});
  release(block);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->version, 2u);
  EXPECT_EQ(back->checked, 1u);  // the toggled state of the moment
  EXPECT_EQ(back->caption, "Go");
  EXPECT_EQ(back->toolTip, "tip");
  EXPECT_EQ(back->overSound, d.overSound);
  EXPECT_EQ(back->picOut, d.picOut);
  EXPECT_EQ(back->drawBorder, 0u);
}

TEST_F(PictureButton, NewerOrBrokenKindDataCreatesNothing) {
  SuperBtnData d = applicationButton();
  templates::Bytes newer = templates::writeSuperBtnData(d);
  newer[0] = std::byte{3};  // version 3
  EXPECT_FALSE(startWith(newer));

  const auto create = operationOf<CreateOperation>(components::pictureButtonType().iface, InterfaceCode::kCreate);
  templates::Bytes cut = templates::writeSuperBtnData(d);
  cut.resize(cut.size() / 2);
  CreateParams p;
  p.data = cut;
  p.width = 10;
  p.height = 10;
  EXPECT_EQ(create(p), nullptr);

  // No kind data at all: every default, the caption among them.
  EXPECT_TRUE(startWith({}));
  char* caption = toPointer<char>(getProperty(kMain, kButton, pb::kCaption));
  EXPECT_EQ(textOf(caption), "\xB3\xAC\xBC\xB6\xB0\xB4\xC5\xA5");  // 超级按钮
  release(caption);
}

}  // namespace
