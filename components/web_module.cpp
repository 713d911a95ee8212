#include "components/web_module.h"

#include "platform/modules.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <optional>
#include <string>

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

std::optional<Opened> g_opened;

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
  // The view draws through Qt Quick, which would keep its compiled shaders
  // under the user's home: the consult window writes nothing there.
  QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
  std::string error;
  void* create = platform::openPluginExport(kModuleName, kCreateWebSurfaceSymbol, &error);
  if (create != nullptr) return {reinterpret_cast<CreateWebSurface>(create), {}};
  qWarning("zelvo: the web view cannot be shown: %s", error.c_str());
  return {nullptr, QString::fromLocal8Bit(error)};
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
  platform::setPluginPathForTests(kModuleName, file.toStdString());
  g_opened.reset();
}

}  // namespace zelvo::components
