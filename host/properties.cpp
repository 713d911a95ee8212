// Property reads and writes by window, component and property number.
#include "host/blocks.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/runtime_error.h"
#include "host/window_loader.h"
#include "platform/geometry.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace zelvo::host {
namespace {

using templates::ComponentRecord;

// Left and top are clamped to plus or minus this value and width and height to zero up to it, both
// in the record and on the live widget.
constexpr std::int32_t kPositionLimit = 32627;

// Property numbers 0 to 7 are kept by the host in the component record; 8 and above belong to the
// component's type and reach it as index property - 8.
enum CommonProperty : std::int32_t {
  kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kVisible = 5, kDisabled = 6, kPointer = 7,
};

struct Target {
  // The loaded window's components vector and the template's records share one index. Index 0 is
  // the window itself, which is why member loops start at 1 and recreate passes component 0 for
  // it.
  WindowTemplateState* window;
  std::size_t index;
  ComponentRecord* record;
  // This is also null when the component's object was never made or its widget has already been
  // destroyed, so every live access below checks for null first.
  LiveComponent* live;  // null while the window is not loaded
};

// Resolves a window and component to its record and, when usable, its live object. A missing
// window or record is reported through fail.
Target find(WindowId window, ComponentId component) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr) fail(msg::kWindowNotLoadedForAccess);
  const std::optional<std::size_t> index = recordIndex(*ws, component);
  ComponentRecord* record = index ? ws->tmpl.component(*index) : nullptr;
  if (record == nullptr) fail(msg::kNoSuchWindowOrComponent);
  LiveComponent* live = nullptr;
  // All three checks matter: the components vector can be shorter than the template, and the
  // QPointer widget turns null once Qt deletes the widget.
  if (ws->loaded && *index < ws->loaded->components.size() && ws->loaded->components[*index].object != nullptr &&
      !ws->loaded->components[*index].widget.isNull())
    live = &ws->loaded->components[*index];
  return {ws, *index, record, live};
}

// Word kinds travel as the low 32-bit word and eight-byte kinds as the whole value. Blob kinds are
// byte sets, and any other kind is treated as text.
bool isWordKind(std::uint16_t k) {
  return k == kWordKind || k == kIntegerKind || k == kPickKind || std::ranges::count(kFurtherWordKinds, k) > 0;
}
bool isEightByteKind(std::uint16_t k) { return k == kDoubleKind || k == kDateTimeKind; }
bool isBlobKind(std::uint16_t k) {
  return k == kBlobKind || k == kMediaKind || k == kPointerKind || std::ranges::count(kFurtherBlobKinds, k) > 0;
}

// Only the type's own properties pass: a property below 8 or past the type's property count raises
// error code 11. The type is handed back through the reference so callers can look up its
// interface operations.
const PropertyRow& ownRow(const Target& t, std::int32_t property, const ComponentType*& type) {
  type = findType(t.record->type);
  if (type == nullptr) fail(msg::kNoSuchWindowOrComponent);
  if (property < 8 || static_cast<std::uint32_t>(property) >= type->propertyCount) raiseError(11);
  return type->properties[property];
}

// The font record components keep: a 60-byte logical font.
struct FontRecord {
  // Height is stored negative, as a pixel height. Escapement and orientation are in tenths of a
  // degree, and a weight of 700 or more counts as bold.
  std::int32_t height, width, escapement, orientation, weight;
  std::uint8_t italic, underline, strikeOut, charset, precision, clip, quality, pitch;
  char face[32];
};
static_assert(sizeof(FontRecord) == 60);

// {angle, bold, italic, underline, strike-out, size in points, face name text}.
struct FontSummary {
  // Used for any font sub-field outside 0 to 6: the whole font in one block. Face points to a text
  // owned by whoever receives the block.
  std::int32_t angle, bold, italic, underline, strikeOut, points;
  char* face;
};

FontRecord defaultGuiFont() {
  FontRecord f{};
  const QFont font = QApplication::font();
  // A QFont set in points reports pixelSize -1, so 12 pixels stands in; the result is negated to
  // match the record's convention.
  f.height = -(font.pixelSize() > 0 ? font.pixelSize() : 12);
  f.weight = font.bold() ? 700 : 400;
  const std::string face = gbk("宋体");
  // The copy stops at 31 bytes and f starts zeroed, so the face always ends in a terminator.
  std::memcpy(f.face, face.data(), std::min(face.size(), sizeof f.face - 1));
  return f;
}

std::int32_t pointsOf(const FontRecord& f) {
  // Assumes 96 pixels per inch: a height of -16 gives 16 * 72 / 96 = 12 points.
  return static_cast<std::int32_t>(std::lround(std::abs(f.height) * 72.0 / 96.0));
}

std::uint64_t readFontSubField(const FontRecord& f, std::int32_t subField) {
  switch (subField) {
    // Tenths of a degree become whole degrees: an escapement of 900 reads as 90.
    case 0: return static_cast<std::uint32_t>(f.escapement / 10);
    case 1: return f.weight >= 700 ? 1 : 0;
    case 2: return f.italic != 0;
    case 3: return f.underline != 0;
    case 4: return f.strikeOut != 0;
    case 5: return static_cast<std::uint32_t>(pointsOf(f));
    // strnlen caps the length at 32 because a face copied in from a byte set may fill the array
    // with no terminator.
    case 6: return fromPointer(newText(std::string_view(f.face, strnlen(f.face, sizeof f.face))));
    default: {
      auto* s = static_cast<FontSummary*>(allocate(sizeof(FontSummary)));
      *s = {f.escapement / 10, f.weight >= 700, f.italic != 0, f.underline != 0, f.strikeOut != 0,
            pointsOf(f), newText(std::string_view(f.face, strnlen(f.face, sizeof f.face)))};
      return fromPointer(s);
    }
  }
}

void setFace(FontRecord& f, std::string_view face) {
  // An empty face, or one too long to leave room for a terminator, becomes the fallback face.
  if (face.empty() || face.size() > 31) face = "\xCB\xCE\xCC\xE5";  // 宋体
  std::memset(f.face, 0, sizeof f.face);
  std::memcpy(f.face, face.data(), face.size());
}

void writeFontSubField(FontRecord& f, std::int32_t subField, std::uint64_t value) {
  const auto word = static_cast<std::int32_t>(lowWord(value));
  switch (subField) {
    // Both fields take the angle, so text set at 45 degrees stores 450 in each.
    case 0: f.escapement = f.orientation = word * 10; break;
    // Clearing bold writes weight 0, not 400.
    case 1: f.weight = word != 0 ? 700 : 0; break;
    case 2: f.italic = word != 0; break;
    case 3: f.underline = word != 0; break;
    case 4: f.strikeOut = word != 0; break;
    // The inverse of pointsOf: 12 points gives a height of -16.
    case 5: f.height = -static_cast<std::int32_t>(std::lround(word * 96.0 / 72.0)); break;
    case 6: setFace(f, textOf(toPointer<const char>(value))); break;
    default: {
      const auto* s = toPointer<const FontSummary>(value);
      // A null summary leaves the font unchanged, and the unchanged record is still written back.
      if (s == nullptr) break;
      f.escapement = f.orientation = s->angle * 10;
      f.weight = s->bold != 0 ? 700 : 0;
      f.italic = s->italic != 0;
      f.underline = s->underline != 0;
      f.strikeOut = s->strikeOut != 0;
      f.height = -static_cast<std::int32_t>(std::lround(s->points * 96.0 / 72.0));
      setFace(f, textOf(s->face));
    }
  }
}

// Fetches the component's current font as a byte set and copies it out. A set shorter than the
// 60-byte record falls back to the default GUI font.
FontRecord currentFont(ComponentObject* object, GetPropertyOperation get, int index) {
  std::uint64_t raw = 0;
  if (get != nullptr) get(object, index, &raw);
  const std::span<const std::byte> data = byteSetOf(toPointer<const std::byte>(raw));
  if (data.size() < sizeof(FontRecord)) return defaultGuiFont();
  FontRecord f;
  std::memcpy(&f, data.data(), sizeof f);
  return f;
}

// Text and blob results are fresh copies made with newText and newByteSet, so the caller gets a
// new object each time.
std::uint64_t readOwn(const Target& t, std::int32_t property, std::int32_t subField) {
  if (t.live == nullptr) fail(msg::kWindowNotLoaded);
  const ComponentType* type = nullptr;
  const PropertyRow& row = ownRow(t, property, type);
  const auto get = operationOf<GetPropertyOperation>(type->iface, InterfaceCode::kGetProperty);
  const int index = property - 8;
  // Only the low 16 bits of a row's kind name the kind.
  const auto kind = static_cast<std::uint16_t>(row.kind & 0xFFFF);
  if (kind == kFontKind) return readFontSubField(currentFont(t.live->object, get, index), subField);
  std::uint64_t raw = 0;
  if (get != nullptr) get(t.live->object, index, &raw);
  if (isWordKind(kind)) return lowWord(raw);
  if (isEightByteKind(kind)) return raw;
  // Only a stored 1 reads as true; any other value reads as 0.
  if (kind == kLogicalKind) return lowWord(raw) == 1 ? 1 : 0;
  if (isBlobKind(kind)) return fromPointer(newByteSet(byteSetOf(toPointer<const std::byte>(raw))));
  return fromPointer(newText(textOf(toPointer<const char>(raw))));
}

void recreate(const Target& t, const ComponentType* type);

// Converts the value to the form the type's set operation takes. A type without a set operation
// ignores the write.
void writeOwn(const Target& t, std::int32_t property, std::int32_t subField, std::uint64_t value) {
  if (t.live == nullptr) fail(msg::kWindowNotLoaded);
  const ComponentType* type = nullptr;
  const PropertyRow& row = ownRow(t, property, type);
  const auto set = operationOf<SetPropertyOperation>(type->iface, InterfaceCode::kSetProperty);
  if (set == nullptr) return;
  const int index = property - 8;
  const auto kind = static_cast<std::uint16_t>(row.kind & 0xFFFF);
  std::uint64_t converted = value;
  std::byte* fontBlock = nullptr;
  static const char kEmpty[] = "";
  // A font is changed one sub-field at a time. The current record is read, the one field is
  // changed, and the whole record is sent as a temporary byte set that is released once set
  // returns.
  if (kind == kFontKind) {
    const auto get = operationOf<GetPropertyOperation>(type->iface, InterfaceCode::kGetProperty);
    FontRecord f = currentFont(t.live->object, get, index);
    writeFontSubField(f, subField, value);
    fontBlock = newByteSet(std::as_bytes(std::span(&f, 1)));
    converted = fromPointer(fontBlock);
  } else if (isWordKind(kind)) {
    auto w = static_cast<std::int32_t>(lowWord(value));
    // A negative pick value is stored as 0, so -3 becomes 0.
    if (kind == kPickKind && w < 0) w = 0;
    converted = static_cast<std::uint32_t>(w);
  } else if (kind == kLogicalKind) {
    converted = lowWord(value) != 0 ? 1 : 0;
  } else if (!isEightByteKind(kind) && !isBlobKind(kind) && value == 0) {
    converted = fromPointer(kEmpty);  // a null text is the empty text
  }
  // A return of 1 means the change takes effect only on a newly created object.
  const int recreateNeeded = set(t.live->object, index, converted);
  release(fontBlock);
  if (recreateNeeded == 1) recreate(t, type);
}

// The members of a re-created container move to the same page of the new
// object (the old one's page widgets go with it); a page the new object does
// not have hides them, as at loading.
void moveMembers(const Target& t, ComponentObject* fresh) {
  const templates::WindowTemplate& tmpl = t.window->tmpl;
  std::vector<LiveComponent>& components = t.window->loaded->components;
  // Only records whose container is this component move. A negative page counts as page 0.
  for (std::size_t k = 1; k < components.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    QWidget* w = components[k].widget.data();
    if (r == nullptr || w == nullptr || r->container != t.record->id) continue;
    const int page = std::max(containerPageOf(tmpl, *r), 0);
    QWidget* target = fresh->pageWidget(page);
    const bool shown = !w->isHidden();
    w->setParent(target);  // leaves it hidden
    // A member counts as hidden when it sits on a page above 0 but the new object has no separate
    // widget for that page, so it lands directly on the container.
    components[k].markedHidden = page > 0 && target == fresh->widget();
    if (shown && !components[k].markedHidden) w->show();
  }
}

// A component whose change needs a new object: save, create anew in place, swap.
void recreate(const Target& t, const ComponentType* type) {
  // The order matters. Pending messages are handled and events suppressed first. The old object
  // saves its properties into a block that builds the new one with the same parent, geometry, ids
  // and style. Only after the live entry points at the new object is the old one deleted.
  const auto save = operationOf<SavePropertiesOperation>(type->iface, InterfaceCode::kSaveProperties);
  const auto create = operationOf<CreateOperation>(type->iface, InterfaceCode::kCreate);
  if (save == nullptr || create == nullptr) return;
  processPendingMessages();
  suppressEvents();
  // A QPointer, so a focus widget destroyed along with the old object comes back null and is
  // skipped.
  QPointer<QWidget> focus = QApplication::focusWidget();
  ComponentObject* old = t.live->object;
  QWidget* oldWidget = old->widget();
  std::size_t size = 0;
  std::byte* saved = save(old, &size);
  CreateParams p;
  // A failed save passes an empty block rather than a stale size.
  p.data = {saved, saved == nullptr ? 0 : size};
  p.parent = oldWidget->parentWidget();
  const QRect geometry = oldWidget->geometry();
  p.left = geometry.left();
  p.top = geometry.top();
  p.width = geometry.width();
  p.height = geometry.height();
  p.window = static_cast<WindowId>(t.window->tmpl.id);
  p.component = t.index == 0 ? 0 : t.record->id;
  p.style = creationStyle(*type, *t.record);
  p.controlId = t.live->controlId;
  ComponentObject* fresh = create(p);
  release(saved);
  if (fresh == nullptr || fresh->widget() == nullptr) {
    delete fresh;
    resumeEvents();
    fail(msg::kNoSuchWindowOrComponent);
  }
  QWidget* newWidget = fresh->widget();
  publishRecord(newWidget, *t.record);
  newWidget->setGeometry(geometry);
  moveMembers(t, fresh);
  // Placing the new widget just under the old one keeps its position among its siblings once the
  // old widget goes.
  newWidget->stackUnder(oldWidget);
  if (t.live->cursor) newWidget->setCursor(*t.live->cursor);
  const bool wasVisible = !oldWidget->isHidden();
  const int page = old->currentPage();
  t.live->object = fresh;
  t.live->widget = newWidget;
  fresh->hostMessage(kHostMessageCreated);
  fresh->hostMessage(kHostMessageShown);
  if ((type->flags & kTypeNotifyParentOnRecreate) && t.window->loaded->components[0].object != nullptr)
    t.window->loaded->components[0].object->hostMessage(kHostMessageWindowReady);
  if (wasVisible) newWidget->show();
  fresh->setCurrentPage(page);
  // Set only while the old object is being destroyed, so code run by that destruction can tell it
  // apart from a real removal.
  state().recreating = true;
  delete old;
  state().recreating = false;
  if (focus) focus->setFocus();
  resumeEvents();
  processPendingMessages();
}

// True only when the container shows a different page and has no separate widget for this member's
// page. Then showing the member would put it on top of the wrong page.
bool onHiddenPage(const Target& t) {
  if (t.record->container == 0 || !t.window->loaded) return false;
  const int page = containerPageOf(t.window->tmpl, *t.record);
  const std::optional<std::size_t> ci = t.window->tmpl.indexOf(t.record->container);
  if (page < 0 || !ci) return false;
  ComponentObject* container = t.window->loaded->components[*ci].object;
  // With a widget per page, showing the member is right: its page hides it.
  return container != nullptr && container->currentPage() != page &&
         container->pageWidget(page) == container->widget();
}

QWidget* liveWidget(const Target& t) { return t.live != nullptr ? t.live->widget.data() : nullptr; }

// Left or top: kept in the record within the limit, and the live widget moved.
void setPosition(const Target& t, std::int32_t property, std::int32_t word) {
  // For example, 40000 becomes 32627.
  const std::int32_t v = std::clamp(word, -kPositionLimit, kPositionLimit);
  (property == kLeft ? t.record->left : t.record->top) = v;
  if (QWidget* w = liveWidget(t)) {
    // The other coordinate comes from the widget's current outer geometry, not from the record.
    const QRect g = platform::outerGeometry(w);
    platform::moveOuter(w, property == kLeft ? QPoint(v, g.top()) : QPoint(g.left(), v));
  }
}

// Width or height: kept in the record within the limit, and the live widget resized.
void setSize(const Target& t, std::int32_t property, std::int32_t word) {
  // A negative size becomes 0.
  const std::int32_t v = std::clamp(word, 0, kPositionLimit);
  (property == kWidth ? t.record->width : t.record->height) = v;
  if (QWidget* w = liveWidget(t)) {
    const QRect g = platform::outerGeometry(w);
    platform::resizeOuter(w, property == kWidth ? QSize(v, g.height()) : QSize(g.width(), v));
  }
}

// Showing leaves alone kinds that manage their visibility and members on a
// page that is not showing; the record keeps the flag either way.
void setVisible(const Target& t, bool visible) {
  ComponentRecord& r = *t.record;
  // The flag is stored before the live check, so a hidden or shown state set on an unloaded window
  // applies when it loads.
  r.flags = visible ? (r.flags | kFlagVisible) : (r.flags & ~kFlagVisible);
  QWidget* w = liveWidget(t);
  if (w == nullptr) return;
  if (!visible) {
    w->hide();
    return;
  }
  const ComponentType* type = findType(r.type);
  // Index 0 is the window, so a window is always shown even if its type manages its own
  // visibility.
  if (t.index != 0 && type != nullptr && (type->flags & kTypeOwnVisibility)) return;
  if (onHiddenPage(t)) return;
  w->show();
}

void setPointer(const Target& t, std::uint64_t value) {
  ComponentRecord& r = *t.record;
  const std::span<const std::byte> data = byteSetOf(toPointer<const std::byte>(value));
  // The record keeps its own copy of the bytes; the caller's byte set is not held.
  r.pointer.assign(data.begin(), data.end());
  if (t.live == nullptr) return;
  // When pointerCursor yields no cursor, the widget falls back to its inherited cursor.
  t.live->cursor = pointerCursor(r.pointer);
  if (QWidget* w = liveWidget(t)) {
    if (t.live->cursor)
      w->setCursor(*t.live->cursor);
    else
      w->unsetCursor();
    QCursor::setPos(QCursor::pos());  // the new shape shows at once
  }
}

}  // namespace

std::uint64_t getProperty(WindowId window, ComponentId component, std::int32_t property,
                          std::int32_t subField) {
  const Target t = find(window, component);
  ComponentRecord& r = *t.record;
  QWidget* w = liveWidget(t);
  // Live geometry wins over the record, since the record holds only what was loaded or last set.
  const QRect live = w != nullptr ? platform::outerGeometry(w) : QRect();
  switch (property) {
    case kLeft: return static_cast<std::uint32_t>(w != nullptr ? live.left() : r.left);
    case kTop: return static_cast<std::uint32_t>(w != nullptr ? live.top() : r.top);
    case kWidth: return static_cast<std::uint32_t>(w != nullptr ? live.width() : r.width);
    case kHeight: return static_cast<std::uint32_t>(w != nullptr ? live.height() : r.height);
    case kTag: return fromPointer(newText(r.tag));
    // isVisible also reflects hidden ancestors, while the record flag is the component's own
    // setting.
    case kVisible: return w != nullptr ? w->isVisible() : (r.flags & kFlagVisible) != 0;
    case kDisabled: return w != nullptr ? !w->isEnabled() : (r.flags & kFlagDisabled) != 0;
    case kPointer: return fromPointer(newByteSet(r.pointer));
    default: return readOwn(t, property, subField);
  }
}

void setProperty(WindowId window, ComponentId component, std::int32_t property, std::int32_t subField,
                 std::uint64_t value) {
  const Target t = find(window, component);
  ComponentRecord& r = *t.record;
  QWidget* w = liveWidget(t);
  const auto word = static_cast<std::int32_t>(lowWord(value));
  switch (property) {
    case kLeft:
    case kTop: setPosition(t, property, word); return;
    case kWidth:
    case kHeight: setSize(t, property, word); return;
    case kTag:
      // A null text pointer is read through textOf like any other; publishTag is reached even when
      // the window is not loaded and w is null.
      r.tag = std::string(textOf(toPointer<const char>(value)));
      publishTag(w, r.tag);
      return;
    case kVisible: setVisible(t, word != 0); return;
    case kDisabled: {
      const bool disabled = word != 0;
      r.flags = disabled ? (r.flags | kFlagDisabled) : (r.flags & ~kFlagDisabled);
      if (w != nullptr) w->setEnabled(!disabled);
      return;
    }
    case kPointer: setPointer(t, value); return;
    default: writeOwn(t, property, subField, value);
  }
}

}  // namespace zelvo::host
