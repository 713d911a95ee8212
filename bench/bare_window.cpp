// The start-up benchmark's yardstick: a bare Qt Widgets window (one label),
// ending at the milestone that ZELVO_QUIT_AFTER names, as zelvo does. With
// --chinese the label is a line of Chinese in the program's UI font. With
// --form the window holds, written directly in Qt, the controls of zelvo's
// form at their places, with the same captions and fonts: what the form
// costs Qt itself, without templates, handlers or skin.
#include "bench/milestone.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <initializer_list>


namespace {

template <typename Base>
class Milestones : public Base {
 public:
  using Base::Base;

 protected:
  void showEvent(QShowEvent* e) override {
    Base::showEvent(e);
    bench::reach("shown");
  }
  void paintEvent(QPaintEvent* e) override {
    Base::paintEvent(e);
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, this, [] { bench::reach("painted"); });
  }

 private:
  bool painted_ = false;
};

QFont songti(int pixels) {
  QFont font(QStringLiteral("Noto Serif CJK SC"));
  font.setPixelSize(pixels);
  return font;
}

template <typename T>
T* place(T* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  return w;
}

QComboBox* combo(QWidget* page, std::initializer_list<const char*> items) {
  auto* box = new QComboBox(page);
  for (const char* item : items) box->addItem(QString::fromUtf8(item));
  return box;
}

// zelvo's form: a tab page with the date, name and choice rows, the list of
// names, the high-score list and the buttons.
void buildForm(QWidget& window) {
  window.setWindowTitle(QStringLiteral("Zelvo - 宝宝取名软件"));
  auto* tabs = place(new QTabWidget(&window), 4, 6, 593, 562);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("宝宝取名"));
  place(new QLabel(QStringLiteral("高分名字表"), page), 452, 90, 88, 12);
  place(new QPushButton(QStringLiteral("开始取名"), page), 419, 21, 164, 53);
  place(new QListWidget(page), 451, 106, 131, 360);
  place(new QPushButton(QStringLiteral("复制备选名字"), page), 451, 473, 131, 24);
  place(new QLabel(QStringLiteral("宝宝性别："), page), 244, 43, 61, 18);
  place(new QRadioButton(QStringLiteral("男"), page), 312, 43, 35, 18)->setChecked(true);
  place(new QRadioButton(QStringLiteral("女"), page), 346, 43, 35, 18);
  place(new QLabel(QStringLiteral("名字字数："), page), 104, 43, 57, 18);
  place(combo(page, {"一字", "二字"}), 168, 43, 64, 18);
  place(new QCheckBox(page), 11, 71, 16, 19);
  place(new QLabel(QStringLiteral("第"), page), 29, 71, 16, 19);
  place(combo(page, {"一字", "二字"}), 49, 71, 58, 19);
  place(new QLabel(QStringLiteral("固定为"), page), 112, 71, 35, 19);
  place(new QLineEdit(page), 151, 71, 29, 19);
  place(new QLabel(QStringLiteral("自动挑选评分"), page), 205, 71, 72, 19);
  place(new QCheckBox(page), 189, 71, 16, 19);
  place(new QLineEdit(QStringLiteral("90"), page), 280, 71, 24, 19);
  place(new QLabel(QStringLiteral("分以上的名字"), page), 308, 71, 82, 19);
  place(new QLabel(QStringLiteral("姓："), page), 12, 43, 24, 18);
  place(new QLineEdit(page), 43, 43, 41, 18);
  place(new QLabel(QStringLiteral("出生日期："), page), 13, 8, 56, 24);
  // The lunar date box: a one-line box and its "..." button.
  place(new QLineEdit(QStringLiteral("2024年 2月10日 甲辰年正月初一"), page), 72, 11, 196, 20)->setReadOnly(true);
  place(new QToolButton(page), 268, 11, 20, 20)->setText(QStringLiteral("..."));
  place(combo(page, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17",
                     "18", "19", "20", "21", "22", "23", "24"}),
        295, 11, 48, 24);
  place(new QLabel(QStringLiteral("时"), page), 347, 10, 13, 24);
  place(new QLabel(QStringLiteral("双击可查看姓名详情！"), page), 320, 473, 121, 24)->setFont(songti(12));
  place(new QLabel(page), 7, 473, 306, 24);
  auto* names = place(new QTreeWidget(page), 7, 106, 434, 360);
  names->setFont(songti(16));
  names->setHeaderLabels({QStringLiteral("名字"), QStringLiteral("评分")});
}

}  // namespace

int main(int argc, char** argv) {
  bench::readQuitAfter();
  bench::reach("started");
  QApplication app(argc, argv);
  const char* variant = argc > 1 ? argv[1] : "";
  if (std::strcmp(variant, "--chinese") == 0 || std::strcmp(variant, "--form") == 0) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
  }
  if (std::strcmp(variant, "--form") == 0) {
    Milestones<QWidget> window;
    buildForm(window);
    window.resize(603, 564);
    window.show();
    return app.exec();
  }
  Milestones<QLabel> label(std::strcmp(variant, "--chinese") == 0
                               ? QStringLiteral("出生日期：姓：名字字数：宝宝性别：男女高分名字表复制备选名字")
                               : QStringLiteral("Hello"));
  label.resize(603, 549);
  label.show();
  return app.exec();
}
