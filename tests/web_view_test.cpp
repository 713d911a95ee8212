// The web view's module against a local HTTPS site: where its page may go,
// what a page's dialogs and requests get, its private profile, and the
// program's own pages keeping names as text. The engine reaches the site
// through a proxy in this test, which answers every host name itself and
// serves a certificate whose key the engine is told to trust.
#include "components/web_module.h"
#include "mainwindow/name_details_view.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using zelvo::components::WebSurface;

namespace {

// The site's origin; the proxy answers for this host with the trusted certificate, and in the
// navigation table only targets on this exact origin load.
const QString kSite = QStringLiteral("https://www.zelvo.example");

// Builds the server side of TLS from fixture files named after name, e.g. trusted.pem and
// trusted.key.
QSslConfiguration serverTls(const QString& name) {
  const QString dir = QStringLiteral(ZELVO_WEB_FIXTURES "/");
  QFile certFile(dir + name + QStringLiteral(".pem")), keyFile(dir + name + QStringLiteral(".key"));
  // If either file cannot be opened the configuration comes back empty, with no certificate to
  // offer in the handshake.
  if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return {};
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(QSslCertificate(&certFile));
  // The key file is read as an elliptic-curve key in PEM, so the fixture keys must be of that
  // kind.
  tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
  // VerifyNone keeps the server from asking the engine for a client certificate.
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  return tls;
}

// The pages of the site, by path; /start offers a link to `to` and, with
// by=script, follows it by script on its own.
QByteArray page(const QUrl& url) {
  // Only the path picks the page; the host does not, so every host the proxy answers serves the
  // same pages.
  const QString path = url.path();
  if (path == QLatin1String("/start")) {
    const QUrlQuery q(url);
    // The target arrives percent-encoded in the query; it is fully decoded, then HTML-escaped so
    // that quotes or ampersands in it cannot leave the href attribute.
    const QString to = q.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toHtmlEscaped();
    // The n item numbers each start page, so waiting for its title cannot be satisfied by the
    // previous row's start page still on screen.
    QString html = QStringLiteral("<title>start %1</title>").arg(q.queryItemValue(QStringLiteral("n")));
    // The link is a 400 by 300 block at the page's top-left with no margin, so a click at (50, 50)
    // lands on it.
    html += QStringLiteral(
                       "<body style=\"margin:0\"><a id=\"go\" href=\"%1\" "
                       "style=\"display:block;width:400px;height:300px;background:#cde\">go</a>")
                       .arg(to);
    // With by=script the page follows the link itself 50 ms after loading, with no click.
    if (q.queryItemValue(QStringLiteral("by")) == QLatin1String("script"))
      html += QStringLiteral("<script>setTimeout(() => { location.href = document.getElementById('go').href }, 50)"
                             "</script>");
    return html.toUtf8();
  }
  // Alerts over three loads of the page, then a loop of every dialog.
  if (path == QLatin1String("/alerts"))
    return "<title>alerts</title><script>"
           "const load = Number(sessionStorage.getItem('load') || 0) + 1;"
           "sessionStorage.setItem('load', load);"
           "if (load < 3) { alert('<b>a</b>'); alert('<b>b</b>'); location.reload(); }"
           "else for (let n = 0, yes = 0;;) {"
           "  alert('<b>' + n + '</b>');"
           "  yes += confirm('sure?') ? 1 : 0;"
           "  yes += prompt('name?', 'x') !== null ? 1 : 0;"
           "  if (++n == 200) document.title = 'looping ' + yes;"
           "}</script>";
  // Writes a day-long cookie, a 10000-character localStorage item and an IndexedDB record; the
  // title becomes stored only when the IndexedDB transaction completes.
  if (path == QLatin1String("/storage"))
    return "<title>storing</title><script>"
           "document.cookie = 'kept=1; max-age=86400';"
           "localStorage.setItem('kept', 'x'.repeat(10000));"
           "const open = indexedDB.open('kept', 1);"
           "open.onupgradeneeded = () => open.result.createObjectStore('s');"
           "open.onsuccess = () => { const t = open.result.transaction('s', 'readwrite');"
           "  t.objectStore('s').put('x'.repeat(10000), 'k'); t.oncomplete = () => document.title = 'stored'; };"
           "</script>";
  // Any other path gets its last segment as title, e.g. /page/same gives same, the title the
  // navigation test expects for a load.
  return QStringLiteral("<title>%1</title>").arg(path.section(QLatin1Char('/'), -1)).toUtf8();
}

// An HTTP proxy that is the site itself: a CONNECT to untrusted.zelvo.example
// gets a certificate nobody trusts, any other host the trusted one.
class SiteProxy : public QTcpServer {
 public:
  // listen with no port picks a free one on the loopback address, read back through port().
  SiteProxy() : trusted_(serverTls(QStringLiteral("trusted"))), untrusted_(serverTls(QStringLiteral("untrusted"))) {
    listen(QHostAddress::LocalHost);
  }
  quint16 port() const { return serverPort(); }
  // sha256 of the trusted certificate's public key, as the engine takes it.
  QByteArray trustedKeyHash() const {
    // The hash is of the DER public key, base64-encoded, the form the
    // --ignore-certificate-errors-spki-list flag set in SetUpTestSuite takes.
    return QCryptographicHash::hash(trusted_.localCertificate().publicKey().toDer(), QCryptographicHash::Sha256)
        .toBase64();
  }
  // Every "host path" asked, in order; CONNECTs as "CONNECT host".
  QStringList asked;

 private:
  // A TLS-capable socket, so that TLS can start on it after CONNECT.
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    // Shared by the lambda across readyRead calls, so the host named by a CONNECT is still known
    // for the requests that follow on the same socket.
    auto host = std::make_shared<QString>();
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, host] {
      // Loops so that several requests arriving together are each answered in one readyRead.
      while (socket->canReadLine() || socket->bytesAvailable() > 0) {
        // The header block is looked at without consuming it; if its blank line has not arrived
        // yet the data stays in the socket for the next readyRead.
        QByteArray head = socket->peek(16384);
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        // Only the header block is consumed, up to and including the blank line.
        socket->read(end + 4);
        // The request line splits into method, target and version; fewer than two words closes the
        // connection.
        const QList<QByteArray> request = head.left(head.indexOf("\r\n")).split(' ');
        if (request.size() < 2) return socket->close();
        if (request[0] == "CONNECT") {
          *host = QString::fromLatin1(request[1].left(request[1].indexOf(':')));
          asked << QStringLiteral("CONNECT ") + *host;
          socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
          // The 200 goes out in clear before TLS starts; then untrusted.zelvo.example gets the
          // untrusted certificate and every other host the trusted one.
          socket->setSslConfiguration(*host == QLatin1String("untrusted.zelvo.example") ? untrusted_ : trusted_);
          socket->startServerEncryption();
          continue;
        }
        const QString target = QString::fromLatin1(request[1]);
        // Inside a tunnel the target is a path and the host comes from the CONNECT; a plain HTTP
        // proxy request carries a whole URL, used as it is.
        const QUrl url(target.startsWith(QLatin1Char('/')) ? QStringLiteral("https://") + *host + target : target);
        // Recorded before answering, so a test can tell whether any page was asked for, not only
        // whether one showed.
        asked << url.host() + QLatin1Char(' ') + url.path();
        const QByteArray body = page(url);
        // Every page is served as UTF-8 with a one-hour cache lifetime, so a profile that kept a
        // disk cache would have something to write.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: max-age=3600\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
      }
    });
    // Sockets are parented to the server, so any still open go when the proxy is deleted.
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Server-side certificate errors are ignored so the handshake goes on; whether the certificate
    // is accepted is left to the engine.
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
  }

  QSslConfiguration trusted_, untrusted_;
};

// Catches what would go to the system's browser or another program.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to QDesktopServices for a caught scheme, in order.
  QList<QUrl> opened;
 public slots:
  // A slot, since setUrlHandler names the method as a string; hence Q_OBJECT here and the moc
  // include at the end of the file.
  void open(const QUrl& url) { opened << url; }
};

// The schemes whose hand-off to another program is caught in each test, covering every scheme the
// navigation table tries.
const char* const kCaughtSchemes[] = {"https", "http", "mailto", "smb", "zelvo-custom", "file", "data"};

class WebView : public ::testing::Test {
 protected:
  // Runs once before any web surface exists: the engine reads QTWEBENGINE_CHROMIUM_FLAGS when it
  // starts, so the proxy and the trusted key hash are appended to any flags already set before
  // then.
  static void SetUpTestSuite() {
    home_ = new QTemporaryDir;
    // HOME points into a temporary directory, so the storage test can look for anything written
    // under it.
    qputenv("HOME", home_->path().toLocal8Bit());
    proxy_ = new SiteProxy;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --proxy-server=http://127.0.0.1:" +
                                              QByteArray::number(proxy_->port()) +
                                              " --ignore-certificate-errors-spki-list=" + proxy_->trustedKeyHash());
  }
  static void TearDownTestSuite() {
    delete proxy_;
    delete home_;
  }

  void SetUp() override {
    // Installed per test and removed in TearDown, so a URL sent outward lands in catcher_ and
    // opens no real program.
    for (const char* scheme : kCaughtSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher_, "open");
    consult_ = std::make_unique<QWidget>();
    // The dialogs test expects this title on each message box a page raises.
    consult_->setWindowTitle(QStringLiteral("咨询专家"));
    consult_->resize(800, 600);
    QString why;
    // A null surface comes with a reason in why, which the assertion prints.
    surface_ = zelvo::components::createWebSurface(consult_.get(), &why);
    ASSERT_NE(surface_, nullptr) << why.toStdString();
    // The title, URL and script checks need the surface's widget to be a QWebEngineView.
    view_ = qobject_cast<QWebEngineView*>(surface_->widget());
    ASSERT_NE(view_, nullptr);
    view_->resize(consult_->size());
    consult_->show();
    // Requests made during earlier tests do not count.
    proxy_->asked.clear();
  }
  void TearDown() override {
    // The window goes first, with the surface and its view, while the URL handlers are still
    // installed.
    consult_.reset();
    for (const char* scheme : kCaughtSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  bool waitForTitle(const QString& title, int ms = 30000) {
    // Spins the event loop until the view's title matches or ms milliseconds pass.
    return QTest::qWaitFor([&] { return view_->title() == title; }, ms);
  }
  // Runs script in the page and waits up to 10 seconds for its result; a timeout gives the string
  // (no answer), which fails any comparison instead of hanging the test.
  QVariant evaluate(const QString& script) {
    QVariant result;
    bool done = false;
    view_->page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000)) return QStringLiteral("(no answer)");
    return result;
  }

  static QTemporaryDir* home_;
  static SiteProxy* proxy_;
  UrlCatcher catcher_;
  std::unique_ptr<QWidget> consult_;
  WebSurface* surface_ = nullptr;
  QWebEngineView* view_ = nullptr;
};
QTemporaryDir* WebView::home_ = nullptr;
SiteProxy* WebView::proxy_ = nullptr;

enum class By { kClick, kScript };
enum class Outcome { kLoads, kSystemBrowser, kRefused };

// Outcomes are compared as words, so a failing row prints both what happened and what was
// expected.
const char* name(Outcome o) {
  switch (o) {
    case Outcome::kLoads: return "loads";
    case Outcome::kSystemBrowser: return "opens in the system browser";
    case Outcome::kRefused: return "refused";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

TEST_F(WebView, GoesOnlyToItsSiteAndHandsAClickedLinkElsewhereToTheSystemBrowser) {
  struct Row {
    const char* target;
    By by;
    Outcome expected;
  };
  // Only the site's own https origin loads; a clicked link to another https host goes to the
  // system browser; a scripted move there, another port, plain http and every other scheme are
  // refused.
  const Row rows[] = {
      {"https://www.zelvo.example/page/same", By::kClick, Outcome::kLoads},
      {"https://www.zelvo.example/page/same", By::kScript, Outcome::kLoads},
      {"https://other.example/page/other", By::kClick, Outcome::kSystemBrowser},
      {"https://other.example/page/other", By::kScript, Outcome::kRefused},
      {"https://www.zelvo.example:8443/page/port", By::kScript, Outcome::kRefused},
      {"http://www.zelvo.example/page/plain", By::kClick, Outcome::kRefused},
      {"http://127.0.0.1:8000/page/plain", By::kScript, Outcome::kRefused},
      {"mailto:someone@zelvo.example", By::kClick, Outcome::kRefused},
      {"smb://server/share", By::kClick, Outcome::kRefused},
      {"zelvo-custom:thing", By::kClick, Outcome::kRefused},
      {"zelvo-custom:thing", By::kScript, Outcome::kRefused},
      {"file:///etc/hostname", By::kClick, Outcome::kRefused},
      {"data:text/html,<title>data</title>", By::kScript, Outcome::kRefused},
  };
  int n = 0;
  for (const Row& row : rows) {
    // Each row gets its own start title, so the wait for it cannot be met by the previous row's
    // page.
    const QString startTitle = QStringLiteral("start %1").arg(++n);
    const QString target = QString::fromLatin1(row.target);
    SCOPED_TRACE(std::string(row.target) + (row.by == By::kClick ? " by click" : " by script"));
    QUrl start(kSite + QStringLiteral("/start"));
    QUrlQuery q;
    // The whole target is percent-encoded as one value, so its own ?, & and : cannot break the
    // start page's query.
    q.addQueryItem(QStringLiteral("to"), QString::fromLatin1(QUrl::toPercentEncoding(target)));
    q.addQueryItem(QStringLiteral("by"), row.by == By::kClick ? QStringLiteral("click") : QStringLiteral("script"));
    q.addQueryItem(QStringLiteral("n"), QString::number(n));
    start.setQuery(q);
    // Cleared before the start page loads, so only the target can be caught.
    catcher_.opened.clear();
    surface_->navigate(start);
    ASSERT_TRUE(waitForTitle(startTitle)) << view_->title().toStdString();
    // Cleared after the start page has loaded, so only requests caused by the link are counted.
    proxy_->asked.clear();
    if (row.by == By::kClick) {
      // The click waits until the link is laid out under (50, 50).
      ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(QStringLiteral("document.elementFromPoint(50, 50).id")) == QStringLiteral("go"); }, 10000));
      // The click goes to the focus proxy, the widget that takes the view's mouse input.
      QTest::mouseClick(view_->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    }
    // The title the target would have if it loaded, worked out the same way page() does.
    const QString targetTitle = QUrl(target).path().section(QLatin1Char('/'), -1);
    // A refused navigation shows no sign: it gets the time a load would take.
    (void)QTest::qWaitFor([&] { return view_->title() == targetTitle || !catcher_.opened.isEmpty(); }, 3000);
    // A short extra wait lets a late navigation or hand-off arrive before the row is judged.
    QTest::qWait(200);
    Outcome outcome = Outcome::kRefused;
    // A load needs both the target's title and its URL; a matching title alone is not enough.
    if (view_->title() == targetTitle && view_->url() == QUrl(target))
      outcome = Outcome::kLoads;
    else if (catcher_.opened == QList<QUrl>{QUrl(target)})
      outcome = Outcome::kSystemBrowser;
    EXPECT_STREQ(name(outcome), name(row.expected));
    // Anything that did not load must leave the start page showing and send no request at all to
    // the proxy, not even a CONNECT.
    if (row.expected != Outcome::kLoads) {
      EXPECT_EQ(view_->title(), startTitle);
      EXPECT_TRUE(proxy_->asked.isEmpty()) << proxy_->asked.join(QLatin1Char(',')).toStdString();
    }
    // Only a system-browser row may catch a URL.
    if (row.expected != Outcome::kSystemBrowser) {
      EXPECT_TRUE(catcher_.opened.isEmpty()) << catcher_.opened.front().toString().toStdString();
    }
  }
}

// A page that loops over alert, confirm and prompt locks nothing: a few
// boxes show, none modal; the consult window and the main window close.
TEST_F(WebView, APageInADialogLoopLocksNothing) {
  // A second top-level window, which must stay usable and close after the page's dialogs.
  QWidget main;
  main.setWindowTitle(QStringLiteral("main"));
  main.show();
  surface_->navigate(QUrl(kSite + QStringLiteral("/alerts")));
  ASSERT_TRUE(waitForTitle(QStringLiteral("looping 0")));  // confirm and prompt answered "cancel"
  // Message boxes are found among the visible top-level widgets.
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) boxes << box;
  EXPECT_GE(boxes.size(), 1);
  // The loop raises hundreds of dialogs, yet only one to three boxes are showing at once.
  EXPECT_LE(boxes.size(), 3);
  for (QMessageBox* box : boxes) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("咨询专家"));
    // Each box is non-modal, titled like the consult window, and plain text, so the page's <b>
    // shows as written.
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().startsWith(QLatin1String("<b>")));
  }
  // No modal widget is active while the loop runs.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The consult window closes even though its page is still looping.
  EXPECT_TRUE(consult_->close());
  QTest::qWait(100);
  EXPECT_FALSE(consult_->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // After it closes, the page's boxes are gone too: main is the only visible top-level widget.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) {
      EXPECT_EQ(w, &main) << w->metaObject()->className();
    }
  EXPECT_TRUE(main.close());
}

// No cookie, cache or storage of a page reaches the disk.
TEST_F(WebView, KeepsNothingOfAPage) {
  // The view's profile is off the record and is not the shared default profile.
  EXPECT_TRUE(view_->page()->profile()->isOffTheRecord());
  EXPECT_NE(view_->page()->profile(), QWebEngineProfile::defaultProfile());
  surface_->navigate(QUrl(kSite + QStringLiteral("/storage")));
  // stored appears once the cookie, localStorage and IndexedDB writes have all been made.
  ASSERT_TRUE(waitForTitle(QStringLiteral("stored")));
  // Destroying the window and its view, then waiting, gives any deferred write time to reach the
  // disk.
  consult_.reset();
  QTest::qWait(500);
  QStringList written;
  // Every file under the temporary HOME, hidden ones and those in subdirectories included.
  for (QDirIterator it(home_->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
    written << it.next();
  EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
}

// The site with a certificate nobody trusts is refused, and the program's
// own page says why.
TEST_F(WebView, RefusesAnUntrustedCertificateAndSaysSo) {
  // A host the proxy serves with the untrusted certificate.
  const std::string retry = "https://untrusted.zelvo.example/raruve/frame";
  // The first page is the plain local page, the second the one for an untrusted certificate; with
  // false, navigating still tries the site, as the CONNECT records show.
  surface_->setLocalPage(QString::fromStdString(zelvo::mainwindow::consultLocalPage(nullptr, retry)),
                         QString::fromStdString(zelvo::mainwindow::consultLocalPage(
                             nullptr, retry, zelvo::mainwindow::SiteTrouble::kUntrusted)),
                         false);
  surface_->navigate(QUrl(QString::fromStdString(retry)));
  // The site never answers with a page, so this title comes from the local page.
  ASSERT_TRUE(waitForTitle(QStringLiteral("姓名详情")));
  // The body text may fill in after the title, so the check waits for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("证书")); }, 10000));
  const QString text = evaluate(QStringLiteral("document.body.innerText")).toString();
  EXPECT_TRUE(text.contains(QStringLiteral("专家网站的安全证书未获信任"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("重试")));
  // The address stays the requested URL, not the local page's.
  EXPECT_EQ(surface_->address(), QUrl(QString::fromStdString(retry)));
  // Every record is a CONNECT: once the handshake is refused no page is asked for.
  for (const QString& asked : proxy_->asked) EXPECT_TRUE(asked.startsWith(QLatin1String("CONNECT"))) << asked.toStdString();
}

// Names, readings and glosses with markup characters stay text on the local
// page and in the tooltip.
TEST_F(WebView, NamesWithMarkupStayTextOnTheLocalPageAndInTheTip) {
  // Every text field carries markup characters or entities that must show exactly as written.
  zelvo::engine::NameDetails d;
  d.name = "<b>李</b>&\"x";
  d.pinyin = "<i>Lǐ</i>";
  d.tonePattern = "3&amp;";
  zelvo::engine::CharacterDetails c;
  c.character = "<";
  c.known = true;
  c.reading = "&lt;";
  c.strokes = 7;
  c.level = zelvo::engine::CharacterLevel::kFirst;
  c.gloss = "\"><i>gloss</i>";
  d.characters = {c};
  d.hints = {{zelvo::engine::HintKind::kTip, "<script>document.title='owned'</script>"}};
  // The retry address holds &, a quote and <, so it has to be escaped in the link's href.
  const std::string retry = "https://www.zelvo.example/raruve/frame?a=1&b=\"<i>";

  // With true the local page shows instead of the site; the site's own page here would be titled
  // frame.
  surface_->setLocalPage(QString::fromStdString(zelvo::mainwindow::consultLocalPage(&d, retry)), {}, true);
  surface_->navigate(QUrl(kSite + QStringLiteral("/raruve/frame")));
  ASSERT_TRUE(waitForTitle(QStringLiteral("姓名详情")));
  // The name's text equals the raw string, so none of it was parsed as markup.
  EXPECT_EQ(evaluate(QStringLiteral("document.querySelector('.name').textContent")).toString(),
            QString::fromStdString(d.name));
  // No b, i or script element exists in the body, so no field became an element.
  EXPECT_EQ(evaluate(QStringLiteral("document.querySelectorAll('body b, body i, body script').length")).toInt(), 0);
  const QString text = evaluate(QStringLiteral("document.body.innerText")).toString();
  // Entities such as &amp; and &lt; appear literally: each field was escaped once and decoded
  // once, no more.
  for (const char* shown : {"<i>Lǐ</i>", "3&amp;", "&lt;", "\"><i>gloss</i>", "<script>document.title='owned'</script>"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
  // The href reads back exactly as the retry address.
  EXPECT_EQ(evaluate(QStringLiteral("document.querySelector('a').getAttribute('href')")).toString(),
            QString::fromStdString(retry));

  QTextDocument tip;
  // The tooltip HTML is parsed as Qt rich text, and its plain text must still hold each field as
  // written.
  tip.setHtml(QString::fromStdString(zelvo::mainwindow::nameTipHtml(d)));
  const QString tipText = tip.toPlainText();
  for (const char* shown : {"<i>Lǐ</i>", "3&amp;", "<", "&lt;", "\"><i>gloss</i>", "<script>"})
    EXPECT_TRUE(tipText.contains(QString::fromUtf8(shown))) << shown << " in " << tipText.toStdString();
}

}  // namespace

#include "web_view_test.moc"
