/*
 * Redraws a set of standard controls (push, check and radio buttons, group boxes, combo and spin
 * boxes, line edits and text areas) in one of three looks. skin::apply first switches off any
 * current skin. For looks 1 to 3 it then gives each qualifying widget a SkinStyle proxy over the
 * style newDesktopStyle returns, and marks the widget with the look number. An application-wide
 * event filter takes widgets made later as they are polished. SkinStyle draws only for marked
 * widgets and hands everything else to its base style, and switchOff returns every taken widget to
 * the application style; the host reaches all this through skinControls.
 */
#include "components/control_skin.h"
#include "components/kind_support.h"

#include "host/values.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextBrowser>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <vector>

namespace zelvo::components {
namespace {

// The mark on a taken-over widget: its look number.
constexpr char kMark[] = "zelvoSkin";
// Set on widgets whose hover tracking the skin switched on.
constexpr char kHoverMark[] = "zelvoSkinHover";
// Set on drop-down lists whose selection colours the skin set.
constexpr char kPaletteMark[] = "zelvoSkinPalette";

// One look: colours and line widths; everything is drawn from these.
struct Look {
  // Hot is the hovered state; faces also have a pressed colour.
  QColor border, borderHot, face, faceHot, facePressed;
  QColor accent;   // focus ring, checked marks, default button
  QColor onAccent;  // the tick and dot on an accent fill
  QColor glyph;    // chevrons
  QColor disabledBorder, disabledFace, disabledGlyph;
  QColor text;  // button text; invalid: the palette's
  QColor focusFill;  // the inside of a focused field; invalid: unchanged
  qreal line;   // border width in device-independent pixels
  qreal focusLine;
  qreal radius;
};

const Look& look(int style) {
  static const std::array<Look, 3> looks = {{
      // 1: flat and light, the green of the start button for focus and marks.
      {.border = QColor(0xC4, 0xCA, 0xD0), .borderHot = QColor(0x86, 0xB8, 0x96), .face = QColor(0xFC, 0xFC, 0xFD),
       .faceHot = QColor(0xEF, 0xF7, 0xF1), .facePressed = QColor(0xDC, 0xEE, 0xE1), .accent = QColor(0x3A, 0x9E, 0x5C),
       .onAccent = Qt::white, .glyph = QColor(0x5B, 0x66, 0x70), .disabledBorder = QColor(0xDD, 0xE0, 0xE3),
       .disabledFace = QColor(0xF4, 0xF5, 0xF6), .disabledGlyph = QColor(0xB4, 0xB9, 0xBE), .text = QColor(),
       .focusFill = QColor(), .line = 1.0, .focusLine = 1.0, .radius = 2.5},
      // 2: a darker accent on cooler greys.
      {.border = QColor(0x8E, 0x97, 0xA0), .borderHot = QColor(0x4E, 0x6B, 0x5A), .face = QColor(0xE9, 0xEC, 0xEF),
       .faceHot = QColor(0xDC, 0xE3, 0xE0), .facePressed = QColor(0xC9, 0xD4, 0xCE), .accent = QColor(0x1D, 0x5E, 0x3A),
       .onAccent = Qt::white, .glyph = QColor(0x36, 0x3E, 0x46), .disabledBorder = QColor(0xC2, 0xC7, 0xCC),
       .disabledFace = QColor(0xEE, 0xEF, 0xF1), .disabledGlyph = QColor(0xA3, 0xA9, 0xAF), .text = QColor(),
       .focusFill = QColor(), .line = 1.0, .focusLine = 1.5, .radius = 2.5},
      // 3: high contrast, black on white with thick borders; a focused field
      // too low for a thicker ring turns yellow.
      {.border = Qt::black, .borderHot = Qt::black, .face = Qt::white, .faceHot = QColor(0xE4, 0xE4, 0xE4),
       .facePressed = QColor(0xC8, 0xC8, 0xC8), .accent = Qt::black, .onAccent = Qt::white, .glyph = Qt::black,
       .disabledBorder = QColor(0x80, 0x80, 0x80), .disabledFace = Qt::white, .disabledGlyph = QColor(0x80, 0x80, 0x80),
       .text = Qt::black, .focusFill = QColor(0xFF, 0xF2, 0x9E), .line = 2.0, .focusLine = 3.0, .radius = 2.0},
  }};
  // style must be 1 to 3, since it indexes style - 1; apply filters out other values before any
  // SkinStyle is built.
  return looks[static_cast<std::size_t>(style - 1)];
}

bool isOn(const QStyleOption* o, QStyle::StateFlag f) { return (o->state & f) != 0; }

// A rounded box whose stroke lies inside rect, crisp at any scale.
QPainterPath boxPath(const QRectF& rect, qreal line, qreal radius) {
  QPainterPath path;
  // Inset by half the line so the stroke, centred on the path, stays within rect: a 20-pixel box
  // with a 2-pixel line gets a path from 1 to 19, and its stroke covers 0 to 20.
  const qreal h = line / 2;
  path.addRoundedRect(rect.adjusted(h, h, -h, -h), radius, radius);
  return path;
}

void drawBox(QPainter* p, const QRectF& rect, const QBrush& fill, const QColor& stroke, qreal line, qreal radius) {
  // save and restore keep the antialiasing hint from leaking to later drawing; a NoBrush fill
  // draws only the stroke.
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QPainterPath path = boxPath(rect, line, radius);
  if (fill.style() != Qt::NoBrush) p->fillPath(path, fill);
  p->strokePath(path, QPen(stroke, line));
  p->restore();
}

// A chevron pointing down (or up) centred in rect.
void drawChevron(QPainter* p, const QRectF& rect, const QColor& colour, qreal line, bool up = false) {
  // Half the arm span is 42% of the shorter side, halved and held between 2.5 and 4: a 16 by 20
  // rect gives w = 6.72 and half = 3.36, and the tip sits 1.68 below the centre (above when up),
  // with the arm ends as far above it.
  const qreal w = std::min(rect.width(), rect.height()) * 0.42;
  const qreal half = std::max(2.5, std::min(4.0, w / 2));
  const QPointF c = rect.center();
  const qreal dy = up ? -half / 2 : half / 2;
  QPainterPath path;
  path.moveTo(c.x() - half, c.y() - dy);
  path.lineTo(c.x(), c.y() + dy);
  path.lineTo(c.x() + half, c.y() - dy);
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->strokePath(path, QPen(colour, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p->restore();
}

// Fields lower than this many pixels get a border of at most one pixel.
constexpr int kRoomyField = 22;

// Declared ahead because polish needs it.
bool inDropDown(const QWidget* w);

// One instance per look, shared by every widget taken under that look. Each drawing entry first
// checks the widget's mark, so a widget reaching this style without it is drawn as the base style
// draws it.
class SkinStyle final : public QProxyStyle {
 public:
  // look_ refers into the static table inside look(), which lasts for the process; the base style
  // goes to QProxyStyle.
  SkinStyle(QStyle* base, int style) : QProxyStyle(base), look_(look(style)) {}

  int styleHint(StyleHint hint, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
    if (hint == skin::kDrawsBorderHint) return skin::owns(w) ? 1 : 0;
    if (hint == SH_ComboBox_Popup) return 0;  // drop-down lists stay lists, as without the skin
    return QProxyStyle::styleHint(hint, o, w, r);
  }

  void polish(QWidget* w) override {
    QProxyStyle::polish(w);
    // Hover must be on for State_MouseOver to reach line edits and text areas, so their borders
    // can turn borderHot. The mark records that the skin switched it on, so unpolish never clears
    // hover that a widget already had.
    if (!w->testAttribute(Qt::WA_Hover) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w))) {
      w->setAttribute(Qt::WA_Hover);
      w->setProperty(kHoverMark, true);
    }
    // The list's items paint their selection from the palette; only the two
    // roles are set, the rest keeps following the combo box.
    if (!w->isWindow() && inDropDown(w) && !w->testAttribute(Qt::WA_SetPalette)) {
      QPalette selection;
      selection.setColor(QPalette::Highlight, look_.accent);
      selection.setColor(QPalette::HighlightedText, look_.onAccent);
      w->setPalette(selection);
      w->setProperty(kPaletteMark, true);
    }
  }
  void unpolish(QWidget* w) override {
    // Only what polish itself changed is undone, as shown by the two marks.
    if (w->property(kHoverMark).isValid()) {
      w->setAttribute(Qt::WA_Hover, false);
      w->setProperty(kHoverMark, QVariant());
    }
    if (w->property(kPaletteMark).isValid()) {
      w->setPalette(QPalette());  // inherits again, as before
      w->setProperty(kPaletteMark, QVariant());
    }
    QProxyStyle::unpolish(w);
  }
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    // Unmarked widgets get the base drawing unchanged.
    if (!skin::owns(w)) return QProxyStyle::drawPrimitive(e, o, p, w);
    if (e == skin::kBorderElement) return drawFieldFrame(o, p, w);
    switch (e) {
      case PE_PanelButtonCommand: return drawButtonPanel(o, p, w);
      case PE_FrameDefaultButton: return;  // the panel shows it
      case PE_FrameFocusRect:
        if (qobject_cast<const QAbstractButton*>(w) != nullptr) return;  // the panel or mark shows it
        break;
      case PE_IndicatorCheckBox: return drawCheckMark(o, p);
      case PE_IndicatorRadioButton: return drawRadioMark(o, p);
      case PE_PanelLineEdit: return drawEditPanel(o, p);
      case PE_FrameLineEdit: return drawFieldFrame(o, p, w);
      case PE_Frame:
        // A drop-down list's frame is a window of its own; any other frame, such as a text area's,
        // is drawn as a field.
        if (w != nullptr && w->isWindow()) return drawListFrame(o, p);  // a drop-down list
        return drawFieldFrame(o, p, w);
      case PE_FrameGroupBox: {
        // Group boxes get an outline only, with no fill.
        const Look& k = look_;
        const bool enabled = isOn(o, State_Enabled);
        return drawBox(p, o->rect, Qt::NoBrush, enabled ? k.border : k.disabledBorder, k.line, k.radius);
      }
      default: break;
    }
    QProxyStyle::drawPrimitive(e, o, p, w);
  }

  void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    // Only look 3 sets a text colour, so only that look recolours button labels, and only on
    // enabled buttons, which leaves disabled text to the palette. The option is copied because o
    // is const.
    if (e == CE_PushButtonLabel && skin::owns(w) && look_.text.isValid() && isOn(o, State_Enabled)) {
      if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o)) {
        QStyleOptionButton copy(*b);
        copy.palette.setColor(QPalette::ButtonText, look_.text);
        return QProxyStyle::drawControl(e, &copy, p, w);
      }
    }
    QProxyStyle::drawControl(e, o, p, w);
  }

  void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                          const QWidget* w) const override {
    if (skin::owns(w)) {
      // Only combo and spin boxes are drawn whole here; other complex controls, and these two when
      // unmarked, go to the base style.
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(o); combo && c == CC_ComboBox)
        return drawCombo(combo, p, w);
      if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(o); spin && c == CC_SpinBox)
        return drawSpin(spin, p, w);
    }
    QProxyStyle::drawComplexControl(c, o, p, w);
  }

 private:
  const Look& look_;

  // Border colour by state: focus wins, then hover.
  QColor strokeFor(const QStyleOption* o, bool focus) const {
    // The checks run in order, so a focused, hovered field gets the accent, and a disabled one
    // gets the disabled border whatever else holds.
    if (!isOn(o, State_Enabled)) return look_.disabledBorder;
    if (focus) return look_.accent;
    if (isOn(o, State_MouseOver)) return look_.borderHot;
    return look_.border;
  }
  qreal lineFor(const QStyleOption* o, bool focus) const {
    // A focused but disabled control keeps the plain width.
    return focus && isOn(o, State_Enabled) ? look_.focusLine : look_.line;
  }
  // Fields hold a line of text in little room: a ring thicker than one
  // pixel would cover the glyphs of a low one.
  qreal fieldLineFor(const QStyleOption* o, bool focus) const {
    const qreal line = lineFor(o, focus);
    // In look 3 a focused 20-pixel edit drops from width 3 to 1, while a 24-pixel one keeps 3.
    return o->rect.height() < kRoomyField ? std::min<qreal>(line, 1.0) : line;
  }
  QBrush fieldFill(const QStyleOption* o, const QBrush& fill) const {
    // Only look 3 sets focusFill, so the other looks never change a field's fill.
    if (look_.focusFill.isValid() && isOn(o, State_HasFocus) && isOn(o, State_Enabled)) return look_.focusFill;
    return fill;
  }
  QColor faceFor(const QStyleOption* o, bool pressed) const {
    if (!isOn(o, State_Enabled)) return look_.disabledFace;
    if (pressed) return look_.facePressed;
    if (isOn(o, State_MouseOver)) return look_.faceHot;
    return look_.face;
  }
  // Buttons show the focus ring after keyboard use, fields whenever focused.
  static bool keyboardFocus(const QStyleOption* o) {
    return isOn(o, State_HasFocus) && isOn(o, State_KeyboardFocusChange);
  }

  void drawButtonPanel(const QStyleOption* o, QPainter* p, const QWidget* w) const {
    const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o);
    // A default push button that has focus shows the accent ring even when focus came from the
    // mouse.
    const bool isDefault = b != nullptr && (b->features & QStyleOptionButton::DefaultButton) != 0;
    const bool focus = keyboardFocus(o) || (isDefault && qobject_cast<const QPushButton*>(w) != nullptr &&
                                            isOn(o, State_HasFocus));
    // State_On counts as pressed, so a checked toggle button stays drawn down.
    const bool pressed = isOn(o, State_Sunken) || isOn(o, State_On);
    drawBox(p, o->rect, faceFor(o, pressed), strokeFor(o, focus), lineFor(o, focus), look_.radius);
  }

  void drawCheckMark(const QStyleOption* o, QPainter* p) const {
    const QRectF r = square(o->rect);
    const bool on = isOn(o, State_On), partial = isOn(o, State_NoChange), enabled = isOn(o, State_Enabled);
    const bool focus = keyboardFocus(o);
    const bool marked = on || partial;
    // Disabled takes precedence; otherwise a marked box fills with the accent and an empty one
    // follows hover and press.
    const QColor fill = !enabled ? look_.disabledFace : marked ? look_.accent : faceFor(o, isOn(o, State_Sunken));
    const QColor stroke = marked && enabled ? look_.accent : strokeFor(o, focus);
    // The corner radius is capped at a fifth of the side, so a 10-pixel box gets 2 instead of look
    // 1's 2.5.
    drawBox(p, r, fill, stroke, lineFor(o, focus), std::min(look_.radius, r.width() / 5));
    // A marked, enabled box already has an accent border, so focus adds a 1-pixel ring one pixel
    // outside it.
    if (focus && marked) drawBox(p, r.adjusted(-1, -1, 1, 1), Qt::NoBrush, look_.accent, 1.0, look_.radius);
    if (!marked) return;
    const QColor markColour = enabled ? look_.onAccent : look_.disabledGlyph;
    const qreal s = r.width();
    QPainterPath path;
    // The partial state draws a dash across the middle half; otherwise a tick through fixed
    // fractions of the side.
    if (partial) {
      path.moveTo(r.left() + 0.25 * s, r.center().y());
      path.lineTo(r.right() - 0.25 * s, r.center().y());
    } else {
      path.moveTo(r.left() + 0.22 * s, r.top() + 0.52 * s);
      path.lineTo(r.left() + 0.42 * s, r.top() + 0.72 * s);
      path.lineTo(r.left() + 0.78 * s, r.top() + 0.30 * s);
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The pen is an eighth of the side, at least 1.5: a 16-pixel box gets 2.
    p->strokePath(path, QPen(markColour, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->restore();
  }

  void drawRadioMark(const QStyleOption* o, QPainter* p) const {
    const QRectF r = square(o->rect);
    const bool on = isOn(o, State_On), enabled = isOn(o, State_Enabled);
    const bool focus = keyboardFocus(o);
    const qreal line = lineFor(o, focus);
    const QColor stroke = on && enabled ? look_.accent : strokeFor(o, focus);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Inset by half the line, as boxPath does, so the ring stays inside the square.
    const QRectF ring = r.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p->setBrush(faceFor(o, isOn(o, State_Sunken)));
    p->setPen(QPen(stroke, line));
    p->drawEllipse(ring);
    // A checked ring is already accent-coloured, so focus adds a thin ring half a pixel outside
    // it.
    if (focus && on) {
      p->setBrush(Qt::NoBrush);
      p->setPen(QPen(look_.accent, 1.0));
      p->drawEllipse(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    if (on) {
      // The dot's radius is 28% of the side: a 14-pixel mark gets 3.92.
      const qreal d = r.width() * 0.28;
      p->setPen(Qt::NoPen);
      p->setBrush(enabled ? look_.accent : look_.disabledGlyph);
      p->drawEllipse(r.center(), d, d);
    }
    p->restore();
  }

  void drawEditPanel(const QStyleOption* o, QPainter* p) const {
    const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(o);
    const QBrush base = fieldFill(o, o->palette.brush(QPalette::Base));
    // Unlike buttons, fields take the focus colour whenever they have focus, not only after
    // keyboard use.
    const bool focus = isOn(o, State_HasFocus);
    if (f == nullptr || f->lineWidth <= 0) {
      p->fillRect(o->rect, base);  // a frameless edit, or one whose kind draws its border
      return;
    }
    drawBox(p, o->rect, base, strokeFor(o, focus), fieldLineFor(o, focus), look_.radius);
  }

  // An edit's or a text area's border (also the kinds' own border element):
  // the corners outside it take the colour behind the control.
  void drawFieldFrame(const QStyleOption* o, QPainter* p, const QWidget* w) const {
    const bool focus = isOn(o, State_HasFocus);
    const qreal line = fieldLineFor(o, focus);
    const QRectF r = o->rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    outside.addRect(r);
    // outside is the rect minus the rounded outline, which leaves the four corners. Filling them
    // with the parent's Window brush hides the widget's square background there. Without a parent
    // the widget's own palette is used, and without a widget the option's palette.
    outside = outside.subtracted(boxPath(r, 0, look_.radius));
    const QWidget* behind = w != nullptr && w->parentWidget() != nullptr ? w->parentWidget() : w;
    p->fillPath(outside, behind != nullptr ? behind->palette().brush(QPalette::Window) : o->palette.brush(QPalette::Window));
    p->restore();
    drawBox(p, r, Qt::NoBrush, strokeFor(o, focus), line, look_.radius);
  }

  void drawListFrame(const QStyleOption* o, QPainter* p) const {
    p->save();
    // A square frame in the hovered border colour; the list is not rounded.
    p->setPen(QPen(isOn(o, State_Enabled) ? look_.borderHot : look_.disabledBorder, look_.line));
    p->setBrush(Qt::NoBrush);
    const qreal h = look_.line / 2;
    p->drawRect(QRectF(o->rect).adjusted(h, h, -h, -h));
    p->restore();
  }

  void drawCombo(const QStyleOptionComboBox* o, QPainter* p, const QWidget* w) const {
    const bool focus = isOn(o, State_HasFocus);
    // Editable boxes fill like a field; the others use the button face, drawn pressed while
    // State_On is set.
    const QBrush fill = o->editable ? o->palette.brush(QPalette::Base) : QBrush(faceFor(o, isOn(o, State_On)));
    drawBox(p, o->rect, isOn(o, State_Enabled) ? fieldFill(o, fill) : QBrush(look_.disabledFace),
            strokeFor(o, focus), fieldLineFor(o, focus), look_.radius);
    if ((o->subControls & SC_ComboBoxArrow) != 0) {
      const QRect arrow = proxy()->subControlRect(CC_ComboBox, o, SC_ComboBoxArrow, w);
      // The chevron is drawn only when the option asks for the arrow sub-control.
      drawChevron(p, arrow, isOn(o, State_Enabled) ? look_.glyph : look_.disabledGlyph, 1.5);
    }
  }

  void drawSpin(const QStyleOptionSpinBox* o, QPainter* p, const QWidget* w) const {
    const bool focus = isOn(o, State_HasFocus), enabled = isOn(o, State_Enabled);
    const qreal line = fieldLineFor(o, focus);
    // A frameless spin box draws only its buttons and separator.
    if (o->frame)
      drawBox(p, o->rect, enabled ? fieldFill(o, o->palette.brush(QPalette::Base)) : QBrush(look_.disabledFace),
              strokeFor(o, focus), line, look_.radius);
    if (o->buttonSymbols == QAbstractSpinBox::NoButtons) return;
    const QRect up = proxy()->subControlRect(CC_SpinBox, o, SC_SpinBoxUp, w);
    const QRect down = proxy()->subControlRect(CC_SpinBox, o, SC_SpinBoxDown, w);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(enabled ? look_.border : look_.disabledBorder, look_.line));
    const qreal x = up.left() + 0.5 * look_.line;
    // The separator sits at the up button's left edge and stops short of the top and bottom by the
    // border width, so it does not cross the border.
    p->drawLine(QPointF(x, o->rect.top() + line), QPointF(x, o->rect.bottom() + 1 - line));
    p->restore();
    const auto button = [&](const QRect& r, SubControl sc, QAbstractSpinBox::StepEnabledFlag can, bool upwards) {
      const bool active = (o->activeSubControls & sc) != 0;
      const bool able = enabled && (o->stepEnabled & can) != 0;
      // A button is highlighted only when the control is enabled, the button can step and it is
      // the active one while pressed or hovered. A button that cannot step gets a dimmed chevron.
      if (able && active && (isOn(o, State_Sunken) || isOn(o, State_MouseOver)))
        p->fillRect(QRectF(r).adjusted(look_.line, 0, -line, 0),
                    isOn(o, State_Sunken) ? look_.facePressed : look_.faceHot);
      drawChevron(p, r, able ? look_.glyph : look_.disabledGlyph, 1.25, upwards);
    };
    button(up, SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, true);
    button(down, SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, false);
  }

  static QRectF square(const QRect& r) {
    const int s = std::min(r.width(), r.height());
    // A 20 by 16 rect gives a 16-pixel square moved 2 pixels right.
    return QRectF(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
  }
};

// --- which widgets the skin takes over --------------------------------------

bool insideItemView(const QWidget* w) {
  // Any item view among the ancestors counts, so controls inside views keep the base look.
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p) != nullptr) return true;
  return false;
}

// A combo box's drop-down list: the pop-up frame and the view in it.
bool inDropDown(const QWidget* w) {
  // frame is the widget itself when it is a window, else its parent. It must be a window whose
  // parent is a combo box, and the widget must be either that window or an item view inside it.
  const QWidget* frame = w->isWindow() ? w : w->parentWidget();
  return frame != nullptr && frame->isWindow() && qobject_cast<const QComboBox*>(frame->parentWidget()) != nullptr &&
         (frame == w || qobject_cast<const QAbstractItemView*>(w) != nullptr);
}

bool takes(const QWidget* w) {
  if (w->testAttribute(Qt::WA_SetStyle)) return false;  // a style of its own: the owner's choice
  if (inDropDown(w)) return true;
  if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
      qobject_cast<const QRadioButton*>(w))
    return !insideItemView(w);
  if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w) ||
      qobject_cast<const QAbstractSpinBox*>(w))
    return true;
  if (qobject_cast<const QLineEdit*>(w)) {
    const QWidget* p = w->parentWidget();
    // Edits inside combo and spin boxes are drawn by their owner's complex control, so they are
    // not taken on their own.
    const bool field = p != nullptr && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
    return !field && !insideItemView(w);
  }
  // QTextBrowser is tested before QTextEdit because it derives from it, and browsers keep the base
  // look.
  if (qobject_cast<const QTextBrowser*>(w)) return false;
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Holds the current look number (0 when off), one style per look built on first use and kept for
// later switches, and every widget taken, so switching off can return each one.
class Skin final : public QObject {
 public:
  int style = 0;

  // Expects the skin to be off, as apply ensures by calling switchOff first: take skips widgets
  // that are already marked, which would keep the previous look. Existing widgets are taken here,
  // and later ones through the filter.
  void switchOn(int look) {
    style = look;
    if (!styles_[look - 1]) {
      styles_[look - 1] = new SkinStyle(newDesktopStyle(), look);
      styles_[look - 1]->setParent(qApp);  // outlives every widget that may still point at it
    }
    for (QWidget* w : QApplication::allWidgets()) take(w);
    qApp->installEventFilter(this);
  }

  void switchOff() {
    if (style == 0) return;
    qApp->removeEventFilter(this);
    style = 0;
    // Each control follows the application's style again, as before.
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
      // Widgets destroyed since they were taken read as null and are skipped.
      QWidget* w = it->data();
      if (w == nullptr) continue;
      w->setProperty(kMark, QVariant());
      // A null style returns the widget to the application style; the skin style's unpolish then
      // undoes the hover and palette changes it marked.
      w->setStyle(nullptr);
      w->update();
    }
    taken_.clear();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Polish reaches a widget before it is first shown, so new controls are skinned before their
    // first paint. Returning false lets every event continue.
    if (e->type() == QEvent::Polish && o->isWidgetType()) take(static_cast<QWidget*>(o));
    return false;
  }

 private:
  void take(QWidget* w) {
    // Marked widgets are skipped, so each widget appears in taken_ only once.
    if (w->property(kMark).isValid() || !takes(w)) return;
    w->setProperty(kMark, style);
    w->setStyle(styles_[style - 1]);
    // Before the vector would grow, entries for destroyed widgets are dropped. With capacity 8,
    // all slots full and 3 dead, 5 remain and the new entry fits without reallocating.
    if (taken_.size() == taken_.capacity()) std::erase_if(taken_, [](const QPointer<QWidget>& t) { return t.isNull(); });
    taken_.emplace_back(w);
    w->update();
  }

  // QPointer, so a slot reads null if its style has been deleted.
  std::array<QPointer<QStyle>, 3> styles_;
  std::vector<QPointer<QWidget>> taken_;
};

Skin& theSkin() {
  static Skin* skin = new Skin;  // lives as long as the process; holds no resources of its own
  return *skin;
}

}  // namespace

namespace skin {

void apply(int style) {
  if (qApp == nullptr) return;  // no controls without the application object
  Skin& s = theSkin();
  // Any value outside 1 to 3, including 0, leaves the skin off; a valid value then starts from a
  // clean state.
  s.switchOff();
  if (style >= 1 && style <= 3) s.switchOn(style);
}

// 0 while no skin is on.
int current() { return theSkin().style; }

// Decided by the mark alone, so a widget taken under any look counts.
bool owns(const QWidget* widget) { return widget != nullptr && widget->property(kMark).isValid(); }

}  // namespace skin

void skinControls(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  // A null argument array becomes an empty list, so argInt sees no arguments.
  const std::span<const host::CommandArg> list =
      args == nullptr ? std::span<const host::CommandArg>() : std::span<const host::CommandArg>(args, count);
  skin::apply(host::argInt(list, 0, 0));
}

}  // namespace zelvo::components
