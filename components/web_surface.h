#pragma once
// The web view as the web view kind sees it. The browser engine lives in a
// module of its own (components/web_engine), opened when the first view is
// made, so that a start without a web page never loads the engine. Only Qt
// types cross between the program and the module.
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zelvo::components {

class WebSurface {
 public:
  virtual ~WebSurface() = default;

  // The widget that shows the page; it owns this object and goes with it.
  virtual QWidget* widget() = 0;
  // Loads an address (the local page stands in where it replaces remote pages).
  virtual void navigate(const QUrl& address) = 0;
  // The address shown or loading; the requested one while the local page stands in.
  virtual QUrl address() const = 0;
  // See htmlViewerSetLocalPage.
  virtual void setLocalPage(const QString& html, const QString& untrustedHtml, bool onlyLocal) = 0;
  // Called when a load that started after the first navigate() ends, either way.
  virtual void setLoadFinished(std::function<void(bool ok)> onFinished) = 0;
};

// The module's one export: a view made as a child of `parent`.
using CreateWebSurface = WebSurface* (*)(QWidget* parent);
inline constexpr char kCreateWebSurfaceSymbol[] = "zelvoCreateWebSurface";

}  // namespace zelvo::components
