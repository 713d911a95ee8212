// What a naming run costs the CPU while its steps list nothing new: the real
// program offscreen, fixed-character mode with no sex selected (only the 21
// scores make different lines), measured for two seconds once those are
// listed, then stopped. Reports the whole process's CPU time and the main
// thread's, each as a share of the wall time, and the steps per second.
#include "components/standard_controls.h"
#include "host/events.h"
#include "host/runtime_host.h"
#include "mainwindow/ids.h"
#include "mainwindow/program.h"
#include "platform/message_box.h"
#include "platform/modules.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

using namespace zelvo;
using namespace zelvo::mainwindow;

namespace {

double processSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void clickStart() {
  host::EventRecord click;
  click.window = kMainWindow;
  click.component = main::kStart;
  click.event = 0;
  host::dispatchEvent(click);
}

void BM_DuplicatesOnlyRun(benchmark::State& state) {
  host::initialise(programHeader());
  std::int64_t steps = 0;
  ProgramServices services;
  services.ticks = [&steps] {
    ++steps;
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
  setProgramServices(services);
  platform::setMessageBoxPresenter([](std::string_view, std::uint32_t, std::string_view) {
    return static_cast<int>(platform::kYes);
  });
  startProgram();
  QApplication::processEvents();
  host::setProperty(kMainWindow, main::kBoy, components::checkBox::kChecked, -1, 0);
  // Fixed mode without a sex: one score drawn per step, so the tick source
  // counts the steps; at most 21 different lines.
  host::setProperty(kMainWindow, main::kFixOption, components::checkBox::kChecked, -1, 1);

  constexpr int kSettleMs = 4000, kMeasureMs = 2000;  // the 21 lines are listed first
  for (auto _ : state) {
    double process0 = 0, thread0 = 0, wall0 = 0;
    std::int64_t steps0 = 0;
    QTimer::singleShot(kSettleMs, [&] {
      process0 = processSeconds();
      thread0 = threadSeconds();
      wall0 = wallSeconds();
      steps0 = steps;
    });
    QTimer::singleShot(kSettleMs + kMeasureMs, [&] {
      const double wall = wallSeconds() - wall0;
      state.SetIterationTime(wall);
      state.counters["process_cpu_share"] = (processSeconds() - process0) / wall;
      state.counters["main_thread_cpu_share"] = (threadSeconds() - thread0) / wall;
      state.counters["steps_per_second"] = static_cast<double>(steps - steps0) / wall;
      clickStart();  // answered Yes: the run stops
    });
    clickStart();  // returns when the run has stopped
  }
  host::destroyWindow(kConsultWindow);
  host::destroyWindow(kMainWindow);
  QApplication::processEvents();
}
BENCHMARK(BM_DuplicatesOnlyRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole run of the default form (boy, two characters) to its 50 names,
// without the pauses between listed names: the process's CPU time, and the
// main thread's alone.
void BM_FiftyNameRun(benchmark::State& state) {
  host::initialise(programHeader());
  ProgramServices services;
  services.sleep = [](std::uint32_t) {};
  setProgramServices(services);
  platform::setMessageBoxPresenter([](std::string_view, std::uint32_t, std::string_view) {
    return static_cast<int>(platform::kOk);
  });
  startProgram();
  // The consult window opens after the form's first paint, and its page
  // loads on the web engine's threads: both settle before the runs.
  const double settleUntil = wallSeconds() + 10;
  while (!host::isWindowLoaded(kConsultWindow) && wallSeconds() < settleUntil)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  for (const double quietFrom = wallSeconds(); wallSeconds() < quietFrom + 1;)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  double thread = 0;
  for (auto _ : state) {
    const double process0 = processSeconds();
    const double thread0 = threadSeconds();
    clickStart();  // returns after the 50th name
    state.SetIterationTime(processSeconds() - process0);
    thread += threadSeconds() - thread0;
  }
  state.counters["main_thread_ms"] = benchmark::Counter(thread * 1e3 / static_cast<double>(state.iterations()));
  host::destroyWindow(kConsultWindow);
  host::destroyWindow(kMainWindow);
  QApplication::processEvents();
}
BENCHMARK(BM_FiftyNameRun)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
