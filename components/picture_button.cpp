// The picture button kind: saved state, the live button, its painting.
//
// Painting works in two passes: layOut() turns the settings, the state of the
// moment and the sizes involved into a Layout (which picture where, which
// background, frame and text colour), and paintButton() draws exactly that.
#include "components/picture_button.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "host/host_service.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QAbstractButton>
#include <QDynamicPropertyChangeEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace zelvo::components {
namespace {

namespace pb = pictureButton;
using templates::SuperBtnData;

// Inset used on all four sides of the face when a picture sits at an edge, for the caption area
// and for the focus rectangle; for example, a 100 x 40 face gives a 94 x 34 focus rectangle.
constexpr int kMargin = 3;
// Upper bound on the lift in hotBackground: face (100, 120, 200) becomes (132, 152, 232), but face
// (240, 240, 240) is lifted only 15, to white.
constexpr int kHotLightening = 32;
constexpr int kCornerRadius = 4;  // 8 x 8 corner ellipses

// ---------------------------------------------------------------------------
// Pictures

enum SlotIndex : int { kSlotIn = 0, kSlotOut = 1, kSlotDisabled = 2, kNoSlot = -1 };

// A picture with its transparent colour taken out, and the shape that the
// disabled look embosses: every opaque pixel that is not (nearly) white, as
// the platform turns a colour bitmap into a monochrome one.
struct PictureSlot {
  QPixmap picture;  // null: the slot is empty
  QImage ink;       // Alpha8, opaque where the disabled look draws
  bool filled() const { return !picture.isNull(); }
};

// Each channel must be at least 0xF0: (245, 250, 240) counts as white and stays out of the ink,
// while (239, 255, 255) goes into it.
bool nearWhite(QRgb p) { return qRed(p) >= 0xF0 && qGreen(p) >= 0xF0 && qBlue(p) >= 0xF0; }

// Returns an empty slot for empty bytes or bytes the picture service does not decode. Otherwise
// the decoded pixmap is owned here and released on return.
PictureSlot makeSlot(const templates::Bytes& bytes, std::uint32_t transparent) {
  if (bytes.empty()) return {};
  const std::unique_ptr<QPixmap> decoded(host::toPointer<QPixmap>(
      callHost(host::kServicePicture, reinterpret_cast<std::uintptr_t>(bytes.data()), bytes.size())));
  if (!decoded) return {};  // not a picture the service knows: the slot stays empty
  // ARGB32 stores one 32-bit QRgb per pixel, which the scan-line cast below needs.
  QImage image = decoded->toImage().convertToFormat(QImage::Format_ARGB32);
  QImage ink(image.size(), QImage::Format_Alpha8);
  // The ink starts fully transparent, so only pixels marked in the loop below are drawn by the
  // disabled look.
  ink.fill(0);
  // With the default colour as key, no pixel is made transparent.
  const bool keyed = transparent != kDefaultColour;
  // Only the RGB bits take part in the match, so a pixel's alpha does not stop it matching the
  // key.
  const QRgb key = colourFrom(transparent).rgb() & RGB_MASK;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    uchar* inkLine = ink.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      // The key is applied before the ink test, so a keyed pixel has alpha 0 and never enters the
      // ink.
      if (keyed && (line[x] & RGB_MASK) == key) line[x] = 0;
      // Pixels less than half opaque stay out of the ink, as do near-white ones.
      if (qAlpha(line[x]) >= 128 && !nearWhite(line[x])) inkLine[x] = 0xFF;
    }
  }
  return {QPixmap::fromImage(std::move(image)), std::move(ink)};
}

// ---------------------------------------------------------------------------
// Colours

// Slots of the six colours, in stream order.
enum ColourSlot : int { kTextOut, kBackOut, kTextIn, kBackIn, kTextFocus, kBackFocus };
using Colours = std::array<std::uint32_t, 6>;

// Packs red in the low byte and blue in byte 2: QColor(0x12, 0x34, 0x56) gives 0x563412. Alpha is
// dropped, so the top byte is always zero.
std::uint32_t bgrOf(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

// The face colour lightened by 32 on every channel, or by less, the same on
// all three, so that none passes 255.
QColor hotBackground(const QColor& face) {
  // The same lift goes on all three channels, capped by the brightest one: face (200, 210, 230)
  // gets 25 and becomes (225, 235, 255).
  const int lift = std::min(kHotLightening, 255 - std::max({face.red(), face.green(), face.blue()}));
  return QColor(face.red() + lift, face.green() + lift, face.blue() + lift);
}

// Text slots all take ButtonText. The normal and focused backgrounds take the plain face colour,
// and only the hot background takes the lightened face. paint() calls this on every paint while
// DefaultColor is set, so the result follows palette changes.
Colours systemColours(const QPalette& palette) {
  const std::uint32_t face = bgrOf(palette.color(QPalette::Button));
  const std::uint32_t text = bgrOf(palette.color(QPalette::ButtonText));
  return {text, face, text, bgrOf(hotBackground(palette.color(QPalette::Button))), text, face};
}

// A stored colour with 0xFF000000 standing for the system's colour of its slot
// (the button face for the three backgrounds, unlightened).
std::uint32_t resolved(std::uint32_t stored, ColourSlot slot, const QPalette& palette) {
  // Any concrete stored colour passes through unchanged. Only the default marker is replaced, and
  // unlike systemColours the hot background is not lightened here.
  if (stored != kDefaultColour) return stored;
  const bool background = slot == kBackOut || slot == kBackIn || slot == kBackFocus;
  return bgrOf(palette.color(background ? QPalette::Button : QPalette::ButtonText));
}

// ---------------------------------------------------------------------------
// Layout

struct PaintState {
  bool pressed = false;  // held down, or toggled in toggle mode
  bool hot = false;
  bool focused = false;
  bool disabled = false;
};

// kHotRounded paints the normal background, then a black-outlined rounded shape in the hot colour
// over it.
enum class Background { kNormal, kFocus, kHot, kHotRounded };
enum class Frame { kNone, kShadowLine, kSunkenEdge, kRaisedEdge, kBevel };

// Every decision of a paint, made by layOut. paintButton only turns the colour slots into colours
// and draws.
struct Layout {
  QRect outer;
  bool blackFrame = false;
  QRect face;  // inside the black frame
  Background background = Background::kNormal;
  Frame frame = Frame::kNone;
  // An index into the three picture slots, or kNoSlot when no filled slot fits.
  int slot = kNoSlot;
  QPoint picture;  // top left of the chosen picture
  bool embossPicture = false;
  QRect caption;  // empty without a caption
  ColourSlot textColour = kTextOut;
  bool embossCaption = false;
  QRect focus;  // null: no focus rectangle
};

// Disabled prefers the disabled picture, else the hot one. Pressed takes the hot picture. Hot
// takes the hot picture, or the normal one in toggle mode. Otherwise the normal picture is used.
// For example, hot outside toggle mode with only PicOut filled picks kSlotIn, finds it empty,
// falls back to kSlotOut and returns 1.
int chooseSlot(const PaintState& s, bool toggleMode, const std::array<bool, 3>& filled) {
  int slot = kSlotOut;
  if (s.disabled)
    slot = filled[kSlotDisabled] ? kSlotDisabled : kSlotIn;
  else if (s.pressed)
    slot = kSlotIn;
  else if (s.hot)
    slot = toggleMode ? kSlotOut : kSlotIn;
  // 1 - slot swaps slots 0 and 1. The disabled slot is chosen only when filled, so it needs no
  // partner.
  if (slot != kSlotDisabled && !filled[static_cast<std::size_t>(slot)]) slot = 1 - slot;  // the partner
  return filled[static_cast<std::size_t>(slot)] ? slot : kNoSlot;
}

// Where a picture of `size` goes on `face`, before any pressed offset.
QPoint placePicture(const QRect& face, QSize size, std::uint32_t align, bool withCaption) {
  // Integer halving: face width 100 and picture width 33 give offset 33. A picture wider than the
  // face gets a negative offset and overhangs both sides.
  const int centredX = face.left() + (face.width() - size.width()) / 2;
  const int centredY = face.top() + (face.height() - size.height()) / 2;
  if (!withCaption) return align == 2 ? QPoint(centredX, face.top() + kMargin) : QPoint(centredX, centredY);
  switch (align) {
    case 1: return {centredX, face.top() + kMargin};
    // face.right() + 1 is the face's right end: a face of width 100 at x 0 with a 32-wide picture
    // gives x = 65, so the picture spans 65-96 and leaves the 3-pixel margin.
    case 2: return {face.right() + 1 - kMargin - size.width(), centredY};
    default: return {face.left() + kMargin, centredY};
  }
}

// The caption's share of the face: what the picture leaves, inside the margins.
QRect captionArea(const QRect& face, const QRect& picture, std::uint32_t align) {
  QRect area = face.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  if (picture.isNull()) return area;
  switch (align) {
    // A picture above at top face.top + 3, 32 pixels high, starts the caption at face.top + 35.
    case 1: area.setTop(picture.bottom() + 1); break;
    case 2: area.setRight(picture.left() - 1); break;
    default: area.setLeft(picture.right() + 1); break;
  }
  return area;
}

// Only btnStyle 1 is the 3D look. The black frame appears there when focused or when the button is
// a default button, and the face shrinks one pixel on each side inside it.
Layout layOut(const SuperBtnData& d, const PaintState& s, bool toggleMode, QSize size,
              const std::array<QSize, 3>& pictures, bool hasCaption) {
  const bool threeD = d.btnStyle == 1;
  Layout l;
  l.outer = QRect(QPoint(0, 0), size);
  l.blackFrame = threeD && (s.focused || d.defaultStyle != 0);
  l.face = l.blackFrame ? l.outer.adjusted(1, 1, -1, -1) : l.outer;

  // Hot or pressed outranks focus. Style 2 turns the hot background into the rounded shape.
  if (s.hot || s.pressed)
    l.background = d.btnStyle == 2 ? Background::kHotRounded : Background::kHot;
  else
    l.background = s.focused ? Background::kFocus : Background::kNormal;

  // Pressed uses a shadow line in 3D, otherwise a sunken edge when DrawBorder is set. Not pressed
  // uses a bevel in 3D, otherwise a raised edge only while hot with DrawBorder set.
  if (s.pressed)
    l.frame = threeD ? Frame::kShadowLine : d.drawBorder != 0 ? Frame::kSunkenEdge : Frame::kNone;
  else
    l.frame = threeD ? Frame::kBevel : (s.hot && d.drawBorder != 0) ? Frame::kRaisedEdge : Frame::kNone;

  // paint() passes an invalid QSize for each empty slot, so validity marks a filled slot.
  const std::array<bool, 3> filled = {pictures[0].isValid(), pictures[1].isValid(), pictures[2].isValid()};
  // Held down outside toggle mode, picture and caption move by the pressed offset.
  const QPoint offset = s.pressed && !toggleMode ? (d.pressStyle != 0 ? QPoint(0, 2) : QPoint(1, 1)) : QPoint();
  // Stays null without a picture, so captionArea then gives the caption the whole inner area.
  QRect pictureRect;
  l.slot = chooseSlot(s, toggleMode, filled);
  if (l.slot != kNoSlot) {
    const QSize pictureSize = pictures[static_cast<std::size_t>(l.slot)];
    // Placed on the unshifted face. The pressed offset is added only to the painted point.
    pictureRect = QRect(placePicture(l.face, pictureSize, d.alignStyle, hasCaption), pictureSize);
    l.picture = pictureRect.topLeft() + offset;
    // A disabled button showing the hot or normal picture as fallback draws it embossed from its
    // ink rather than in colour.
    l.embossPicture = s.disabled && l.slot != kSlotDisabled;
  }

  if (hasCaption) {
    l.caption = captionArea(l.face, pictureRect, d.alignStyle).translated(offset);
    // Same priority as the background: hot or pressed, then focused, then normal.
    l.textColour = (s.hot || s.pressed) ? kTextIn : s.focused ? kTextFocus : kTextOut;
    // An embossed caption ignores textColour and uses palette colours instead.
    l.embossCaption = s.disabled;
  }
  // 3D buttons always show focus. Flat ones show it only with DrawFocus set.
  if (s.focused && (threeD || d.drawFocus != 0)) l.focus = l.face.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  return l;
}

// ---------------------------------------------------------------------------
// Painting

// One-pixel lines along the rectangle's edges: top and left in one colour,
// bottom and right in the other.
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// Draws inside r, the face. Styles not listed here draw nothing.
void drawFrame(QPainter& p, Frame frame, const QRect& r, const QPalette& pal) {
  switch (frame) {
    case Frame::kNone: return;
    case Frame::kShadowLine:
      p.setPen(pal.color(QPalette::Dark));
      p.setBrush(Qt::NoBrush);
      // A stroked rectangle covers its size plus the pen width, so it is shrunk by one to stay on
      // the face.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      return;
    case Frame::kSunkenEdge: drawEdge(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light)); return;
    case Frame::kRaisedEdge: drawEdge(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark)); return;
    // Two rings: outer Light over Shadow, inner Midlight over Dark.
    case Frame::kBevel:
      drawEdge(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
      drawEdge(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
      return;
  }
}

// The shape in one colour.
void drawInk(QPainter& p, QPoint at, const QImage& ink, const QColor& colour) {
  QImage tinted(ink.size(), QImage::Format_ARGB32_Premultiplied);
  tinted.fill(colour);
  QPainter t(&tinted);
  t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  t.drawImage(0, 0, ink);
  t.end();
  p.drawImage(at, tinted);
}

// The platform's focus rectangle: every other pixel of the outline inverted.
void drawFocusRect(QPainter& p, const QRect& r) {
  if (r.width() < 1 || r.height() < 1) return;
  QPolygon dots;
  auto dot = [&dots](int x, int y) {
    if (((x + y) & 1) == 0) dots << QPoint(x, y);
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    dot(x, r.top());
    // A one-row rectangle lists each pixel once. A pixel inverted twice in Difference mode would
    // return to its original colour.
    if (r.bottom() != r.top()) dot(x, r.bottom());
  }
  // The side loops skip the top and bottom rows, whose pixels, corners included, came from the row
  // loop.
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    dot(r.left(), y);
    if (r.right() != r.left()) dot(r.right(), y);
  }
  // Restoring keeps the Difference mode and white pen from reaching the caller's later drawing.
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.setPen(Qt::white);
  p.drawPoints(dots);
  p.restore();
}

// Only references: every referred object must live through the paintButton call, as the layout,
// members and palette do in paint().
struct PaintInputs {
  const Layout& layout;
  const Colours& colours;
  const std::array<PictureSlot, 3>& pictures;
  const QString& caption;
  const QPalette& palette;
};

// Drawing order matters. The background goes under the frame lines, pictures and text go over
// them, and the focus dots come last so their inversion acts on the finished button. The black
// frame sits on the outer ring, outside the face fill.
void paintButton(QPainter& p, const PaintInputs& in) {
  const Layout& l = in.layout;
  auto colour = [&in](ColourSlot s) { return colourFrom(in.colours[static_cast<std::size_t>(s)]); };

  if (l.blackFrame) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.outer.adjusted(0, 0, -1, -1));
  }
  switch (l.background) {
    case Background::kNormal: p.fillRect(l.face, colour(kBackOut)); break;
    case Background::kFocus: p.fillRect(l.face, colour(kBackFocus)); break;
    case Background::kHot: p.fillRect(l.face, colour(kBackIn)); break;
    // The face corners outside the rounded shape keep the normal background.
    case Background::kHotRounded:
      p.fillRect(l.face, colour(kBackOut));
      p.setPen(Qt::black);
      p.setBrush(colour(kBackIn));
      p.drawRoundedRect(l.face.adjusted(0, 0, -1, -1), kCornerRadius, kCornerRadius);
      break;
  }
  drawFrame(p, l.frame, l.face, in.palette);

  if (l.slot != kNoSlot) {
    const PictureSlot& slot = in.pictures[static_cast<std::size_t>(l.slot)];
    // A light copy shifted down-right first, then the dark shape at the true place on top, gives
    // the engraved look. The caption below does the same.
    if (l.embossPicture) {
      drawInk(p, l.picture + QPoint(1, 1), slot.ink, in.palette.color(QPalette::Light));
      drawInk(p, l.picture, slot.ink, in.palette.color(QPalette::Dark));
    } else {
      p.drawPixmap(l.picture, slot.picture);
    }
  }

  if (!l.caption.isNull()) {
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    if (l.embossCaption) {
      p.setPen(in.palette.color(QPalette::Light));
      p.drawText(l.caption.translated(1, 1), kFlags, in.caption);
      p.setPen(in.palette.color(QPalette::Dark));
    } else {
      p.setPen(colour(l.textColour));
    }
    // Draws with the pen chosen above: Dark when embossed, the text colour otherwise.
    p.drawText(l.caption, kFlags, in.caption);
  }
  if (!l.focus.isNull()) drawFocusRect(p, l.focus);
}

// ---------------------------------------------------------------------------
// The live button

class PictureButton;

// The button window: a push button whose every pixel we draw.
class ButtonFace : public QAbstractButton {
 public:
  // Stores the owner as a raw pointer. Every handler below checks it, because disown() clears it.
  ButtonFace(PictureButton* owner, QWidget* parent) : QAbstractButton(parent), owner_(owner) {
    setMouseTracking(true);  // hot tracking needs moves without a button held
  }
  void disown() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  // A double click on an owner-drawn button is no second click: the press
  // that came with it is let go without clicking.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    setDown(false);
    e->accept();
  }
  // Return and Enter press the focused button, as they do the other buttons;
  // Space keeps its own press and release.
  void keyPressEvent(QKeyEvent* e) override {
    // Every key other than Return and Enter goes to the base class, Space included.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return QAbstractButton::keyPressEvent(e);
    e->accept();
    // Held Return clicks once, since repeats are accepted and dropped.
    if (!e->isAutoRepeat()) click();
  }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  PictureButton* owner_;
};

// Keeps the saved settings in data_ and derived copies beside them: decoded pictures, concrete
// colours and the decoded caption. Each setter updates the copy it touches, then repaints.
class PictureButton : public KindObject {
 public:
  // Newer or broken data refuses.
  static PictureButton* create(const host::CreateParams& p) {
    return createFrom<PictureButton>(p, templates::readSuperBtnData);
  }

  PictureButton(const host::CreateParams& p, SuperBtnData data) : KindObject(p), data_(std::move(data)) {
    // The face is parented to the host's parent, so Qt can delete it. face_ is a QPointer and
    // becomes null when that happens.
    face_ = new ButtonFace(this, p.parent);
    adopt(face_, p);
    // A tab-stop style gives StrongFocus (tab and click). Without it the button takes focus only
    // on click.
    face_->setFocusPolicy((p.style & host::kStyleTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    face_->setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is ours: no erasing first
    face_->setCheckable(data_.checkBox != 0);
    face_->setChecked(data_.checkBox != 0 && data_.checked != 0);
    const QPalette& palette = face_->palette();
    // Colours are made concrete against the face palette once. getProperty and save report these
    // resolved values.
    for (int k = 0; k < 6; ++k) colours_[k] = resolved(*colourField(k), static_cast<ColourSlot>(k), palette);
    slots_[kSlotOut] = makeSlot(data_.picOut, data_.transColorOut);
    slots_[kSlotIn] = makeSlot(data_.picIn, data_.transColorIn);
    slots_[kSlotDisabled] = makeSlot(data_.picDisabled, data_.transColorDisabled);
    caption_ = platform::fromGbk(data_.caption);
    // Must follow the caption_ assignment, since the name is the caption when there is one.
    applyAccessibleName();
    face_->setFont(fontFrom(data_.font));
    applyToolTip();
    // The face is the connection's context, so the connection ends when the face is destroyed.
    QObject::connect(face_, &QAbstractButton::clicked, face_, [this] { onClicked(); });
  }
  ~PictureButton() override {
    // The face can outlive this object. Disowning makes its later events do nothing.
    if (face_) face_->disown();
  }

  void paint(QPainter& p) {
    // With DefaultColor set, every paint replaces colours_ with system colours, overriding colours
    // set by property.
    if (data_.defaultColor != 0) colours_ = systemColours(face_->palette());
    PaintState s;
    // In toggle mode a checked button paints as pressed.
    s.pressed = face_->isDown() || face_->isChecked();
    s.hot = hot_;
    s.focused = face_->hasFocus();
    s.disabled = !face_->isEnabled();
    std::array<QSize, 3> sizes;
    for (std::size_t k = 0; k < 3; ++k) sizes[k] = slots_[k].filled() ? slots_[k].picture.size() : QSize();
    const Layout layout = layOut(data_, s, face_->isCheckable(), face_->size(), sizes, !caption_.isEmpty());
    paintButton(p, {layout, colours_, slots_, caption_, face_->palette()});
  }

  // A screen reader's name: the caption, or for a picture-only button its tag
  // (which says what the picture shows); a change is announced by Qt.
  void applyAccessibleName() {
    const QString name = caption_.isEmpty() ? face_->property(host::kTagProperty).toString() : caption_;
    if (face_->accessibleName() != name) face_->setAccessibleName(name);
  }

  // Pointer movement over the button while its window is active makes it hot.
  void track(QPointF position) {
    // Hot is set only once per entry, only in the active window and only inside the button.
    if (hot_ || !face_->isActiveWindow() || !face_->rect().contains(position.toPoint())) return;
    hot_ = true;
    face_->update();
  }
  void cool() {
    if (!hot_) return;
    hot_ = false;
    face_->update();
  }
  void focusChanged(bool in) { raise(in ? pb::kFocusIn : pb::kFocusOut); }

  // The switch compares index + 8 against the pb numbering, as getProperty does. Scalars use the
  // value's low word. Every path returns 0.
  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    switch (index + 8) {
      case pb::kBtnStyle:
        // Read as signed, then clamped: -1 becomes 0 and 5 becomes 2.
        data_.btnStyle = static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(word), 0, 2));
        break;
      case pb::kCheckBox:
        data_.checkBox = word;
        // Turning toggle mode on restores the stored checked state. Turning it off unchecks the
        // widget.
        face_->setCheckable(word != 0);
        face_->setChecked(word != 0 && data_.checked != 0);
        break;
      case pb::kChecked:
        data_.checked = word;
        // Stored always, but shown only in toggle mode.
        if (face_->isCheckable()) face_->setChecked(word != 0);
        break;
      case pb::kAlignStyle: data_.alignStyle = word; break;
      case pb::kPressStyle: data_.pressStyle = word; break;
      case pb::kDrawBorder: data_.drawBorder = word; break;
      case pb::kDrawFocus: data_.drawFocus = word; break;
      // A picture or key change rebuilds only its own slot.
      case pb::kPicOut: data_.picOut = bytes(value); rebuild(kSlotOut); break;
      case pb::kTransColorOut: data_.transColorOut = word; rebuild(kSlotOut); break;
      case pb::kPicIn: data_.picIn = bytes(value); rebuild(kSlotIn); break;
      case pb::kTransColorIn: data_.transColorIn = word; rebuild(kSlotIn); break;
      case pb::kPicDisabled: data_.picDisabled = bytes(value); rebuild(kSlotDisabled); break;
      case pb::kTransColorDisabled: data_.transColorDisabled = word; rebuild(kSlotDisabled); break;
      case pb::kFont: setFont(byteSetArgument(value)); break;
      case pb::kCaption:
        data_.caption = std::string(textArgument(value));
        caption_ = platform::fromGbk(data_.caption);
        applyAccessibleName();
        break;
      case pb::kDefaultColor: data_.defaultColor = word; break;
      case pb::kFgColorOut: case pb::kBkColorOut: case pb::kFgColorIn:
      case pb::kBkColorIn: case pb::kFgColorFocus: case pb::kBkColorFocus: {
        // Position 0-5 among the six colours, by distance from kFgColorOut, in the order of
        // ColourSlot and colourField.
        const int k = index + 8 - pb::kFgColorOut;
        *colourField(k) = word;
        // A default-colour word shows the system colour at once.
        colours_[static_cast<std::size_t>(k)] = resolved(word, static_cast<ColourSlot>(k), face_->palette());
        break;
      }
      // Sounds and tips change nothing painted, so they return before the repaint.
      case pb::kStandardSound: data_.standardSound = word; return 0;
      case pb::kOverSound: data_.overSound = bytes(value); return 0;
      case pb::kClickSound: data_.clickSound = bytes(value); return 0;
      case pb::kToolTip: data_.toolTip = std::string(textArgument(value)); applyToolTip(); return 0;
      case pb::kDefaultStyle: data_.defaultStyle = word; break;
      default: return 0;
    }
    // Repaints for every property that can change the face.
    face_->update();
    return 0;  // everything shows on the live button
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case pb::kBtnStyle: *value = data_.btnStyle; return;
      case pb::kCheckBox: *value = logical(data_.checkBox); return;
      // In toggle mode the widget's state is read, so the value follows clicks.
      case pb::kChecked: *value = logical(checked()); return;
      case pb::kAlignStyle: *value = data_.alignStyle; return;
      case pb::kPressStyle: *value = data_.pressStyle; return;
      case pb::kDrawBorder: *value = logical(data_.drawBorder); return;
      case pb::kDrawFocus: *value = logical(data_.drawFocus); return;
      case pb::kPicOut: *value = scratch_.byteSet(data_.picOut); return;
      case pb::kTransColorOut: *value = data_.transColorOut; return;
      case pb::kPicIn: *value = scratch_.byteSet(data_.picIn); return;
      case pb::kTransColorIn: *value = data_.transColorIn; return;
      case pb::kPicDisabled: *value = scratch_.byteSet(data_.picDisabled); return;
      case pb::kTransColorDisabled: *value = data_.transColorDisabled; return;
      // No font gives 0. Otherwise the font record is written out again.
      case pb::kFont: *value = data_.font ? scratch_.byteSet(templates::writeLogFont(*data_.font)) : 0; return;
      case pb::kCaption: *value = scratch_.text(data_.caption); return;
      case pb::kDefaultColor: *value = logical(data_.defaultColor); return;
      case pb::kFgColorOut: case pb::kBkColorOut: case pb::kFgColorIn:
      case pb::kBkColorIn: case pb::kFgColorFocus: case pb::kBkColorFocus:
        *value = colours_[static_cast<std::size_t>(index + 8 - pb::kFgColorOut)];
        return;
      case pb::kStandardSound: *value = logical(data_.standardSound); return;
      case pb::kOverSound: *value = scratch_.byteSet(data_.overSound); return;
      case pb::kClickSound: *value = scratch_.byteSet(data_.clickSound); return;
      case pb::kToolTip: *value = scratch_.text(data_.toolTip); return;
      case pb::kDefaultStyle: *value = logical(data_.defaultStyle); return;
      // Unknown indices read as 0.
      default: *value = 0; return;
    }
  }

  // The copy takes the live checked state and the resolved colours, so the saved data matches what
  // is shown.
  templates::Bytes save() {
    SuperBtnData out = data_;
    out.checked = checked();
    for (int k = 0; k < 6; ++k) *colourField(out, k) = colours_[static_cast<std::size_t>(k)];
    return templates::writeSuperBtnData(out);
  }

 private:
  static std::uint64_t logical(std::uint32_t word) { return word != 0 ? 1 : 0; }
  // Copies the argument's bytes into storage of its own.
  static templates::Bytes bytes(std::uint64_t value) {
    const auto b = byteSetArgument(value);
    return {b.begin(), b.end()};
  }
  // k must be 0-5. The order matches ColourSlot.
  static std::uint32_t* colourField(SuperBtnData& d, int k) {
    std::uint32_t* fields[6] = {&d.fgColorOut, &d.bkColorOut,   &d.fgColorIn,
                                &d.bkColorIn,  &d.fgColorFocus, &d.bkColorFocus};
    return fields[k];
  }
  std::uint32_t* colourField(int k) { return colourField(data_, k); }

  // Toggle mode reads the widget. Otherwise the stored value is kept as given.
  std::uint32_t checked() const { return face_->isCheckable() ? (face_->isChecked() ? 1 : 0) : data_.checked; }

  void rebuild(SlotIndex slot) {
    switch (slot) {
      case kSlotIn: slots_[kSlotIn] = makeSlot(data_.picIn, data_.transColorIn); break;
      case kSlotOut: slots_[kSlotOut] = makeSlot(data_.picOut, data_.transColorOut); break;
      case kSlotDisabled: slots_[kSlotDisabled] = makeSlot(data_.picDisabled, data_.transColorDisabled); break;
      case kNoSlot: break;
    }
  }

  // No bytes: the default font. A record that does not read keeps the font.
  void setFont(std::span<const std::byte> record) {
    if (record.empty()) {
      data_.font.reset();
    } else {
      auto font = templates::readLogFont(record);
      if (!font) return;
      data_.font = std::move(font).value();
    }
    face_->setFont(fontFrom(data_.font));
  }

  void applyToolTip() { face_->setToolTip(platform::fromGbk(data_.toolTip)); }

  // A toggle-mode button has flipped before the click arrives. The handler
  // may destroy this object, so nothing follows the event.
  void onClicked() {
    // data_.checked is updated before the event is raised.
    if (face_->isCheckable()) data_.checked = face_->isChecked() ? 1 : 0;
    raise(pb::kClicked);
  }

  SuperBtnData data_;
  QPointer<ButtonFace> face_;
  // Indexed by SlotIndex.
  std::array<PictureSlot, 3> slots_;
  // Indexed by ColourSlot, holding concrete colours.
  Colours colours_{};
  QString caption_;
  // Set by track and cleared by cool on leaving or disabling.
  bool hot_ = false;
  PropertyScratch scratch_;
};

// Each handler lets the base class act first, then reaches the owner only while attached.
void ButtonFace::paintEvent(QPaintEvent*) {
  if (owner_ == nullptr) return;
  QPainter p(this);
  owner_->paint(p);
}
void ButtonFace::enterEvent(QEnterEvent* e) {
  QAbstractButton::enterEvent(e);
  if (owner_ != nullptr) owner_->track(e->position());
}
void ButtonFace::mouseMoveEvent(QMouseEvent* e) {
  QAbstractButton::mouseMoveEvent(e);
  if (owner_ != nullptr) owner_->track(e->position());
}
void ButtonFace::leaveEvent(QEvent* e) {
  QAbstractButton::leaveEvent(e);
  if (owner_ != nullptr) owner_->cool();
}
void ButtonFace::focusInEvent(QFocusEvent* e) {
  QAbstractButton::focusInEvent(e);
  if (owner_ != nullptr) owner_->focusChanged(true);
}
void ButtonFace::focusOutEvent(QFocusEvent* e) {
  QAbstractButton::focusOutEvent(e);
  if (owner_ != nullptr) owner_->focusChanged(false);
}
bool ButtonFace::event(QEvent* e) {
  // A tag change matters to a picture-only button, whose accessible name is the tag.
  if (e->type() == QEvent::DynamicPropertyChange && owner_ != nullptr &&
      static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == host::kTagProperty)
    owner_->applyAccessibleName();
  return QAbstractButton::event(e);
}
void ButtonFace::changeEvent(QEvent* e) {
  QAbstractButton::changeEvent(e);
  // A disabled button hears no more pointer movement: it is not hot any more.
  if (e->type() == QEvent::EnabledChange && !isEnabled() && owner_ != nullptr) owner_->cool();
}

// ---------------------------------------------------------------------------
// Descriptor

constexpr host::PropertyRow kOwnProperties[] = {
    {"BtnStyle", "BtnStyle", "frame: 0 flat, 1 raised 3D, 2 flat, rounded when hot", kPickKind, nullptr},
    {"CheckBox", "CheckBox", "toggle mode", kLogicalKind, nullptr},
    {"Checked", "Checked", "toggled state", kLogicalKind, nullptr},
    {"AlignStyle", "AlignStyle", "picture left of, above or right of the caption", kPickKind, nullptr},
    {"PressStyle", "PressStyle", "pressed offset (1, 1) or (0, 2)", kPickKind, nullptr},
    {"DrawBorder", "DrawBorder", "edge when hot", kLogicalKind, nullptr},
    {"DrawFocus", "DrawFocus", "focus rectangle in flat styles", kLogicalKind, nullptr},
    {"PicOut", "PicOut", "normal picture", kBlobKind, nullptr},
    {"TransColorOut", "TransColorOut", "transparent colour of the normal picture", kWordKind, nullptr},
    {"PicIn", "PicIn", "hot and pressed picture", kBlobKind, nullptr},
    {"TransColorIn", "TransColorIn", "transparent colour of the hot picture", kWordKind, nullptr},
    {"PicDisabled", "PicDisabled", "disabled picture", kBlobKind, nullptr},
    {"TransColorDisabled", "TransColorDisabled", "transparent colour of the disabled picture", kWordKind,
     nullptr},
    {"font", "font", "caption font", kFontKind, nullptr},
    {"caption", "caption", "caption", kTextKind, nullptr},
    {"DefaultColor", "DefaultColor", "system colours", kLogicalKind, nullptr},
    {"FgColorOut", "FgColorOut", "normal text colour", kWordKind, nullptr},
    {"BkColorOut", "BkColorOut", "normal background colour", kWordKind, nullptr},
    {"FgColorIn", "FgColorIn", "hot text colour", kWordKind, nullptr},
    {"BkColorIn", "BkColorIn", "hot background colour", kWordKind, nullptr},
    {"FgColorFocus", "FgColorFocus", "focused text colour", kWordKind, nullptr},
    {"BkColorFocus", "BkColorFocus", "focused background colour", kWordKind, nullptr},
    {"StandardSound", "StandardSound", "sound option", kLogicalKind, nullptr},
    {"OverSound", "OverSound", "sound when the pointer comes over", kMediaKind, nullptr},
    {"ClickSound", "ClickSound", "sound on a click", kMediaKind, nullptr},
    {"ToolTip", "ToolTip", "tip text", kTextKind, nullptr},
    {"DefaultStyle", "DefaultStyle", "default push button", kLogicalKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);
// Adding or dropping a row without a matching pb constant fails to compile.
static_assert(kProperties.size() == pb::kDefaultStyle + 1);

}  // namespace

const host::ComponentType& pictureButtonType() {
  // Built once, on the first call.
  static const host::ComponentType type = {
      "超级按钮", "SuperBtn", "a push button drawn with pictures", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<PictureButton>};
  return type;
}

const host::SupportLibrary& pictureButtonLibrary() {
  // A library registering this single component type under kPictureButtonType.
  static const KindLibrary library({{kPictureButtonType, pictureButtonType()}});
  return library.descriptor();
}

}  // namespace zelvo::components
