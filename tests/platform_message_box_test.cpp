// The real message boxes (offscreen): buttons, answers and their width.
#include "platform/codec.h"
#include "platform/fonts.h"
#include "platform/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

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
