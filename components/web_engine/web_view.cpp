// The browser engine's side of the web view kind, built as a module that the
// program opens when it makes its first web view. Everything that links the
// web engine is here; the kind itself (components/html_viewer.cpp) reaches it
// through WebSurface only.
#include "components/web_surface.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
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

// Where a main-frame navigation may go. The view keeps to the site the
// program sent it to (https only) and to the program's own loads; a link the
// user clicked to another https site belongs in the system's browser;
// anything else (another origin by script, plain http, mailto:, smb:, any
// scheme of another program) is refused and launches nothing.
enum class Verdict { kLoad, kOpenOutside, kRefuse };

bool isHttps(const QUrl& url) { return url.scheme() == QLatin1String("https"); }

Verdict judge(const QUrl& target, QWebEnginePage::NavigationType type, const QUrl& site, bool userClicked) {
  // Only the program's own loads are typed: a page cannot make one.
  if (type == QWebEnginePage::NavigationTypeTyped) return Verdict::kLoad;
  if (!isHttps(target) || target.host().isEmpty()) return Verdict::kRefuse;
  if (isHttps(site) && target.host() == site.host() && target.port(443) == site.port(443)) return Verdict::kLoad;
  return userClicked && type == QWebEnginePage::NavigationTypeLinkClicked ? Verdict::kOpenOutside : Verdict::kRefuse;
}

// A page's alerts do not wait for an answer: each shows in a box of the
// consult window that locks nothing, a few per page load and a few open at
// once; confirm and prompt are answered "cancel" unseen. A box that waited
// would hold the whole program inside the page's script.
constexpr int kAlertsPerLoad = 3;
const char16_t kDialogTitle[] = u"咨询专家";
const char16_t kOkText[] = u"确定";

// A user's click or key in the view counts for the navigation it starts
// within this time; a script's navigation without one is the page's own.
constexpr qint64 kUserGestureMs = 1000;

class GuardedPage : public QWebEnginePage {
 public:
  GuardedPage(QWebEngineProfile* profile, QWidget* view) : QWebEnginePage(profile, view), view_(view) {
    QObject::connect(this, &QWebEnginePage::loadStarted, this, [this] { alertsShown_ = 0; });
  }

  void setSite(const QUrl& site) { site_ = site; }
  void noteUserInput() { sinceInput_.start(); }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside the site's page keep the browser's own rules.
    if (!isMainFrame) return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    const bool userClicked = sinceInput_.isValid() && sinceInput_.elapsed() < kUserGestureMs;
    switch (judge(url, type, site_, userClicked)) {
      case Verdict::kLoad: return true;
      case Verdict::kOpenOutside:
        sinceInput_.invalidate();  // one click, one page
        QDesktopServices::openUrl(url);
        return false;
      case Verdict::kRefuse: return false;
    }
    return false;
  }

  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

  void javaScriptAlert(const QUrl&, const QString& message) override {
    // A page that reloads itself gets no more boxes than one load would.
    if (alertsShown_ >= kAlertsPerLoad || view_ == nullptr ||
        view_->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly).size() >= kAlertsPerLoad)
      return;
    ++alertsShown_;
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf16(kDialogTitle), message,
                                QMessageBox::Ok, view_);
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(QString::fromUtf16(kOkText));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
  }
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                const QString& source) override {
    qCInfo(lcPageConsole).noquote() << escapedControls(source) + QLatin1Char(':') + QString::number(line) +
                                           QStringLiteral(": ") + escapedControls(message);
  }

 private:
  QPointer<QWidget> view_;
  QUrl site_;
  QElapsedTimer sinceInput_;
  int alertsShown_ = 0;
};

// Whatever a page asks of the user's machine is refused at once, not left
// pending: permissions, full screen, storage quota, protocol handlers, file
// system access, credentials, downloads, untrusted certificates.
void refuseRequests(QWebEnginePage* page, QWebEngineProfile* profile) {
  QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                   [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                     page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                   });
  QObject::connect(page, &QWebEnginePage::fullScreenRequested, page,
                   [](QWebEngineFullScreenRequest request) { request.reject(); });
  QObject::connect(page, &QWebEnginePage::quotaRequested, page, [](QWebEngineQuotaRequest request) { request.reject(); });
  QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
                   [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
  QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
                   [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
  QObject::connect(page, &QWebEnginePage::authenticationRequired, page,
                   [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
  QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
                   [](const QUrl&, QAuthenticator* authenticator, const QString&) { *authenticator = QAuthenticator(); });
  QObject::connect(page, &QWebEnginePage::certificateError, page,
                   [](QWebEngineCertificateError error) { error.rejectCertificate(); });
  QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                   [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

// Off the record: no cookie, cache or storage of a page outlives the view,
// and nothing is written under the user's home.
QWebEngineProfile* privateProfile(QObject* parent) {
  auto* profile = new QWebEngineProfile(parent);
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile->setSpellCheckEnabled(false);
  return profile;
}

// On Linux this engine gives its pages no accessible tree unless asked by
// this variable, read once when the engine starts (before the first view).
// It builds the tree only while a screen reader listens (Qt's accessibility
// active), so it costs nothing otherwise. A value the user set stays.
void letScreenReadersIn() {
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
    qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

// A page whose render process died (killed, crashed, out of memory) is
// loaded again rather than left grey; a page that dies again at once is
// given up after a few tries, until one of its loads succeeds.
constexpr int kReloadsWithoutSuccess = 3;

class WebView : public QWebEngineView, public WebSurface {
 public:
  explicit WebView(QWidget* parent) : QWebEngineView(parent), profile_(privateProfile(this)) {
    page_ = new GuardedPage(profile_, this);
    setPage(page_);
    refuseRequests(page_, profile_);
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    page_->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    for (QObject* child : children()) watchInput(child);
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

  // The page goes before its profile.
  ~WebView() override { delete page_; }

  QWidget* widget() override { return this; }

  void navigate(const QUrl& address) override {
    navigated_ = true;
    requested_ = address;
    page_->setSite(address);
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
  // cannot load (`untrustedHtml`, where given, when the site's certificate
  // was refused), and, when `onlyLocal`, instead of every remote page.
  void setLocalPage(const QString& html, const QString& untrustedHtml, bool onlyLocal) override {
    localPage_ = html;
    untrustedPage_ = untrustedHtml;
    onlyLocal_ = onlyLocal;
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, html.isEmpty());
    if (showingLocal_) showLocalPage(showingUntrusted_);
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
        showLocalPage(showingUntrusted_);
      else
        load(address());
    });
  }

  void showLocalPage(bool untrusted = false) {
    if (localPage_.isEmpty()) return;
    showingLocal_ = true;
    showingUntrusted_ = untrusted;
    setHtml(untrusted && !untrustedPage_.isEmpty() ? untrustedPage_ : localPage_, QUrl(QStringLiteral("about:blank")));
  }

  // The page's menu without what would load a link past the allow-list
  // (following it loads as the program's own would), open a window, save
  // or show the page's insides.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    for (const QWebEnginePage::WebAction action :
         {QWebEnginePage::OpenLinkInThisWindow, QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab,
          QWebEnginePage::OpenLinkInNewBackgroundTab, QWebEnginePage::DownloadLinkToDisk,
          QWebEnginePage::DownloadImageToDisk, QWebEnginePage::DownloadMediaToDisk, QWebEnginePage::SavePage,
          QWebEnginePage::ViewSource, QWebEnginePage::InspectElement})
      menu->removeAction(pageAction(action));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }

  // A page's boxes go with the window that showed them.
  void hideEvent(QHideEvent* event) override {
    QWebEngineView::hideEvent(event);
    for (QMessageBox* box : findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) box->close();
  }

  // The user's clicks and keys reach the page through the view's render
  // widget, a child made with the first page (and again after a crash).
  void childEvent(QChildEvent* event) override {
    QWebEngineView::childEvent(event);
    if (event->added()) watchInput(event->child());
  }
  void watchInput(QObject* child) {
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd) page_->noteUserInput();
    if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) page_->noteUserInput();
    }
    return QWebEngineView::eventFilter(watched, event);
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
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != kAborted)
        showLocalPage(info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain);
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
  QWebEngineProfile* profile_;
  GuardedPage* page_ = nullptr;
  QString localPage_;
  QString untrustedPage_;
  bool onlyLocal_ = false;
  bool showingLocal_ = false;
  bool showingUntrusted_ = false;
  bool navigated_ = false;
  std::function<void(bool)> onLoadFinished_;
};

}  // namespace
}  // namespace zelvo::components

extern "C" zelvo::components::WebSurface* zelvoCreateWebSurface(
    QWidget* parent) {
  zelvo::components::letScreenReadersIn();
  return new zelvo::components::WebView(parent);
}

static_assert(sizeof(zelvo::components::kCreateWebSurfaceSymbol) == sizeof("zelvoCreateWebSurface"));
