// The real message boxes (offscreen): buttons, answers, their width and icon.
#include "platform/codec.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "tests/support/sharpness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

using namespace zelvo;

TEST(PlatformMessageBox, ASmallBoxIsWideEnoughForItsCaptionAndAnswersItsButton) {
  platform::applyDefaultFont(*qApp);
  const std::string text = platform::utf8ToGbk("复制成功！");
  const std::string caption = platform::utf8ToGbk("信息：");
  int width = 0, captionWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    width = box->width();
    captionWidth = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(platform::showMessageBox(text, 0x40, caption), platform::kOk);
  // Room for the caption beside the window's icon and three caption buttons.
  EXPECT_GE(width, captionWidth + 100);
}

// The box's icon: the style's own bitmap at ratio 1; on a denser screen (this
// test runs again with QT_SCALE_FACTOR=2) the same shape drawn at the
// screen's pixel size, its edges far steeper than the bitmap scaled up.
TEST(PlatformMessageBox, IconIsDrawnAtTheScreensRatio) {
  QPixmap shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    ASSERT_NE(label, nullptr);
    shown = label->pixmap();
    box->button(QMessageBox::Ok)->click();
  });
  platform::showMessageBox(platform::utf8ToGbk("复制成功！"), 0x40, platform::utf8ToGbk("信息："));
  ASSERT_FALSE(shown.isNull());
  const QSize size = shown.deviceIndependentSize().toSize();
  const QImage designed =
      QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, 1.0).toImage();
  const double ratio = qApp->devicePixelRatio();
  if (ratio <= 1) {
    EXPECT_EQ(shown.toImage(), designed);
    return;
  }
  EXPECT_EQ(shown.devicePixelRatio(), ratio);
  EXPECT_EQ(size, designed.size());
  auto onGrey = [](const QImage& icon) {
    QImage out(icon.size(), QImage::Format_RGB32);
    out.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&out);
    p.drawImage(0, 0, icon);
    return out;
  };
  QImage dense = shown.toImage();
  dense.setDevicePixelRatio(1);
  const QImage scaledUp = designed.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const auto sharp = zelvo::testing::sharpness(onGrey(dense), dense.rect(), ratio);
  const auto blurred = zelvo::testing::sharpness(onGrey(scaledUp), dense.rect(), ratio);
  std::printf("ratio %.1f: icon steepness %.1f (the bitmap scaled up: %.1f)\n", ratio, sharp.steepness,
              blurred.steepness);
  EXPECT_GT(sharp.steepness, 1.5 * blurred.steepness);
}
