// The program's default icons: "DEFAULT_ICON" from the resources, or a drawn
// emblem when they carry none.
#include "host/default_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace zelvo::host {
namespace {

// The plain emblem, for a program whose resources carry no icon.
QIcon* drawDefaultIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD8, 0x3A, 0x3A));
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
  p.setBrush(QColor(0xFF, 0xE0, 0x8A));
  const double r = size * 0.28;
  p.drawEllipse(QPointF(size / 2.0, size / 2.0), r, r);
  p.end();
  return new QIcon(pixmap);
}

// The icon's files are named by their size ("48.png") and decoded when a
// picture is first asked for: every window is given the icon as it is made,
// but only a desktop that shows window icons, or a message box, draws it.
class ResourceIconEngine final : public QIconEngine {
 public:
  explicit ResourceIconEngine(QStringList files) : files_(std::move(files)) {
    for (const QString& file : files_) {
      const int side = QFileInfo(file).baseName().toInt();
      if (side > 0) sizes_.append(QSize(side, side));
    }
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return mode == QIcon::Normal && state == QIcon::Off ? sizes_ : icon().availableSizes(mode, state);
  }
  bool isNull() override { return files_.isEmpty(); }
  QString key() const override { return QStringLiteral("zelvo-resource"); }
  QIconEngine* clone() const override { return new ResourceIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (decoded_.isNull())
      for (const QString& file : files_) {
        // Named by its suffix and read by that reader only: guessing the
        // form would load Qt's image plug-ins one after the other.
        QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) decoded_.addPixmap(QPixmap::fromImage(image));
      }
    return decoded_;
  }

  QStringList files_;
  QList<QSize> sizes_;
  QIcon decoded_;
};

QIcon* resourceIcon() {
  const QDir dir(QStringLiteral(":/default_icon"));
  QStringList files = dir.entryList(QDir::Files);
  if (files.isEmpty()) return nullptr;
  for (QString& file : files) file = dir.filePath(file);
  return new QIcon(new ResourceIconEngine(std::move(files)));
}

}  // namespace

void defaultIcons(QIcon** large, QIcon** small) {
  static QIcon* largeIcon = nullptr;
  static QIcon* smallIcon = nullptr;
  if (largeIcon == nullptr) {
    largeIcon = resourceIcon();
    smallIcon = largeIcon;
    if (largeIcon == nullptr) {
      largeIcon = drawDefaultIcon(32);
      smallIcon = drawDefaultIcon(16);
    }
  }
  if (large != nullptr) *large = largeIcon;
  if (small != nullptr) *small = smallIcon;
}

}  // namespace zelvo::host
