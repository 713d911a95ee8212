// What the control skin costs: switching it on over a form's worth of
// standard controls (and off again), and painting those controls with and
// without it (offscreen).
#include "components/control_skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The form's standard controls: four edits, three combo boxes, two check
// boxes, two radio buttons and a push button.
std::unique_ptr<QWidget> form() {
  auto window = std::make_unique<QWidget>();
  window->resize(603, 549);
  int x = 10;
  auto place = [&](QWidget* w, int width) {
    w->setGeometry(x, 40, width, 19);
    x += width + 4;
  };
  for (int k = 0; k < 4; ++k) place(new QLineEdit(QStringLiteral("李"), window.get()), 41);
  for (int k = 0; k < 3; ++k) {
    auto* combo = new QComboBox(window.get());
    combo->addItems({QStringLiteral("一字"), QStringLiteral("二字")});
    place(combo, 64);
  }
  for (int k = 0; k < 2; ++k) place(new QCheckBox(window.get()), 16);
  place(new QRadioButton(QStringLiteral("男"), window.get()), 35);
  place(new QRadioButton(QStringLiteral("女"), window.get()), 35);
  place(new QPushButton(QStringLiteral("复制备选名字"), window.get()), 131);
  window->show();
  return window;
}

void BM_SwitchOnAndOff(benchmark::State& state) {
  const auto window = form();
  for (auto _ : state) {
    zelvo::components::skin::apply(1);
    zelvo::components::skin::apply(0);
  }
}
BENCHMARK(BM_SwitchOnAndOff)->Unit(benchmark::kMicrosecond);

// Arg 0: the platform's look; 1 to 3: the skin's.
void BM_PaintForm(benchmark::State& state) {
  const auto window = form();
  zelvo::components::skin::apply(static_cast<int>(state.range(0)));
  QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    window->render(&p);
  }
  zelvo::components::skin::apply(0);
}
BENCHMARK(BM_PaintForm)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
