/*
 * Converts property values to and from byte sets: fonts as log-font records, word lists as 32-bit
 * little-endian words, and item lists as one text joined by CR LF. It also maps the standard
 * border word to a Border, gives each Border its ring width, and paints it. The widget form of
 * paintBorder first asks the widget's style for the skin's hint; a style that answers non-zero
 * draws the skin's primitive, otherwise the palette-based painter draws the ring. BorderFrame
 * reserves that width as contents margins, so its child sits inside the ring.
 */
#include "components/control_support.h"

#include "components/control_skin.h"
#include "host/host_service.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cstring>

namespace zelvo::components::controls {

templates::Bytes bytesArgument(std::uint64_t value) {
  const std::span<const std::byte> bytes = byteSetArgument(value);
  return templates::Bytes(bytes.begin(), bytes.end());
}

std::optional<templates::Font> fontArgument(std::uint64_t value) {
  const std::span<const std::byte> bytes = byteSetArgument(value);
  // No bytes is a valid value, the default font, unlike an unreadable record, which gives nullopt.
  if (bytes.empty()) return templates::Font();
  auto record = templates::readLogFont(bytes);
  if (!record) return std::nullopt;
  return templates::Font(std::move(record).value());
}

std::uint64_t fontResult(PropertyScratch& scratch, const templates::Font& font) {
  // A font that tests false reads back as 0 rather than as an empty byte set.
  if (!font) return 0;
  return scratch.byteSet(templates::writeLogFont(*font));
}

std::uint64_t wordsResult(PropertyScratch& scratch, const std::vector<std::uint32_t>& words) {
  // Bytes are written low first: the word 0x11223344 becomes 44 33 22 11.
  std::vector<std::byte> bytes(words.size() * 4);
  for (std::size_t k = 0; k < words.size(); ++k)
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<std::byte>(words[k] >> (8 * b));
  return scratch.byteSet(bytes);
}

std::uint32_t wordAt(std::span<const std::byte> bytes, std::size_t i) {
  // Only whole words count: with 7 bytes, i = 1 is past 7 / 4 = 1 and reads 0.
  if (i >= bytes.size() / 4) return 0;
  std::uint32_t v = 0;
  for (std::size_t b = 0; b < 4; ++b) v |= std::to_integer<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
  return v;
}

std::string joinItems(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out += "\r\n";
    out += items[k];
  }
  return out;
}

// Inverse of joinItems: "a\r\nb" gives [a, b] and "a\r\n\r\nb" gives [a, "", b]. A single empty
// item joins to empty text, which splits back to no items.
std::vector<std::string> splitItems(std::string_view text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  for (;;) {
    const std::size_t end = text.find("\r\n");
    items.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
    if (text.empty()) break;  // a closing CR LF ends the last item
  }
  return items;
}

Border standardBorder(std::uint32_t word) {
  switch (word) {
    case 1: return Border::kSunken;
    case 2: return Border::kRaised;
    case 3: return Border::kThinSunken;
    case 4: return Border::kSunkenRaised;
    case 5: return Border::kSingleLine;
    default: return Border::kNone;
  }
}

// Each width matches the ring the palette painter draws; kSunkenInModalFrame is the 3-pixel modal
// frame plus a 2-pixel sunken panel inset by 3.
int borderWidth(Border border) {
  switch (border) {
    case Border::kSunken: case Border::kRaised: return 2;
    case Border::kThinSunken: case Border::kSingleLine: case Border::kPlain: return 1;
    case Border::kSunkenRaised: case Border::kModalFrame: return 3;
    case Border::kSunkenInModalFrame: return 5;
    case Border::kNone: return 0;
  }
  return 0;
}

namespace {

// The raised Windows panel gives two outer lines, and the Button-coloured rectangle one pixel
// further in gives the third of kModalFrame's 3 pixels.
void paintModalFrame(QPainter& p, const QRect& r, const QPalette& pal) {
  qDrawWinPanel(&p, r, pal, false);
  p.setPen(pal.color(QPalette::Button));
  p.drawRect(r.adjusted(2, 2, -3, -3));
}


void paintBorder(QPainter& p, const QRect& r, Border border, const QPalette& pal) {
  switch (border) {
    case Border::kSunken: qDrawWinPanel(&p, r, pal, true); break;
    case Border::kRaised: qDrawWinPanel(&p, r, pal, false); break;
    case Border::kThinSunken: qDrawShadePanel(&p, r, pal, true, 1); break;
    // An outer 1-pixel raised shade, then a 2-pixel sunken panel inside it, for 3 pixels in all.
    case Border::kSunkenRaised:
      qDrawShadePanel(&p, r, pal, false, 1);
      qDrawWinPanel(&p, r.adjusted(1, 1, -1, -1), pal, true);
      break;
    case Border::kSingleLine: qDrawPlainRect(&p, r, pal.color(QPalette::Shadow), 1); break;
    case Border::kModalFrame: paintModalFrame(p, r, pal); break;
    case Border::kSunkenInModalFrame:
      paintModalFrame(p, r, pal);
      qDrawWinPanel(&p, r.adjusted(3, 3, -3, -3), pal, true);
      break;
    case Border::kPlain: qDrawPlainRect(&p, r, pal.color(QPalette::WindowText), 1); break;
    case Border::kNone: break;
  }
}

}  // namespace

void paintBorder(QPainter& p, const QWidget& w, Border border) {
  if (border == Border::kNone) return;
  QStyle* style = w.style();
  QStyleOptionFrame frame;
  frame.initFrom(&w);
  // The skin's primitive reads the ring thickness from lineWidth.
  frame.lineWidth = borderWidth(border);
  if (style->styleHint(skin::kDrawsBorderHint, &frame, &w) != 0)
    style->drawPrimitive(skin::kBorderElement, &frame, &p, &w);
  else
    paintBorder(p, w.rect(), border, w.palette());
}

BorderFrame::BorderFrame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void BorderFrame::setBorder(Border border) {
  border_ = border;
  const int w = borderWidth(border);
  // Margins equal to the ring keep the laid-out child off the border, for example 2 pixels on each
  // side for kSunken.
  setContentsMargins(w, w, w, w);
  update();
}

void BorderFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintBorder(p, *this, border_);
}

void applyColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t colour) {
  // The default colour is the application palette's Active colour for this widget. Only Active and
  // Inactive are set, so the Disabled group keeps its own colour.
  const QColor c = colour == kDefaultColour ? QApplication::palette(widget).color(QPalette::Active, role)
                                            : colourFrom(colour);
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Active, role, c);
  pal.setColor(QPalette::Inactive, role, c);
  widget->setPalette(pal);
}

void applyTabStop(QWidget* widget, const host::CreateParams& params) {
  widget->setFocusPolicy((params.style & host::kStyleTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

bool sortsBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// The items must already be in sortsBefore order. Because upper_bound is used, "b" in [A, B, c]
// goes to position 2, after the equal B.
int sortedPosition(const QStringList& items, const QString& text) {
  const auto at = std::upper_bound(items.begin(), items.end(), text, sortsBefore);
  return static_cast<int>(at - items.begin());
}

// The sunken two-line panel, each line one designed pixel thick at every
// device pixel ratio. Qt's own panel draws one device pixel per line, which
// on a denser screen leaves the rest of the frame unpainted (the face paints
// opaquely, so that shows as a dark inner frame); at ratio 1 the two agree
// pixel for pixel.
void drawSunkenPanel(QPainter& p, const QRect& r, const QPalette& pal) {
  // Each line is a 1-unit fillRect that the painter scales with the device pixel ratio. Top and
  // left stop one pixel short, so bottom and right own the far corners.
  auto lines = [&p](const QRect& e, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(QRect(e.left(), e.top(), e.width() - 1, 1), topLeft);
    p.fillRect(QRect(e.left(), e.top(), 1, e.height() - 1), topLeft);
    p.fillRect(QRect(e.left(), e.bottom(), e.width(), 1), bottomRight);
    p.fillRect(QRect(e.right(), e.top(), 1, e.height()), bottomRight);
  };
  lines(r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
  // The inner Shadow and Midlight ring is drawn only when both sides exceed 4 pixels; smaller
  // rectangles get just the outer ring.
  if (r.width() > 4 && r.height() > 4)
    lines(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

}  // namespace zelvo::components::controls
