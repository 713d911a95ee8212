/*
 * Supplies a fake support library of five kinds for host tests, reached through fakeLibrary: each
 * kind's interface table hands the host a create function and property get, set and save functions
 * that all work on FakeObject. Create builds the Qt widgets, copies the record's fields into the
 * object and logs it in createdObjects, so tests can find the objects the host made. The remaining
 * functions build window templates and serialise them into the bytes the host reads.
 */
#include "tests/support/fake_kinds.h"

#include "host/blocks.h"
#include "platform/geometry.h"

#include <QStackedWidget>

#include <cstdio>
#include <cstring>

namespace zelvo::testing {

// A page number outside pages falls back to the object's own widget, so every kind but Pages
// answers any page with itself.
QWidget* FakeObject::pageWidget(int page) {
  if (page >= 0 && static_cast<std::size_t>(page) < pages.size()) return pages[static_cast<std::size_t>(page)];
  return widget();
}

// The page is recorded for every kind, but only a stacked widget actually switches what it shows.
void FakeObject::setCurrentPage(int page) {
  page_ = page;
  if (auto* stack = qobject_cast<QStackedWidget*>(widget())) stack->setCurrentIndex(page);
}

// A function-local static that nothing here clears, so it keeps growing across tests.
std::vector<CreatedObject>& createdObjects() {
  static std::vector<CreatedObject> objects;
  return objects;
}

namespace {

// The window kind is a top-level widget that deletes itself on close, placed by its outer frame;
// Pages is a stacked widget holding three empty pages; every other kind is a plain child of the
// parent.
host::ComponentObject* create(const host::CreateParams& p, host::TypeTag type) {
  // Kind data "FAIL" refuses creation, like a version the kind does not know.
  if (p.data.size() == 4 && std::memcmp(p.data.data(), "FAIL", 4) == 0) return nullptr;
  QWidget* w = nullptr;
  FakeObject* o = nullptr;
  if (type == kWindowType) {
    w = new QWidget(nullptr, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    platform::moveOuter(w, {p.left, p.top});
    platform::resizeOuter(w, {p.width, p.height});
    o = new FakeObject(w);
  } else if (type == kPagesType) {
    auto* stack = new QStackedWidget(p.parent);
    stack->setGeometry(p.left, p.top, p.width, p.height);
    o = new FakeObject(stack);
    for (int k = 0; k < 3; ++k) {
      auto* page = new QWidget;
      stack->addWidget(page);
      o->pages.push_back(page);
    }
  } else {
    w = new QWidget(p.parent);
    w->setGeometry(p.left, p.top, p.width, p.height);
    o = new FakeObject(w);
  }
  // Only the window kind is left without tab focus.
  o->widget()->setEnabled((p.style & host::kStyleDisabled) == 0);
  if (type != kWindowType) o->widget()->setFocusPolicy(Qt::TabFocus);
  o->controlId = p.controlId;
  o->createStyle = p.style;
  o->preTranslates = p.data.size() == 4 && std::memcmp(p.data.data(), "PRET", 4) == 0;
  o->createdFrom.assign(p.data.begin(), p.data.end());
  // The first four bytes of kind data become the style, which is the same four bytes
  // saveProperties writes back out.
  if (!p.data.empty() && p.data.size() >= 4) std::memcpy(&o->style, p.data.data(), 4);
  createdObjects().push_back({p.component, o});
  return o;
}

// Gives each kind a create function with the plain signature the host expects, fixed to one type
// tag.
template <host::TypeTag T>
host::ComponentObject* createAs(const host::CreateParams& p) {
  return create(p, T);
}

// Adding 8 turns the host's index into a BoxProperty number, matching the row position in kRows:
// index 0 is row 8, text. Style is the only property that returns 1; the others and unknown
// indexes return 0.
int setProperty(host::ComponentObject* object, int index, std::uint64_t value) {
  auto* o = static_cast<FakeObject*>(object);
  switch (index + 8) {
    case kBoxText: o->text = std::string(host::textOf(host::toPointer<const char>(value))); return 0;
    case kBoxCount: o->count = static_cast<std::int32_t>(value); return 0;
    case kBoxChecked: o->checked = static_cast<std::int32_t>(value); return 0;
    case kBoxFont: {
      const auto bytes = host::byteSetOf(host::toPointer<const std::byte>(value));
      o->font.assign(bytes.begin(), bytes.end());
      return 0;
    }
    case kBoxStyle: o->style = static_cast<std::int32_t>(value); return 1;
    case kBoxPick: o->pick = static_cast<std::int32_t>(value); return 0;
    default: return 0;
  }
}

// The text pointer stays valid only while the object's text is unchanged; empty text reads as 0.
void getProperty(host::ComponentObject* object, int index, std::uint64_t* value) {
  auto* o = static_cast<FakeObject*>(object);
  thread_local std::vector<std::byte> block;
  switch (index + 8) {
    case kBoxText: *value = o->text.empty() ? 0 : host::fromPointer(o->text.c_str()); return;
    case kBoxCount: *value = static_cast<std::uint32_t>(o->count); return;
    case kBoxChecked: *value = static_cast<std::uint32_t>(o->checked); return;
    // The font comes back as an 8-byte header of 1 and the length, then the bytes; three font
    // bytes give an 11-byte block. The block is thread_local and reused, so the pointer lasts
    // until the next font read on the same thread.
    case kBoxFont: {
      if (o->font.empty()) {
        *value = 0;
        return;
      }
      block.assign(8, std::byte{0});
      const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(o->font.size())};
      std::memcpy(block.data(), header, 8);
      block.insert(block.end(), o->font.begin(), o->font.end());
      *value = host::fromPointer(block.data());
      return;
    }
    case kBoxStyle: *value = static_cast<std::uint32_t>(o->style); return;
    case kBoxPick: *value = static_cast<std::uint32_t>(o->pick); return;
    default: *value = 0;
  }
}

std::byte* saveProperties(host::ComponentObject* object, std::size_t* size) {
  auto* o = static_cast<FakeObject*>(object);
  *size = 4;
  auto* block = static_cast<std::byte*>(std::malloc(4));
  std::memcpy(block, &o->style, 4);
  return block;
}

// Codes other than these four get nullptr.
template <host::TypeTag T>
host::AnyOperation iface(host::InterfaceCode code) {
  switch (code) {
    case host::InterfaceCode::kCreate: return reinterpret_cast<host::AnyOperation>(&createAs<T>);
    case host::InterfaceCode::kSetProperty: return reinterpret_cast<host::AnyOperation>(&setProperty);
    case host::InterfaceCode::kGetProperty: return reinterpret_cast<host::AnyOperation>(&getProperty);
    case host::InterfaceCode::kSaveProperties: return reinterpret_cast<host::AnyOperation>(&saveProperties);
    default: return nullptr;
  }
}

// The first eight rows are shared by every kind; the own properties of the box start at row 8.
constexpr host::PropertyRow kRows[] = {
    {"left", "left", "", 1000, nullptr},    {"top", "top", "", 1000, nullptr},
    {"width", "width", "", 1000, nullptr},  {"height", "height", "", 1000, nullptr},
    {"tag", "tag", "", 1005, nullptr},      {"visible", "visible", "", 1003, nullptr},
    {"disabled", "disabled", "", 1003, nullptr}, {"pointer", "pointer", "", 1011, nullptr},
    {"text", "text", "", 1005, nullptr},    {"count", "count", "", 1000, nullptr},
    {"checked", "checked", "", 1003, nullptr}, {"font", "font", "", 1013, nullptr},
    {"style", "style", "", 1000, nullptr},  {"pick", "pick", "", 1006, nullptr},
};
constexpr std::uint32_t kRowCount = sizeof kRows / sizeof kRows[0];

// Every kind but Box lists only the eight shared rows; Box lists all fourteen.
constexpr host::ComponentType kTypes[] = {
    {"窗口", "window", "", 0x44, 8, kRows, iface<kWindowType>},
    {"盒子", "Box", "", 0x44, kRowCount, kRows, iface<kBoxType>},
    {"页面", "Pages", "", 0x44, 8, kRows, iface<kPagesType>},
    {"静默", "Silent", "", 0x00, 8, kRows, iface<kSilentType>},
    {"自显", "SelfShown", "", 0x8044, 8, kRows, iface<kSelfShownType>},
};

// Prints markers that tests can look for on stderr, and answers 0 to every notification.
std::intptr_t notify(int code, std::uintptr_t p1, std::uintptr_t) {
  if (code == host::kNotifyInit && p1 == 0) std::fprintf(stderr, "NOTIFY 1 WITHOUT SERVICE\n");
  if (code == host::kNotifyShutdown) std::fprintf(stderr, "NOTIFY 6\n");
  return 0;
}

constexpr host::SupportLibrary kLibrary = {sizeof kTypes / sizeof kTypes[0], kTypes, notify};

}  // namespace

const host::SupportLibrary* fakeLibrary() { return &kLibrary; }

templates::ComponentRecord record(templates::ComponentId id, host::TypeTag type, int left, int top, int width,
                                  int height, std::uint32_t flags) {
  templates::ComponentRecord r;
  r.id = id;
  r.type = type;
  r.left = left;
  r.top = top;
  r.width = width;
  r.height = height;
  r.flags = flags;
  return r;
}

// The window's own record comes first, always 300 by 200 at 50, 50 with flags 1, followed by the
// components in the order given.
templates::WindowTemplate windowTemplate(host::WindowId id, templates::ComponentId ownId,
                                         std::vector<templates::ComponentRecord> components) {
  templates::WindowTemplate w;
  w.id = id;
  w.records.reserve(components.size() + 1);
  w.records.emplace_back(std::in_place_type<templates::ComponentRecord>,
                         record(ownId, kWindowType, 50, 50, 300, 200, 1));
  for (auto& c : components) w.records.emplace_back(std::in_place_type<templates::ComponentRecord>, std::move(c));
  return w;
}

std::vector<std::byte> serialize(std::vector<templates::WindowTemplate> windows) {
  templates::TemplateData data;
  data.windows = std::move(windows);
  return templates::writeTemplateData(data);
}

}  // namespace zelvo::testing
