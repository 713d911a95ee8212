// What start-up costs in the host: reading a form-sized template block, and
// creating a window of 29 components from it (offscreen).
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "templates/template_format.h"
#include "tests/support/fake_kinds.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zelvo;

namespace {

// The same id names the template's window and is passed to loadWindow and destroyWindow, so these
// must agree.
constexpr host::WindowId kWindow = 0x52010001;

templates::TemplateData formSizedTemplate() {
  std::vector<templates::ComponentRecord> components;
  // Ten components to a row: k = 13 sits at x = 10 + 15·3 = 55, y = 10 + 30·1 = 40.
  for (std::uint32_t k = 0; k < 28; ++k) {
    auto r = testing::record(0x16010100 + k, testing::kBoxType, 10 + 15 * static_cast<int>(k % 10),
                             10 + 30 * static_cast<int>(k / 10), 60, 20);
    r.name = "component";
    // Sixty-four bytes of kind data per component give the block a form's size.
    r.kindData.assign(64, std::byte{0x2A});
    r.bindings = {{0, 0xFFFFFFFF}};
    components.push_back(std::move(r));
  }
  templates::TemplateData data;
  data.windows.push_back(testing::windowTemplate(kWindow, 0x06010000, std::move(components)));
  return data;
}

const std::vector<std::byte>& block() {
  // Written once and kept, so the benchmarks time only reading and loading, never writing.
  static const std::vector<std::byte> b = templates::writeTemplateData(formSizedTemplate());
  return b;
}

void BM_ReadTemplateBlock(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(templates::readTemplateData(block()));
  // Throughput is iterations times the block's byte size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block().size()));
}
BENCHMARK(BM_ReadTemplateBlock);

void BM_InitialiseAndCreateWindow(benchmark::State& state) {
  // Static so that the header's pointer to it stays valid for every iteration.
  static const host::SupportLibrary* const libraries[] = {testing::fakeLibrary()};
  host::ProgramHeader header;
  header.templateStart = block().data();
  header.templateSize = block().size();
  header.libraryCount = 1;
  header.libraries = libraries;
  for (auto _ : state) {
    // Each iteration starts from a reset host, so initialise runs as it would at start-up.
    host::resetForTests();
    host::initialise(header);
    benchmark::DoNotOptimize(host::loadWindow(kWindow));
    // Destroying the window and running its deferred deletions is left out of the timing.
    state.PauseTiming();
    host::destroyWindow(kWindow);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitialiseAndCreateWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is used only when QT_QPA_PLATFORM is unset or empty.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
