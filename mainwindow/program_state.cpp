/*
 * Holds the single program-wide state and fills in the default services. The defaults take ticks
 * from the steady clock in milliseconds, sleep by blocking the thread, and open an address through
 * the desktop's URL handler.
 */
#include "mainwindow/program_state.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <chrono>
#include <thread>

namespace zelvo::mainwindow {
namespace {

std::uint32_t systemTicks() {
  using namespace std::chrono;
  // The count is truncated to 32 bits, so it wraps every 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void useDefaults(ProgramServices& s) {
  // Only empty members are filled, so a caller can replace one service and keep the others.
  if (!s.ticks) s.ticks = [] { return systemTicks(); };
  if (!s.sleep) s.sleep = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  if (!s.shellOpen)
    s.shellOpen = [](std::string_view address) {
      // The address is read as UTF-8 with an explicit length, so it need not be null-terminated.
      QDesktopServices::openUrl(QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
    };
}

constexpr std::string_view kVendorPage = ZELVO_VENDOR_SITE "/raruve/";
constexpr std::string_view kConsultPage = ZELVO_VENDOR_SITE "/raruve/frame";

}  // namespace

ProgramState& programState() {
  static ProgramState p{{}, engine::RandomDraw([] { return systemTicks(); }), {}, {}};
  return p;
}

void setProgramServices(ProgramServices services) {
  useDefaults(services);
  ProgramState& p = programState();
  p.services = std::move(services);
  // The random source is rebuilt from the new tick source, so the draw sequence follows whatever
  // ticks were installed.
  p.random = engine::RandomDraw(p.services.ticks);
}

std::string_view vendorPage() { return kVendorPage; }
std::string_view consultPage() { return kConsultPage; }

}  // namespace zelvo::mainwindow
