#include "components/web_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

#include <cstdlib>
#include <optional>

// Qt GUI's own, exported but declared in no public header.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace zelvo::components {
namespace {

constexpr char kModuleName[] = "zelvo-webview.so";

struct Opened {
  CreateWebSurface create = nullptr;
  QString error;
};

QString g_testFile;
std::optional<Opened> g_opened;

// Beside the program (the build tree), then lib/zelvo next to its bin/
// (an installed tree). ZELVO_WEB_MODULE names the file instead, for tests.
QStringList candidates() {
  if (!g_testFile.isEmpty()) return {g_testFile};
  if (const char* file = std::getenv("ZELVO_WEB_MODULE"); file != nullptr && *file != '\0')
    return {QString::fromLocal8Bit(file)};
  const QDir dir(QCoreApplication::applicationDirPath());
  return {dir.filePath(QLatin1String(kModuleName)),
          QDir::cleanPath(dir.filePath(QStringLiteral("../lib/zelvo/") + QLatin1String(kModuleName)))};
}

// The web engine draws through a GL context shared with Qt's own. Made at
// start (Qt::AA_ShareOpenGLContexts before the application), that context
// loads the GL driver into every start; made here, only with the first web
// view, as Qt makes it at start: kept even where it cannot be created
// (offscreen), where the engine then draws in software.
void shareGlContexts() {
  if (qt_gl_global_share_context() != nullptr) return;
  auto* context = new QOpenGLContext;
  context->create();
  qt_gl_set_global_share_context(context);
  // Gone with the application, while its window system still stands.
  qAddPostRoutine([] {
    delete qt_gl_global_share_context();
    qt_gl_set_global_share_context(nullptr);
  });
}

Opened open() {
  shareGlContexts();
  Opened result;
  for (const QString& file : candidates()) {
    if (!QFile::exists(file)) {
      result.error = QStringLiteral("%1: no such file").arg(file);
      continue;
    }
    QLibrary library(file);
    auto create = reinterpret_cast<CreateWebSurface>(library.resolve(kCreateWebSurfaceSymbol));
    if (create != nullptr) return {create, {}};  // stays loaded: the views' code lives there
    result.error = library.errorString();
  }
  qWarning("zelvo: the web view cannot be shown: %s", qUtf8Printable(result.error));
  return result;
}

}  // namespace

WebSurface* createWebSurface(QWidget* parent, QString* why) {
  if (!g_opened) g_opened = open();
  if (g_opened->create == nullptr) {
    if (why != nullptr) *why = g_opened->error;
    return nullptr;
  }
  return g_opened->create(parent);
}

void setWebModuleFileForTests(const QString& file) {
  g_testFile = file;
  g_opened.reset();
}

}  // namespace zelvo::components
