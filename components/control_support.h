#pragma once
// What the controls share beyond kind_support.h: fonts and item lists as
// property values, borders, colours, focus, the list and combo boxes' item
// commands and sorted lists. Internal to components/.
#include "components/kind_support.h"
#include "host/component.h"
#include "host/values.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::components::controls {

// A byte-set value as owned bytes.
templates::Bytes bytesArgument(std::uint64_t value);
// A font value: no bytes is the kind's default font; a record the reader
// refuses is nullopt (the write is refused, the font stays).
std::optional<templates::Font> fontArgument(std::uint64_t value);

// Property reads of fonts and item values, through the kind's scratch.
std::uint64_t fontResult(PropertyScratch& scratch, const templates::Font& font);
std::uint64_t wordsResult(PropertyScratch& scratch, const std::vector<std::uint32_t>& words);
// The i-th 32-bit little-endian word of a byte set; 0 past its end.
std::uint32_t wordAt(std::span<const std::byte> bytes, std::size_t i);

// Item lists travel as one text, the items joined by CR LF.
std::string joinItems(const std::vector<std::string>& items);
std::vector<std::string> splitItems(std::string_view text);

// The borders the kinds draw, each a ring of borderWidth() pixels inside the
// control's rectangle.
enum class Border {
  kNone,
  kSunken,              // the client edge
  kRaised,
  kThinSunken,          // the static edge
  kSunkenRaised,
  kSingleLine,          // in the shadow colour
  kModalFrame,
  kSunkenInModalFrame,  // a client edge inside a modal frame
  kPlain,               // one line in the text colour
};
// The standard controls' border word (labels, edit boxes, list boxes): 0
// none, 1 sunken, 2 raised, 3 thin sunken, 4 sunken and raised, 5 single
// line. Other values draw none.
Border standardBorder(std::uint32_t word);
int borderWidth(Border border);
// A control's own border around its whole rectangle, in the colours of its
// palette; a skin that takes the control over draws it in its own look.
void paintBorder(QPainter& painter, const QWidget& widget, Border border);

// A scroll area (list box, multi-line edit) that draws one of those borders
// around its viewport.
template <class Area>
class BorderedArea : public Area {
 public:
  using Area::Area;
  void setBorder(Border border) {
    border_ = border;
    this->setFrameShape(QFrame::NoFrame);
    const int w = borderWidth(border);
    this->setViewportMargins(w, w, w, w);
    this->update();
  }

 protected:
  bool event(QEvent* e) override {
    const bool handled = Area::event(e);
    if (e->type() == QEvent::Paint) {
      QPainter p(this);
      paintBorder(p, *this, border_);
    }
    return handled;
  }

 private:
  Border border_ = Border::kNone;
};

// A widget that draws one of those borders around the one child it lays out.
class BorderFrame : public QWidget {
 public:
  explicit BorderFrame(QWidget* parent);
  void setBorder(Border border);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Border border_ = Border::kNone;
};

// A control's create operation: a control always sits on a window.
template <class Object, class Read>
Object* createControl(const host::CreateParams& params, Read read) {
  return params.parent == nullptr ? nullptr : createFrom<Object>(params, read);
}

// A colour word on a palette role for the enabled states; kDefaultColour
// restores the application's colour. Disabled widgets keep the platform look.
void applyColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t colour);
// The tab-stop style: without it a control takes the focus only by click.
void applyTabStop(QWidget* widget, const host::CreateParams& params);

// The item commands of the list box and the combo box, over a live object
// with count(), insertItem(position, text, value), removeAll(), itemText(i)
// and itemValue(i). Another kind's component is refused with the empty result.
template <class Box>
struct ItemCommands {
  static Box* target(std::uint32_t count, host::CommandArg* args) { return commandObject<Box>(count, args); }
  // -> integer
  static void itemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
    if (Box* box = target(count, args)) resultInt(result, box->count());
  }
  // (position, text[, item value]) -> the new item's index, or -1
  static void insertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
    Box* box = target(count, args);
    if (box == nullptr) return resultInt(result, -1);
    const auto a = argsOf(count, args);
    resultInt(result, box->insertItem(host::argInt(a, 1, -1), platform::fromGbk(host::argText(a, 2)),
                                      static_cast<std::uint32_t>(host::argInt(a, 3))));
  }
  static void removeAll(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
    if (Box* box = target(count, args)) box->removeAll();
  }
  // (index) -> text; empty (null) for an index out of range
  static void itemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
    Box* box = target(count, args);
    const int index = host::argInt(argsOf(count, args), 1, -1);
    resultText(result, box != nullptr && index >= 0 && index < box->count() ? box->itemText(index) : QString());
  }
  // (index) -> integer; 0 for an index out of range
  static void itemValue(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
    Box* box = target(count, args);
    const int index = host::argInt(argsOf(count, args), 1, -1);
    resultInt(result, box != nullptr && index >= 0 && index < box->count()
                          ? static_cast<std::int32_t>(box->itemValue(index))
                          : 0);
  }
};

// Sorted lists: case-insensitive order; a new item goes after equal ones.
bool sortsBefore(const QString& a, const QString& b);
int sortedPosition(const QStringList& items, const QString& text);

// A sunken two-line panel whose lines are one designed pixel thick at every
// device pixel ratio.
void drawSunkenPanel(QPainter& p, const QRect& r, const QPalette& pal);

}  // namespace zelvo::components::controls
