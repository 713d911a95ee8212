// The `Label` kind: static text, left-aligned on one line unless the caption
// holds line breaks or is wider than its box.
#include "components/control_support.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "platform/qtext.h"

#include <QLabel>
#include <QCoreApplication>
#include <QEvent>
#include <QTextLayout>

#include <algorithm>

namespace zelvo::components {
namespace {

using namespace controls;
using templates::LabelData;

class LabelWidget : public QLabel {
 public:
  using QLabel::QLabel;
  void setBorder(Border border) {
    border_ = border;
    const int w = borderWidth(border);
    setContentsMargins(w, w, w, w);
    fitHeight();
    update();
  }
  void setCaption(const QString& caption) {
    setText(caption);
    fitHeight();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (fitPosted_) fitNow();
    if (wraps()) {
      paintWrapped(text(), contentsRect());
    } else {
      QLabel::paintEvent(e);
    }
    QPainter p(this);
    paintBorder(p, *this, border_);
  }
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    // A fit's own resize of a hidden label arrives when it is shown.
    if (fitting_ || e->size() == fitSize_) return;
    boxHeight_ = height();  // the height the component was given
    fitHeight();
  }
  void changeEvent(QEvent* e) override {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange) fitHeight();
  }
  bool event(QEvent* e) override {
    if (e->type() != fitEvent()) return QLabel::event(e);
    if (fitPosted_) fitNow();
    return true;
  }

 private:
  int em() const { return font().pixelSize() > 0 ? font().pixelSize() : fontMetrics().height(); }
  int boxHeight() const { return boxHeight_ >= 0 ? boxHeight_ : height(); }

  // A caption a glyph or less too wide stays on its line (the designed
  // captions are drawn a pixel or two wider by our faces); a longer one
  // wraps, where its box has room for two lines of the designed font.
  bool wraps() const {
    const QString caption = text();
    const QMargins m = contentsMargins();
    const int width = this->width() - m.left() - m.right();
    // Measured last: a box of one line never wraps, whatever the caption.
    return !caption.contains(QLatin1Char('\n')) && boxHeight() - m.top() - m.bottom() >= 2 * em() &&
           fontMetrics().horizontalAdvance(caption) > width + em();
  }

  void layOut(QTextLayout& layout, int width) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int y = 0;; y += fontMetrics().lineSpacing()) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
    }
    layout.endLayout();
  }

  // Wrapped lines keep the font's own line spacing. The designed box holds
  // two lines of a 12-pixel face with no leading; ours need more, so the
  // label grows downward as far as its window shows it, and goes back to
  // its box when the caption fits again.
  // A label not showing is measured once the event loop runs, or when it is
  // first painted, if sooner: a window's controls are all made and shown
  // before the first text is measured, which loads the fonts.
  void fitHeight() {
    if (isVisible()) {
      fitNow();
    } else if (!fitPosted_) {
      fitPosted_ = true;
      QCoreApplication::postEvent(this, new QEvent(fitEvent()));
    }
  }
  static QEvent::Type fitEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  void fitNow() {
    fitPosted_ = false;
    int target = boxHeight();
    if (wraps()) {
      QTextLayout layout(text(), font(), this);
      const QMargins m = contentsMargins();
      layOut(layout, width() - m.left() - m.right());
      const int needed = layout.lineCount() * fontMetrics().lineSpacing() + m.top() + m.bottom();
      const int shown = window()->height() - mapTo(window(), QPoint(0, 0)).y();
      target = std::max(target, std::min(needed, shown));
    }
    if (target == height()) return;
    fitting_ = true;
    resize(width(), target);
    fitting_ = false;
    fitSize_ = size();
  }

  void paintWrapped(const QString& caption, const QRect& area) {
    QPainter p(this);
    p.setClipRect(area);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QTextLayout layout(caption, font(), this);
    layOut(layout, area.width());
    const int used = layout.lineCount() * fontMetrics().lineSpacing();
    layout.draw(&p, QPointF(area.left(), area.top() + std::max(0, (area.height() - used) / 2)));
  }

  Border border_ = Border::kNone;
  int boxHeight_ = -1;
  bool fitting_ = false;
  QSize fitSize_;
  bool fitPosted_ = false;
};

class LabelObject : public KindObject {
 public:
  static LabelObject* create(const host::CreateParams& p) {
    return createControl<LabelObject>(p, templates::readLabelData);
  }

  LabelObject(const host::CreateParams& p, LabelData data) : KindObject(p), data_(std::move(data)) {
    label_ = new LabelWidget(p.parent);
    label_->setTextFormat(Qt::PlainText);  // a caption is never markup
    // The designed sizes fit one line of a 12-pixel font with no leading
    // ("高分名字表" is 12 pixels high, "固定为" 35 wide). Our CJK faces have
    // taller lines, so the line is centred in the box, and nothing wraps:
    // Qt would break between ideographs where the designed captions do not.
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setWordWrap(false);
    adopt(label_, p);
    label_->setCaption(captionText());
    label_->setFont(fontFrom(data_.font));
    label_->setBorder(standardBorder(data_.border));
    applyColour(label_, QPalette::WindowText, data_.textColour);
  }

  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    switch (index + 8) {
      case label::kCaption:
        data_.caption = std::string(textArgument(value));
        label_->setCaption(captionText());
        return 0;
      case label::kBorder: data_.border = word; label_->setBorder(standardBorder(word)); return 0;
      case label::kTextColour: data_.textColour = word; applyColour(label_, QPalette::WindowText, word); return 0;
      case label::kFont:
        if (auto font = fontArgument(value)) {
          data_.font = *font;
          label_->setFont(fontFrom(data_.font));
        }
        return 0;
      case 18: data_.furtherBlob18 = bytesArgument(value); return 0;
      case 27: data_.furtherText27 = std::string(textArgument(value)); return 0;
      case 28: data_.furtherText28 = std::string(textArgument(value)); return 0;
      default:
        if (std::uint32_t* field = wordField(index + 8)) *field = word;
        return 0;
    }
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case label::kCaption: *value = scratch_.text(data_.caption); return;
      case label::kFont: *value = fontResult(scratch_, data_.font); return;
      case 18: *value = scratch_.byteSet(data_.furtherBlob18); return;
      case 27: *value = scratch_.text(data_.furtherText27); return;
      case 28: *value = scratch_.text(data_.furtherText28); return;
      default:
        if (const std::uint32_t* field = wordField(index + 8)) *value = *field;
        return;
    }
  }

  templates::Bytes save() const { return templates::writeLabelData(data_); }

 private:
  QString captionText() const { return platform::fromGbk(data_.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

  std::uint32_t* wordField(int property) {
    switch (property) {
      case 9: return &data_.further9;
      case label::kBorder: return &data_.border;
      case 11: return &data_.further11;
      case 12: return &data_.further12;
      case 13: return &data_.further13;
      case 14: return &data_.further14;
      case label::kTextColour: return &data_.textColour;
      case 17: return &data_.further17;
      case 19: return &data_.further19;
      case 20: return &data_.further20;
      case 21: return &data_.further21;
      case 22: return &data_.further22;
      case 23: return &data_.further23;
      case 24: return &data_.further24;
      case 25: return &data_.further25;
      case 26: return &data_.further26;
      default: return nullptr;
    }
  }

  LabelData data_;
  LabelWidget* label_ = nullptr;
  PropertyScratch scratch_;
};

constexpr host::PropertyRow kOwnRows[] = {
    {"标题", "Caption", "", kTextKind, nullptr},     {"设置9", "Setting9", "", kWordKind, nullptr},
    {"边框", "Border", "", kPickKind, nullptr},      {"设置11", "Setting11", "", kWordKind, nullptr},
    {"颜色12", "Colour12", "", kWordKind, nullptr},  {"颜色13", "Colour13", "", kWordKind, nullptr},
    {"颜色14", "Colour14", "", kWordKind, nullptr},  {"字体", "Font", "", kFontKind, nullptr},
    {"文本颜色", "TextColor", "", kWordKind, nullptr}, {"颜色17", "Colour17", "", kWordKind, nullptr},
    {"数据18", "Data18", "", kBlobKind, nullptr},    {"设置19", "Setting19", "", kWordKind, nullptr},
    {"设置20", "Setting20", "", kWordKind, nullptr}, {"颜色21", "Colour21", "", kWordKind, nullptr},
    {"颜色22", "Colour22", "", kWordKind, nullptr},  {"颜色23", "Colour23", "", kWordKind, nullptr},
    {"设置24", "Setting24", "", kWordKind, nullptr}, {"设置25", "Setting25", "", kWordKind, nullptr},
    {"设置26", "Setting26", "", kWordKind, nullptr}, {"文本27", "Text27", "", kTextKind, nullptr},
    {"文本28", "Text28", "", kTextKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnRows);

}  // namespace

const host::ComponentType& labelType() {
  static const host::ComponentType type = {
      "标签", "Label", "static text", host::kTypeRaisesEvents, static_cast<std::uint32_t>(kProperties.size()),
      kProperties.data(), kindOperations<LabelObject>};
  return type;
}

}  // namespace zelvo::components
