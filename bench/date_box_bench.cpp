// The date box's pop-up in the real program offscreen: from the click on the
// box's "..." button until the pop-up's grid has been painted, and from a
// pointer move onto another day until its repaint is done (both as the loop
// delivers them). The aims: the pop-up within a frame (16 ms), a hover
// repaint within 1 ms. The times are wall times, so they grow with the
// machine's load; the CPU column (and first_cpu_ms) is the main thread's
// own work.
#include "components/lunar_date_box.h"
#include "components/lunar_month_grid.h"
#include "host/runtime_host.h"
#include "mainwindow/ids.h"
#include "mainwindow/program.h"
#include "platform/message_box.h"
#include "platform/modules.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>

using namespace zelvo;
using namespace zelvo::mainwindow;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The program started, its consult window open and the web engine quiet.
void startSettled() {
  host::initialise(programHeader());
  platform::setMessageBoxPresenter([](std::string_view, std::uint32_t, std::string_view) {
    return static_cast<int>(platform::kOk);
  });
  startProgram();
  const auto t0 = Clock::now();
  while (!host::isWindowLoaded(kConsultWindow) && secondsSince(t0) < 10)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  for (const auto quiet = Clock::now(); secondsSince(quiet) < 1;) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void stop() {
  host::destroyWindow(kConsultWindow);
  host::destroyWindow(kMainWindow);
  QApplication::processEvents();
}

host::ComponentObject* dateBox() { return host::liveObject(kMainWindow, main::kBirthDate); }

// Delivers events until `done`; false after two seconds.
template <typename Done>
bool processUntil(Done done) {
  const auto t0 = Clock::now();
  while (!done()) {
    if (secondsSince(t0) > 2) return false;
    QApplication::processEvents();
  }
  return true;
}

void BM_PopupPaintedAfterClick(benchmark::State& state) {
  startSettled();
  auto* dots = dateBox()->widget()->findChild<QPushButton*>();
  if (dots == nullptr) return state.SkipWithError("no button on the date box");
  double first = -1, firstCpu = 0, slowest = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double cpu0 = threadSeconds();
    QTest::mouseClick(dots, Qt::LeftButton);
    QWidget* popup = components::lunarDateBox::openPopup(dateBox());
    if (popup == nullptr) return state.SkipWithError("no pop-up");
    QWidget* grid = popup->focusWidget();  // the grid has the focus as it opens
    PaintCounter counter;
    grid->installEventFilter(&counter);
    if (!processUntil([&] { return counter.paints > 0; })) return state.SkipWithError("never painted");
    const double seconds = secondsSince(t0);
    state.SetIterationTime(seconds);
    if (first < 0) {
      first = seconds;
      firstCpu = threadSeconds() - cpu0;
    }
    slowest = std::max(slowest, seconds);
    grid->removeEventFilter(&counter);
    QTest::keyClick(popup, Qt::Key_Escape);
    processUntil([] { return components::lunarDateBox::openPopup(dateBox()) == nullptr; });
    QApplication::processEvents();  // the closed pop-up's deferred deletion
  }
  state.counters["first_ms"] = first * 1e3;  // the first opening sets up fonts and styles
  state.counters["first_cpu_ms"] = firstCpu * 1e3;
  state.counters["slowest_ms"] = slowest * 1e3;
  stop();
}
BENCHMARK(BM_PopupPaintedAfterClick)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Alternates between two days in the middle of the month.
void BM_HoverRepaint(benchmark::State& state) {
  startSettled();
  auto* dots = dateBox()->widget()->findChild<QPushButton*>();
  if (dots == nullptr) return state.SkipWithError("no button on the date box");
  QTest::mouseClick(dots, Qt::LeftButton);
  QWidget* popup = components::lunarDateBox::openPopup(dateBox());
  if (popup == nullptr) return state.SkipWithError("no pop-up");
  QWidget* grid = popup->focusWidget();
  PaintCounter counter;
  grid->installEventFilter(&counter);
  processUntil([&] { return counter.paints > 0; });
  const QPoint days[2] = {components::lunarGrid::cellFrame(15).center(), components::lunarGrid::cellFrame(16).center()};
  int k = 0;
  for (auto _ : state) {
    const QPoint at = days[k++ % 2];
    const int before = counter.paints;
    const auto t0 = Clock::now();
    QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(grid, &move);
    if (!processUntil([&] { return counter.paints > before; })) return state.SkipWithError("never repainted");
    state.SetIterationTime(secondsSince(t0));
  }
  grid->removeEventFilter(&counter);
  QTest::keyClick(popup, Qt::Key_Escape);
  stop();
}
BENCHMARK(BM_HoverRepaint)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
