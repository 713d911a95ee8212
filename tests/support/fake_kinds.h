#pragma once
// A support library of small component kinds for host tests: a top-level
// window, a plain box with a few own properties, and a container with pages.
#include "host/component.h"
#include "host/values.h"
#include "templates/template_format.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace zelvo::testing {

inline constexpr host::TypeTag kWindowType = 0x00010001;
inline constexpr host::TypeTag kBoxType = 0x00010002;
inline constexpr host::TypeTag kPagesType = 0x00010003;
inline constexpr host::TypeTag kSilentType = 0x00010004;  // raises no events
inline constexpr host::TypeTag kSelfShownType = 0x00010005;  // manages its own visibility

// Own properties of the box, by property number.
enum BoxProperty : std::int32_t {
  kBoxText = 8,      // text
  kBoxCount = 9,     // word
  kBoxChecked = 10,  // logical
  kBoxFont = 11,     // font
  kBoxStyle = 12,    // word; a change needs a new object
  kBoxPick = 13,     // pick index
};

class FakeObject : public host::ComponentObject {
 public:
  explicit FakeObject(QWidget* w) : widget_(w) { ++alive; }
  ~FakeObject() override {
    --alive;
    delete widget_.data();
  }
  static inline int alive = 0;  // objects not yet freed
  QWidget* widget() override { return widget_.data(); }
  void hostMessage(std::uint32_t code) override { messages.push_back(code); }
  // Kind data "PRET" makes an object that takes pre-translation.
  bool takesPreTranslation() const override { return preTranslates; }
  bool preTranslate(QObject*, QEvent* event) override {
    ++offered;
    return onPreTranslate ? onPreTranslate(event) : false;
  }
  QWidget* pageWidget(int page) override;
  int currentPage() const override { return page_; }
  void setCurrentPage(int page) override;

  QPointer<QWidget> widget_;
  std::vector<std::uint32_t> messages;
  std::vector<QWidget*> pages;
  int page_ = 0;
  int controlId = 0;
  std::uint32_t createStyle = 0;  // the style bits given to create
  bool preTranslates = false;
  int offered = 0;  // events offered for pre-translation
  std::function<bool(QEvent*)> onPreTranslate;
  std::string text;  // GBK
  std::int32_t count = 0;
  std::int32_t checked = 0;
  std::int32_t style = 0;
  std::int32_t pick = 0;
  std::vector<std::byte> font;
  std::vector<std::byte> createdFrom;
};

const host::SupportLibrary* fakeLibrary();

// Objects in creation order, with their component ids (0: a window).
struct CreatedObject {
  host::ComponentId id;
  FakeObject* object;
};
std::vector<CreatedObject>& createdObjects();

// Template building.
templates::ComponentRecord record(templates::ComponentId id, host::TypeTag type, int left, int top, int width,
                                  int height, std::uint32_t flags = 1);
templates::WindowTemplate windowTemplate(host::WindowId id, templates::ComponentId ownId,
                                         std::vector<templates::ComponentRecord> components);
std::vector<std::byte> serialize(std::vector<templates::WindowTemplate> windows);

}  // namespace zelvo::testing
