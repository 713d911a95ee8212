#include "components/html_viewer.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "host/host_service.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstring>

namespace zelvo::components {
namespace {

using templates::HtmlViewerData;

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

class HtmlViewerObject : public KindObject {
 public:
  static host::ComponentObject* create(const host::CreateParams& p) {
    auto data = templates::readHtmlViewerData(p.data);
    if (!data) return nullptr;
    return new HtmlViewerObject(p, std::move(data).value());
  }

  HtmlViewerObject(const host::CreateParams& p, HtmlViewerData data) : KindObject(p), data_(std::move(data)) {
    view_ = new QWebEngineView(p.parent);
    view_->setPage(new QuietPage(view_));
    QObject::connect(view_->page(), &QWebEnginePage::renderProcessTerminated, view_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                       if (status != QWebEnginePage::NormalTerminationStatus) renderProcessGone();
                     });
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
      if (ok) reloads_ = 0;
    });
    // The view builds its render widget on its first page. Doing that now,
    // before the window is mapped, spares the window a re-creation of its
    // native surface later, which would drop a maximised state.
    view_->setUrl(QUrl(QStringLiteral("about:blank")));
    watchRemoteLoads();
    adopt(view_, p);
  }

  void navigate(std::string_view address) {
    requested_ = QUrl::fromUserInput(platform::fromGbk(address));
    if (blocksRemote(requested_)) return showLocalPage();
    view_->load(requested_);
  }
  // Until a requested page has started loading, the view still shows the
  // blank page it was created with; the local page stands in for the
  // requested one.
  QUrl address() const {
    if (showingLocal_) return requested_;
    const QUrl shown = view_->url();
    return (shown.isEmpty() || shown == QUrl(QStringLiteral("about:blank"))) && !requested_.isEmpty() ? requested_
                                                                                                     : shown;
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
      default: *value = 0;
    }
  }
  templates::Bytes save() { return templates::writeHtmlViewerData(data_); }

  void renderProcessGone() {
    if (reloads_ >= kReloadsWithoutSuccess) return;
    ++reloads_;
    // Not from inside the page's own signal; the local page comes back as itself.
    QTimer::singleShot(0, view_, [this] {
      if (showingLocal_)
        showLocalPage();
      else
        view_->load(address());
    });
  }

  // The page shown instead of the engine's error page when a remote page
  // cannot load, and, when `onlyLocal`, instead of every remote page.
  void setLocalPage(const QString& html, bool onlyLocal) {
    localPage_ = html;
    onlyLocal_ = onlyLocal;
    view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, html.isEmpty());
    if (showingLocal_) showLocalPage();
  }

 private:
  static bool isRemote(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  }
  bool blocksRemote(const QUrl& url) const { return onlyLocal_ && !localPage_.isEmpty() && isRemote(url); }

  void showLocalPage() {
    if (localPage_.isEmpty()) return;
    showingLocal_ = true;
    view_->setHtml(localPage_, QUrl(QStringLiteral("about:blank")));
  }

  // A link on the local page (its retry link) goes through the same rules.
  void watchRemoteLoads() {
    QWebEnginePage* page = view_->page();
    QObject::connect(page, &QWebEnginePage::navigationRequested, view_, [this](QWebEngineNavigationRequest& request) {
      if (!request.isMainFrame() || !blocksRemote(request.url())) return;
      request.reject();
      showLocalPage();
    });
    QObject::connect(page, &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
      if (!isRemote(info.url())) return;
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) showingLocal_ = false;
      constexpr int kAborted = -3;  // superseded by another load, or refused above: nothing failed
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != kAborted) showLocalPage();
    });
  }

  HtmlViewerData data_;
  QWebEngineView* view_;
  QUrl requested_;
  int reloads_ = 0;
  QString localPage_;
  bool onlyLocal_ = false;
  bool showingLocal_ = false;
  PropertyScratch scratch_;
};

constexpr host::PropertyRow kOwnProperties[] = {
    {"设置1", "Setting1", "", 1000, nullptr}, {"设置2", "Setting2", "", 1000, nullptr},
    {"设置3", "Setting3", "", 1000, nullptr}, {"文本", "Text", "", 1005, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);

constexpr host::ComponentType kTypes[] = {
    {"超文本浏览框", "HtmlViewer", "a web page", host::kTypeRaisesEvents,
     static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<HtmlViewerObject>},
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

void htmlViewerSetLocalPage(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandTargetAs<HtmlViewerObject>(a);
  if (viewer != nullptr) viewer->setLocalPage(platform::fromGbk(host::argText(a, 1)), host::argBool(a, 2));
}

void htmlViewerAddress(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  auto* viewer = commandTargetAs<HtmlViewerObject>(a);
  result->tag = host::tag::kText;
  result->value = viewer == nullptr ? 0 : host::fromPointer(newHostText(platform::toGbk(viewer->address().toString())));
}

}  // namespace zelvo::components
