/*
 * Puts a web page into a component. HtmlViewerObject is built from the kind's stored data and asks
 * the web module for a WebSurface; when none can be made, it shows a centred label that carries
 * the reason as its tooltip. The three command functions find the object from their first argument
 * and forward to navigate, setLocalPage and address. Each of these goes through surface(), which
 * checks that both the surface and its widget still exist. The four numbered properties are only
 * stored and returned, and save writes them back. webLibrary exposes the single type, with
 * notifyLibrary handling its notifications.
 */
#include "components/html_viewer.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/web_module.h"
#include "host/host_service.h"
#include "platform/process.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QLabel>
#include <QUrl>

#include <cstring>

namespace zelvo::components {
namespace {

using templates::HtmlViewerData;

// Said in place of the browser when the web engine's module cannot be opened.
const char16_t kNoBrowser[] = u"无法显示网页：网页浏览组件未能加载。";

// The kind's data and properties; the browser itself is a WebSurface from
// the web engine's module, opened with the first view.
class HtmlViewerObject : public KindObject {
 public:
  static host::ComponentObject* create(const host::CreateParams& p) {
    auto data = templates::readHtmlViewerData(p.data);
    // Data that cannot be read gives no object at all.
    if (!data) return nullptr;
    return new HtmlViewerObject(p, std::move(data).value());
  }

  HtmlViewerObject(const host::CreateParams& p, HtmlViewerData data) : KindObject(p), data_(std::move(data)) {
    QString why;
    surface_ = createWebSurface(p.parent, &why);
    // Without a surface the label is adopted instead and surface_ stays null, so every later call
    // through surface() does nothing.
    if (surface_ == nullptr) {
      auto* label = new QLabel(QString::fromUtf16(kNoBrowser), p.parent);
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
      label->setToolTip(why);
      adopt(label, p);
      return;
    }
    // The start-up benchmark's "loaded": the first page asked for has finished.
    surface_->setLoadFinished([](bool) { platform::reachMilestone("loaded"); });
    adopt(surface_->widget(), p);
  }

  void navigate(std::string_view address) {
    // The address is kept before loading so that address() can still answer when there is no
    // surface.
    requested_ = QUrl::fromUserInput(platform::fromGbk(address));
    if (WebSurface* s = surface()) s->navigate(requested_);
  }
  QUrl address() {
    WebSurface* s = surface();
    return s != nullptr ? s->address() : requested_;
  }
  void setLocalPage(const QString& html, const QString& untrustedHtml, bool onlyLocal) {
    if (WebSurface* s = surface()) s->setLocalPage(html, untrustedHtml, onlyLocal);
  }

  int setProperty(int index, std::uint64_t value) {
    switch (index) {
      case 0: data_.further1 = host::lowWord(value); return 0;
      case 1: data_.further2 = host::lowWord(value); return 0;
      case 2: data_.further3 = host::lowWord(value); return 0;
      case 3: data_.furtherText = std::string(textArgument(value)); return 0;
      default: return 0;
    }
  }
  void getProperty(int index, std::uint64_t* value) {
    switch (index) {
      case 0: *value = data_.further1; return;
      case 1: *value = data_.further2; return;
      case 2: *value = data_.further3; return;
      case 3: *value = scratch_.text(data_.furtherText); return;
      // Unknown indexes read as 0.
      default: *value = 0;
    }
  }
  templates::Bytes save() { return templates::writeHtmlViewerData(data_); }

 private:
  // The surface goes with its widget.
  WebSurface* surface() { return surface_ != nullptr && widget() != nullptr ? surface_ : nullptr; }

  HtmlViewerData data_;
  WebSurface* surface_ = nullptr;
  QUrl requested_;
  PropertyScratch scratch_;
};

constexpr host::PropertyRow kOwnProperties[] = {
    {"设置1", "Setting1", "", kWordKind, nullptr}, {"设置2", "Setting2", "", kWordKind, nullptr},
    {"设置3", "Setting3", "", kWordKind, nullptr}, {"文本", "Text", "", kTextKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);

constexpr host::ComponentType kTypes[] = {
    {"超文本浏览框", "HtmlViewer", "a web page", host::kTypeRaisesEvents,
     static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<HtmlViewerObject>},
};

}  // namespace

const host::SupportLibrary& webLibrary() {
  // One type, so the count given to the host is 1.
  static const host::SupportLibrary library = {1, kTypes, notifyLibrary};
  return library;
}

void htmlViewerNavigate(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandObject<HtmlViewerObject>(count, args);
  // The address is argument 1; the target frame and flags that may follow it are not read.
  if (viewer != nullptr) viewer->navigate(host::argText(a, 1));
}

void htmlViewerSetLocalPage(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandObject<HtmlViewerObject>(count, args);
  // Argument 1 is the page, argument 2 the only-local flag and argument 3 the untrusted page, in
  // the order the command takes them.
  if (viewer != nullptr)
    viewer->setLocalPage(platform::fromGbk(host::argText(a, 1)), platform::fromGbk(host::argText(a, 3)),
                         host::argBool(a, 2));
}

void htmlViewerAddress(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  auto* viewer = commandObject<HtmlViewerObject>(count, args);
  // With no viewer the result is empty text.
  resultText(result, viewer == nullptr ? QString() : viewer->address().toString());
}

}  // namespace zelvo::components
