// Generates calendar/solar_term_table.inc: the moments of the 24 solar terms
// for 1880 to 2079 in China's civil time (UTC+8), rounded to the second.
//
//   zelvo-solar-terms > calendar/solar_term_table.inc
//
// A term begins when the Sun's apparent geocentric ecliptic longitude reaches a
// multiple of 15 degrees (小寒 285°, 大寒 300°, 立春 315°, ..., 冬至 270°).
// The model is the classic one the calendar tables of the last decades use:
//   - the Earth's heliocentric position from eraEpv00 (a fit to the planetary
//     theory, referred to the ICRS, which stands in for the J2000 FK5 frame);
//   - IAU 1976 precession (eraPmat76) to the mean equator and equinox of date,
//     then the mean obliquity of date (eraObl80) to the ecliptic of date;
//   - IAU 1980 nutation in longitude (eraNut80);
//   - light time and annual aberration together as -20.4898"/R.
// No separate FK5 correction is applied: eraEpv00 is already in the ICRS, and
// adding the -0.09033" meant for the dynamical frame moves every moment ~2 s late.
// The moment is found in TT, turned into UT with the ΔT model below, plus 8 h.
//
// On stderr it reports how far the reference moments it must reproduce are off.
#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFirstYear = 1880;
constexpr int kLastYear = 2079;

double apparentSolarLongitude(double tt) {
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(ERFA_DJ00, tt - ERFA_DJ00, pvh, pvb);
  double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  const double r = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);

  double precession[3][3];
  eraPmat76(ERFA_DJ00, tt - ERFA_DJ00, precession);
  double ofDate[3];
  eraRxp(precession, sun, ofDate);

  const double eps = eraObl80(ERFA_DJ00, tt - ERFA_DJ00);
  double dpsi = 0;
  double deps = 0;
  eraNut80(ERFA_DJ00, tt - ERFA_DJ00, &dpsi, &deps);

  const double y = ofDate[1] * std::cos(eps) + ofDate[2] * std::sin(eps);
  double lon = std::atan2(y, ofDate[0]) + dpsi;
  lon -= 20.4898 * ERFA_DAS2R / r;
  return eraAnp(lon);
}

// ΔT = TT - UT in seconds, for a decimal year.
//   before 2005: Espenak & Meeus (2006), the polynomial fits to the observed ΔT;
//   2005-2009: the observed values at the start of each year, linearly interpolated;
//   after 2009: Stephenson's (1997) parabola -20 + 31·((y-1820)/100)², with the
//   gap to the last observed value closed linearly over the following century.
constexpr double kLastObservedYear = 2009.0;
constexpr double kObserved[] = {64.69, 64.85, 65.15, 65.46, 65.78};  // 2005.0 .. 2009.0

double parabola(double y) {
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 31.0 * u * u;
}

double deltaT(double y) {
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
           0.0004473624 * t * t * t * t + std::pow(t, 5) / 233174;
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
           0.00002373599 * std::pow(t, 5);
  }
  if (y < kLastObservedYear) {
    const int i = static_cast<int>(y - 2005);
    return kObserved[i] + (kObserved[i + 1] - kObserved[i]) * (y - 2005 - i);
  }
  const double last = kObserved[4];
  if (y >= kLastObservedYear + 100) return parabola(y);
  return parabola(y) - (parabola(kLastObservedYear) - last) * (kLastObservedYear + 100 - y) / 100;
}

// TT Julian date at which term (1-24) of the year begins.
double termMomentTT(int year, int term) {
  const double target = std::fmod(285.0 + 15.0 * (term - 1), 360.0) * ERFA_DD2R;
  double d0 = 0;
  double d1 = 0;
  eraCal2jd(year, 1, 1, &d0, &d1);
  double jd = d0 + d1 + 5.0 + (term - 1) * 15.2;
  constexpr double kMeanMotion = ERFA_D2PI / 365.2422;  // radians a day
  for (int i = 0; i < 50; ++i) {
    const double miss = eraAnpm(target - apparentSolarLongitude(jd));
    jd += miss / kMeanMotion;
    if (std::fabs(miss) < 1e-12) break;
  }
  return jd;
}

struct Moment {
  int year, month, day, hour, minute, second;
};

// The civil time at UTC+8, rounded to the nearest second.
Moment civilMoment(double tt) {
  const double decimalYear = 2000.0 + (tt - ERFA_DJ00) / 365.25;
  const double local = tt - deltaT(decimalYear) / 86400.0 + 8.0 / 24.0;
  // Whole days from the midnight that starts the Julian day number's civil day.
  const double shifted = local + 0.5;
  double days = std::floor(shifted);
  long long seconds = std::llround((shifted - days) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += 1;
  }
  int y = 0;
  int m = 0;
  int d = 0;
  double fraction = 0;
  eraJd2cal(days, 0.0, &y, &m, &d, &fraction);
  return {y, m, d, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

struct Reference {
  int year, term;
  Moment moment;
};

// Moments the table must reproduce within two seconds.
constexpr Reference kReferences[] = {
    {1880, 1, {1880, 1, 6, 5, 41, 45}},  {1880, 3, {1880, 2, 4, 17, 30, 39}},
    {1880, 24, {1880, 12, 21, 18, 18, 24}}, {2014, 1, {2014, 1, 5, 18, 24, 5}},
    {2014, 3, {2014, 2, 4, 6, 3, 10}},   {2014, 24, {2014, 12, 22, 7, 2, 53}},
    {2079, 1, {2079, 1, 5, 13, 12, 40}}, {2079, 3, {2079, 2, 4, 0, 42, 22}},
    {2079, 24, {2079, 12, 22, 1, 43, 12}},
};

long long secondsOf(const Moment& m) {
  double d0 = 0;
  double d1 = 0;
  eraCal2jd(m.year, m.month, m.day, &d0, &d1);
  return static_cast<long long>(d0 + d1 + 0.5) * 86400 + m.hour * 3600 + m.minute * 60 + m.second;
}

int checkReferences() {
  long long worst = 0;
  for (const Reference& r : kReferences) {
    const Moment got = civilMoment(termMomentTT(r.year, r.term));
    const long long diff = secondsOf(got) - secondsOf(r.moment);
    std::fprintf(stderr, "%d term %2d: %02d-%02d %02d:%02d:%02d, %+lld s\n", r.year, r.term, got.month,
                 got.day, got.hour, got.minute, got.second, diff);
    worst = std::max(worst, std::llabs(diff));
  }
  std::fprintf(stderr, "worst difference: %lld s\n", worst);
  return worst <= 2 ? 0 : 1;
}

}  // namespace

int main() {
  std::printf(
      "// Generated by tools/solar_terms (zelvo-solar-terms); do not edit.\n"
      "// Solar term moments in China's civil time (UTC+8): one line a year from %d to %d,\n"
      "// 24 records {month, day, hour, minute, second} from 小寒 to 冬至.\n",
      kFirstYear, kLastYear);
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    std::printf("// %d\n", year);
    for (int term = 1; term <= 24; ++term) {
      const Moment m = civilMoment(termMomentTT(year, term));
      if (m.year != year) {
        std::fprintf(stderr, "term %d of %d falls in %d\n", term, year, m.year);
        return 1;
      }
      std::printf("{%d,%d,%d,%d,%d},%s", m.month, m.day, m.hour, m.minute, m.second,
                  term % 6 == 0 ? "\n" : " ");
    }
  }
  return checkReferences();
}
