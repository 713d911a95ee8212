// The browser engine's side of the web view kind, built as a module that the
// program opens when it makes its first web view. Everything that links the
// web engine is here; the kind itself (components/html_viewer.cpp) reaches it
// through WebSurface only.
#include "components/web_surface.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace zelvo::components {
namespace {

// A page's console stays off the terminal: a page is not ours, and its
// escape bytes could drive the user's terminal. Switched on (Qt's logging
// rules: zelvo.webview.console.info=true), it is logged with every control
// character escaped.
Q_LOGGING_CATEGORY(lcPageConsole, "zelvo.webview.console", QtWarningMsg)

QString escapedControls(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u < 0xA0))
      out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

class QuietPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                const QString& source) override {
    qCInfo(lcPageConsole).noquote() << escapedControls(source) + QLatin1Char(':') + QString::number(line) +
                                           QStringLiteral(": ") + escapedControls(message);
  }
};

// A page whose render process died (killed, crashed, out of memory) is
// loaded again rather than left grey; a page that dies again at once is
// given up after a few tries, until one of its loads succeeds.
constexpr int kReloadsWithoutSuccess = 3;

class WebView : public QWebEngineView, public WebSurface {
 public:
  explicit WebView(QWidget* parent) : QWebEngineView(parent) {
    setPage(new QuietPage(this));
    QObject::connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                       if (status != QWebEnginePage::NormalTerminationStatus) renderProcessGone();
                     });
    QObject::connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
      if (ok) reloads_ = 0;
    });
    // The view builds its render widget on its first page. Doing that now,
    // before the window is mapped, spares the window a re-creation of its
    // native surface later, which would drop a maximised state.
    setUrl(QUrl(QStringLiteral("about:blank")));
    watchRemoteLoads();
  }

  QWidget* widget() override { return this; }

  void navigate(const QUrl& address) override {
    navigated_ = true;
    requested_ = address;
    if (blocksRemote(requested_)) return showLocalPage();
    load(requested_);
  }

  // Until a requested page has started loading, the view still shows the
  // blank page it was created with; the local page stands in for the
  // requested one.
  QUrl address() const override {
    if (showingLocal_) return requested_;
    const QUrl shown = url();
    return (shown.isEmpty() || shown == QUrl(QStringLiteral("about:blank"))) && !requested_.isEmpty() ? requested_
                                                                                                     : shown;
  }

  // The page shown instead of the engine's error page when a remote page
  // cannot load, and, when `onlyLocal`, instead of every remote page.
  void setLocalPage(const QString& html, bool onlyLocal) override {
    localPage_ = html;
    onlyLocal_ = onlyLocal;
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, html.isEmpty());
    if (showingLocal_) showLocalPage();
  }

  void setLoadFinished(std::function<void(bool)> onFinished) override { onLoadFinished_ = std::move(onFinished); }

 private:
  static bool isRemote(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  }
  bool blocksRemote(const QUrl& url) const { return onlyLocal_ && !localPage_.isEmpty() && isRemote(url); }

  void renderProcessGone() {
    if (reloads_ >= kReloadsWithoutSuccess) return;
    ++reloads_;
    // Not from inside the page's own signal; the local page comes back as itself.
    QTimer::singleShot(0, this, [this] {
      if (showingLocal_)
        showLocalPage();
      else
        load(address());
    });
  }

  void showLocalPage() {
    if (localPage_.isEmpty()) return;
    showingLocal_ = true;
    setHtml(localPage_, QUrl(QStringLiteral("about:blank")));
  }

  // A link on the local page (its retry link) goes through the same rules.
  void watchRemoteLoads() {
    QObject::connect(page(), &QWebEnginePage::navigationRequested, this, [this](QWebEngineNavigationRequest& request) {
      if (!request.isMainFrame() || !blocksRemote(request.url())) return;
      request.reject();
      showLocalPage();
    });
    QObject::connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      reportLoadEnd(info);
      if (!isRemote(info.url())) return;
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) showingLocal_ = false;
      constexpr int kAborted = -3;  // superseded by another load, or refused above: nothing failed
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != kAborted) showLocalPage();
    });
  }

  // The blank page the view starts with may end after navigate(): only the
  // loads that started later are reported. An ending load may name another
  // address than its start (a local page ends as its base address).
  void reportLoadEnd(const QWebEngineLoadingInfo& info) {
    if (!navigated_) return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
      ++startedSinceNavigate_;
      return;
    }
    if (startedSinceNavigate_ == 0) return;
    --startedSinceNavigate_;
    if (onLoadFinished_) onLoadFinished_(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
  }

  QUrl requested_;
  int startedSinceNavigate_ = 0;
  int reloads_ = 0;
  QString localPage_;
  bool onlyLocal_ = false;
  bool showingLocal_ = false;
  bool navigated_ = false;
  std::function<void(bool)> onLoadFinished_;
};

}  // namespace
}  // namespace zelvo::components

extern "C" zelvo::components::WebSurface* zelvoCreateWebSurface(
    QWidget* parent) {
  return new zelvo::components::WebView(parent);
}

static_assert(sizeof(zelvo::components::kCreateWebSurfaceSymbol) == sizeof("zelvoCreateWebSurface"));
