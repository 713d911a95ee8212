#include "components/html_viewer.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "host/host_service.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QUrl>
#include <QWebEngineView>

#include <cstring>

namespace zelvo::components {
namespace {

using templates::HtmlViewerData;

class HtmlViewerObject : public KindObject {
 public:
  HtmlViewerObject(const host::CreateParams& p, HtmlViewerData data) : KindObject(p), data_(std::move(data)) {
    view_ = new QWebEngineView(p.parent);
    adopt(view_, p);
  }

  void navigate(std::string_view address) {
    requested_ = QUrl::fromUserInput(platform::fromGbk(address));
    view_->load(requested_);
  }
  QUrl address() const { return view_->url().isEmpty() ? requested_ : view_->url(); }

  int setProperty(int index, std::uint64_t value) {
    switch (index) {
      case 0: data_.further1 = host::lowWord(value); return 0;
      case 1: data_.further2 = host::lowWord(value); return 0;
      case 2: data_.further3 = host::lowWord(value); return 0;
      case 3: {
        const char* t = host::toPointer<const char>(value);
        data_.furtherText = t == nullptr ? std::string() : std::string(t);
        return 0;
      }
      default: return 0;
    }
  }
  void getProperty(int index, std::uint64_t* value) const {
    switch (index) {
      case 0: *value = data_.further1; return;
      case 1: *value = data_.further2; return;
      case 2: *value = data_.further3; return;
      case 3: *value = data_.furtherText.empty() ? 0 : host::fromPointer(data_.furtherText.c_str()); return;
      default: *value = 0;
    }
  }
  templates::Bytes save() const { return templates::writeHtmlViewerData(data_); }

 private:
  HtmlViewerData data_;
  QWebEngineView* view_;
  QUrl requested_;
};

host::ComponentObject* create(const host::CreateParams& p) {
  auto data = templates::readHtmlViewerData(p.data);
  if (!data) return nullptr;
  return new HtmlViewerObject(p, std::move(data).value());
}

int setProperty(host::ComponentObject* o, int index, std::uint64_t value) {
  return static_cast<HtmlViewerObject*>(o)->setProperty(index, value);
}

void getProperty(host::ComponentObject* o, int index, std::uint64_t* value) {
  static_cast<HtmlViewerObject*>(o)->getProperty(index, value);
}

std::byte* save(host::ComponentObject* o, std::size_t* size) {
  const templates::Bytes bytes = static_cast<HtmlViewerObject*>(o)->save();
  auto* block = host::toPointer<std::byte>(callHost(host::kServiceAllocate, bytes.size(), 0));
  std::memcpy(block, bytes.data(), bytes.size());
  *size = bytes.size();
  return block;
}

host::AnyOperation operations(host::InterfaceCode code) {
  switch (code) {
    case host::InterfaceCode::kCreate: return reinterpret_cast<host::AnyOperation>(&create);
    case host::InterfaceCode::kSetProperty: return reinterpret_cast<host::AnyOperation>(&setProperty);
    case host::InterfaceCode::kGetProperty: return reinterpret_cast<host::AnyOperation>(&getProperty);
    case host::InterfaceCode::kSaveProperties: return reinterpret_cast<host::AnyOperation>(&save);
    default: return nullptr;
  }
}

constexpr host::PropertyRow kProperties[] = {
    {"左边", "Left", "", 1000, nullptr},    {"顶边", "Top", "", 1000, nullptr},
    {"宽度", "Width", "", 1000, nullptr},   {"高度", "Height", "", 1000, nullptr},
    {"标记", "Tag", "", 1005, nullptr},     {"可视", "Visible", "", 1003, nullptr},
    {"禁止", "Disable", "", 1003, nullptr}, {"鼠标指针", "MousePointer", "", 1011, nullptr},
    {"设置1", "Setting1", "", 1000, nullptr}, {"设置2", "Setting2", "", 1000, nullptr},
    {"设置3", "Setting3", "", 1000, nullptr}, {"文本", "Text", "", 1005, nullptr},
};

constexpr host::ComponentType kTypes[] = {
    {"超文本浏览框", "HtmlViewer", "a web page", host::kTypeRaisesEvents,
     static_cast<std::uint32_t>(std::size(kProperties)), kProperties, operations},
};

}  // namespace

const host::SupportLibrary& webLibrary() {
  static const host::SupportLibrary library = {1, kTypes, notifyLibrary};
  return library;
}

void htmlViewerNavigate(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandTargetAs<HtmlViewerObject>(a);
  if (viewer != nullptr) viewer->navigate(host::argText(a, 1));
}

void htmlViewerAddress(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandTargetAs<HtmlViewerObject>(a);
  result->tag = host::tag::kText;
  result->value = viewer == nullptr ? 0 : host::fromPointer(newHostText(platform::toGbk(viewer->address().toString())));
}

}  // namespace zelvo::components
