#pragma once
// What the standard controls share beyond kind_support.h: fonts and item
// lists as property values, borders, colours, focus, command results and
// sorted lists. Internal to components/.
#include "components/kind_support.h"
#include "host/component.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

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

// Borders shared by labels, edit boxes and list boxes: 0 none, 1 sunken,
// 2 raised, 3 thin sunken, 4 sunken and raised, 5 single line. Other values
// draw none.
int borderWidth(std::uint32_t border);
void paintBorder(QPainter& painter, const QRect& rect, std::uint32_t border, const QPalette& palette);
// A control's own border around its whole rectangle; a skin that takes the
// control over draws it in its own look.
void paintBorder(QPainter& painter, const QWidget& widget, std::uint32_t border);

// A scroll area (list box, multi-line edit) that draws one of those borders
// around its viewport.
template <class Area>
class BorderedArea : public Area {
 public:
  using Area::Area;
  void setBorder(std::uint32_t border) {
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
  std::uint32_t border_ = 0;
};

// A colour word on a palette role for the enabled states; kDefaultColour
// restores the application's colour. Disabled widgets keep the platform look.
void applyColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t colour);
// The tab-stop style: without it a control takes the focus only by click.
void applyTabStop(QWidget* widget, const host::CreateParams& params);

// Argument 0 of a command names the component: the object when it is of the
// kind, null (a refusal) when it is another kind.
template <class Object>
Object* commandObject(std::uint32_t count, host::CommandArg* args) {
  if (args == nullptr || count == 0) return nullptr;
  return commandTargetAs<Object>(std::span<const host::CommandArg>(args, count));
}
inline std::span<const host::CommandArg> argsOf(std::uint32_t count, const host::CommandArg* args) {
  return args == nullptr ? std::span<const host::CommandArg>() : std::span<const host::CommandArg>(args, count);
}
void resultInt(host::CommandResult* result, std::int32_t value);
void resultText(host::CommandResult* result, const QString& text);

// Sorted lists: case-insensitive order; a new item goes after equal ones.
bool sortsBefore(const QString& a, const QString& b);
int sortedPosition(const QStringList& items, const QString& text);

// Property kinds of the rows from 8.
inline constexpr std::uint32_t kText = 1005;
inline constexpr std::uint32_t kItemList = 1016;  // a text: items joined by CR LF
inline constexpr std::uint32_t kWord = 1000;
inline constexpr std::uint32_t kPick = 1006;
inline constexpr std::uint32_t kLogical = 1003;
inline constexpr std::uint32_t kBlob = 1009;
inline constexpr std::uint32_t kFont = 1013;

}  // namespace zelvo::components::controls
