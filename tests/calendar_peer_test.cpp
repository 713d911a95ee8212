// Cross-check of every day of the range against liblunar-date, an independent
// implementation with tables of its own.
#include "calendar/lunar_calendar.h"

#include <gtest/gtest.h>
#include <lunar-date/lunar-date.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zc = zelvo::calendar;

namespace {

struct PeerDate {
  int year = 0, month = 0, day = 0;
  bool leap = false;
};

// The peer's lunar year, month and day; a leap month shows as "*9".
bool peerLunar(::LunarDate* peer, const zc::SolarDate& d, PeerDate& out) {
  GError* error = nullptr;
  lunar_date_set_solar_date(peer, static_cast<GDateYear>(d.year), static_cast<GDateMonth>(d.month),
                            static_cast<GDateDay>(d.day), 0, &error);
  if (error != nullptr) {
    g_error_free(error);
    return false;
  }
  gchar* text = lunar_date_strftime(peer, "%(nian) %(yue) %(ri)");
  char leapMark[2] = "";
  const bool parsed = std::sscanf(text, "%d %1[*]%d %d", &out.year, leapMark, &out.month, &out.day) == 4 ||
                      std::sscanf(text, "%d %d %d", &out.year, &out.month, &out.day) == 3;
  out.leap = leapMark[0] == '*';
  g_free(text);
  return parsed;
}

std::string iso(const zc::SolarDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace

// The days where the two disagree are all known: five months that the tables
// start one day apart from the peer's. The tables stay as they are.
TEST(CalendarPeer, AgreesWithLiblunarDateExceptKnownMonths) {
  const std::vector<std::pair<std::string, std::string>> known = {
      {"1914-11-17", "1914-12-16"}, {"1933-07-22", "1933-08-20"}, {"1954-11-25", "1954-12-24"},
      {"1956-12-02", "1956-12-31"}, {"1978-09-02", "1978-10-01"},
  };
  std::vector<std::pair<std::string, std::string>> disagreeing;

  // One date object for the process, never released: with this library
  // version lunar_date_free leaves the object allocated, and its finaliser
  // the blocks its initialiser allocated.
  static ::LunarDate* const peer = lunar_date_new();
  zc::SolarDate day{1901, 2, 19};
  int days = 0;
  for (; zc::CompareDates(day, {2048, 12, 31}) <= 0; zc::StepDays(day, 1)) {
    ++days;
    zc::LunarDate ours;
    PeerDate theirs;
    ASSERT_TRUE(zc::SolarToLunar(day, ours)) << iso(day);
    ASSERT_TRUE(peerLunar(peer, day, theirs)) << iso(day);
    const bool same = ours.year == theirs.year && ours.month == theirs.month && ours.day == theirs.day &&
                      ours.leap == theirs.leap;
    if (same) continue;
    zc::SolarDate previous = day;
    zc::StepDays(previous, -1);
    if (!disagreeing.empty() && disagreeing.back().second == iso(previous))
      disagreeing.back().second = iso(day);
    else
      disagreeing.emplace_back(iso(day), iso(day));
  }

  EXPECT_EQ(days, 54008);  // 1901-02-19 to 2048-12-31
  EXPECT_EQ(disagreeing, known);
}
