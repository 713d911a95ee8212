// zelvo-calendar: the lunar calendar from the command line. Output is UTF-8,
// one item a line; bad arguments and refused dates give one line on stderr
// and exit status 2.
#include "calendar/lunar_calendar.h"
#include "platform/codec.h"
#include "tools/tool_options.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zelvo::calendar;
using zelvo::platform::gbkToUtf8;
using zelvo::platform::utf8ToGbk;

// Also serves as the whole error message when the command is missing or unknown.
constexpr const char* kUsage =
    "usage: zelvo-calendar to-lunar YYYY-MM-DD | to-solar Y M D [leap] | terms YEAR | "
    "ganzhi YYYY-MM-DD[THH:MM:SS] | format YYYY-MM-DD[THH:MM:SS] TEMPLATE | names Y M D [leap] | "
    "--help | --version";

int fail(const std::string& message) {
  std::fprintf(stderr, "zelvo-calendar: %s\n", message.c_str());
  return 2;
}

// A plain decimal number in [lo, hi], every character a digit.
std::optional<int> parseNumber(std::string_view s, int lo, int hi) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Refuses an empty string, a leading minus (which from_chars would accept), trailing characters
  // such as "12a", an int overflow (reported through ec) and values outside [lo, hi].
  if (s.empty() || s.front() == '-' || ec != std::errc{} || end != s.data() + s.size() || value < lo ||
      value > hi)
    return std::nullopt;
  return value;
}

// YYYY-MM-DD, then THH:MM:SS if allowed; the time defaults to `defaultTime`.
std::optional<DateTimeFields> parseDateTime(std::string_view s, bool allowTime, DateTimeFields defaultTime) {
  // Only 10 characters (date) or 19 (date and time, when allowed) pass. The fixed indexes below
  // rely on this length.
  if (s.size() != 10 && !(allowTime && s.size() == 19)) return std::nullopt;
  if (s[4] != '-' || s[7] != '-') return std::nullopt;
  DateTimeFields f = defaultTime;
  const auto y = parseNumber(s.substr(0, 4), 1, 9999);
  const auto m = parseNumber(s.substr(5, 2), 1, 12);
  const auto d = parseNumber(s.substr(8, 2), 1, 31);
  if (!y || !m || !d) return std::nullopt;
  f.year = *y;
  f.month = *m;
  f.day = *d;
  if (s.size() == 19) {
    if (s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    const auto h = parseNumber(s.substr(11, 2), 0, 23);
    const auto mi = parseNumber(s.substr(14, 2), 0, 59);
    const auto sec = parseNumber(s.substr(17, 2), 0, 59);
    if (!h || !mi || !sec) return std::nullopt;
    f.hour = *h;
    f.minute = *mi;
    f.second = *sec;
  }
  // The ranges above bound the day only by 31. The final limit comes from GregorianMonthDays for
  // the parsed year and month.
  if (f.day > GregorianMonthDays(f.year, f.month)) return std::nullopt;
  return f;
}

SolarDate solarDateOf(const DateTimeFields& f) {
  // The narrowing loses nothing, because parseDateTime has already bounded the year to 1..9999 and
  // the month and day to at most 12 and 31.
  return {static_cast<std::uint16_t>(f.year), static_cast<std::uint16_t>(f.month),
          static_cast<std::uint16_t>(f.day)};
}

// Y M D [leap], numbers as the lunar date record holds them.
std::optional<LunarDate> parseLunarDate(const std::vector<std::string_view>& args) {
  // Either three numbers or four words, the fourth exactly "leap". The 0..65535 bounds only make
  // the values fit uint16_t; whether the date exists is left to LunarToSolar or LunarMonthLength.
  if (args.size() != 3 && !(args.size() == 4 && args[3] == "leap")) return std::nullopt;
  const auto y = parseNumber(args[0], 0, 65535);
  const auto m = parseNumber(args[1], 0, 65535);
  const auto d = parseNumber(args[2], 0, 65535);
  if (!y || !m || !d) return std::nullopt;
  return LunarDate{static_cast<std::uint16_t>(*y), static_cast<std::uint16_t>(*m), static_cast<std::uint16_t>(*d),
                   args.size() == 4};
}

std::string joinArgs(const std::vector<std::string_view>& args) {
  std::string s;
  // Rebuilds the operands, with single spaces, so that error messages can quote them.
  for (std::string_view a : args) s += (s.empty() ? "" : " ") + std::string(a);
  return s;
}

int toLunar(const std::vector<std::string_view>& args) {
  // Date only, so the time fields keep their value-initialized defaults.
  const auto f = args.size() == 1 ? parseDateTime(args[0], false, {}) : std::nullopt;
  if (!f) return fail("bad date '" + joinArgs(args) + "', expected YYYY-MM-DD");
  LunarDate lunar;
  if (!SolarToLunar(solarDateOf(*f), lunar)) return fail("date out of range: " + std::string(args[0]));
  // The fourth number is 1 for a leap month and 0 otherwise.
  std::printf("%d %d %d %d\n", lunar.year, lunar.month, lunar.day, lunar.leap ? 1 : 0);
  return 0;
}

int toSolar(const std::vector<std::string_view>& args) {
  const auto lunar = parseLunarDate(args);
  if (!lunar) return fail("bad lunar date '" + joinArgs(args) + "', expected Y M D [leap]");
  SolarDate solar;
  if (!LunarToSolar(*lunar, solar)) return fail("no Gregorian date for lunar " + joinArgs(args));
  std::printf("%04d-%02d-%02d\n", solar.year, solar.month, solar.day);
  return 0;
}

int terms(const std::vector<std::string_view>& args) {
  // The accepted years are the span the solar term table covers, 1880 to 2079.
  const auto year = args.size() == 1 ? parseNumber(args[0], 1880, 2079) : std::nullopt;
  if (!year) return fail("bad year '" + joinArgs(args) + "', expected 1880 to 2079");
  for (int t = 1; t <= 24; ++t) {
    const auto f = ToFields(SolarTermMoment(*year, t));
    std::printf("%d %s %04d-%02d-%02d %02d:%02d:%02d\n", t, gbkToUtf8(SolarTermName(t)).c_str(), f->year,
                f->month, f->day, f->hour, f->minute, f->second);
  }
  return 0;
}

int ganzhi(const std::vector<std::string_view>& args) {
  const auto f = args.size() == 1 ? parseDateTime(args[0], true, {}) : std::nullopt;
  if (!f) return fail("bad date '" + joinArgs(args) + "', expected YYYY-MM-DD[THH:MM:SS]");
  const std::optional<DateTime> dt = FromFields(*f);
  // When FromFields fails, a value-initialized Sexagenary stands in, and its year of 0 makes the
  // single check below cover that case and a year of 0 from SexagenaryOf.
  const Sexagenary s = dt ? SexagenaryOf(*dt) : Sexagenary{};
  if (s.year == 0) return fail("date out of range: " + std::string(args[0]));
  const std::pair<const char*, int> lines[] = {{"year", s.year}, {"month", s.month}, {"day", s.day}, {"hour", s.hour}};
  for (const auto& [label, cycle] : lines) {
    const StemBranch sb = CycleToStemBranch(cycle);
    // The library's texts are GBK, so they are converted to UTF-8 for output.
    std::printf("%s %d %s\n", label, cycle, gbkToUtf8(StemBranchText(sb.stem, sb.branch)).c_str());
  }
  return 0;
}

int format(const std::vector<std::string_view>& args) {
  // Without a time, the moment is 23:59:59, the last second of the given day. The zero date fields
  // are replaced by the parsed date.
  const auto f = args.size() == 2 ? parseDateTime(args[0], true, {0, 0, 0, 23, 59, 59}) : std::nullopt;
  if (!f) return fail("bad arguments '" + joinArgs(args) + "', expected YYYY-MM-DD[THH:MM:SS] TEMPLATE");
  const std::optional<DateTime> dt = FromFields(*f);
  LunarDate lunar;
  // The date must also convert to lunar, so format refuses the dates that to-lunar refuses.
  if (!dt || !SolarToLunar(solarDateOf(*f), lunar)) return fail("date out of range: " + std::string(args[0]));
  // The template arrives as UTF-8 and goes to FormatLunarText as GBK; the result is converted
  // back.
  std::printf("%s\n", gbkToUtf8(FormatLunarText(*dt, utf8ToGbk(args[1]))).c_str());
  return 0;
}

int names(const std::vector<std::string_view>& args) {
  auto lunar = parseLunarDate(args);
  if (!lunar) return fail("bad lunar date '" + joinArgs(args) + "', expected Y M D [leap]");
  // "leap" is kept only if LeapMonthOf gives this month. Example: "2023 3 1 leap" names the
  // ordinary third month unless LeapMonthOf(2023) is 3.
  if (LeapMonthOf(lunar->year) != lunar->month) lunar->leap = false;  // ignored, as to-solar does
  // Day 0 is refused here as well, since parseLunarDate allowed it.
  if (lunar->day < 1 || lunar->day > LunarMonthLength(lunar->year, lunar->month, lunar->leap))
    return fail("no such lunar date: " + joinArgs(args));
  std::printf("%s %s\n", gbkToUtf8(LunarMonthName(lunar->month, lunar->leap)).c_str(),
              gbkToUtf8(LunarDayName(lunar->day)).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = zelvo::tools::arguments(argc, argv);
  const zelvo::tools::ToolText tool{
      "zelvo-calendar", kUsage,
      "Converts between Gregorian and lunar dates (1901-02-19 to 2048-12-31), prints the\n"
      "solar terms of a year (1880 to 2079), stem-branch numbers and formatted lunar dates.\n",
      std::string("zelvo-calendar ") + ZELVO_VERSION};
  // Handled before parsing, so --help and --version work only as the sole argument.
  if (const auto status = zelvo::tools::answerHelpOrVersion(args, tool)) return *status;
  // No options: anything that looks like one is refused ("--" lets a template start with "-").
  const auto parsed = zelvo::tools::parseArguments(args, {});
  // An option error or no operands at all prints the usage instead of parseArguments' message.
  if (!parsed.error.empty() || parsed.operands.empty()) return fail(kUsage);
  const std::string_view command = parsed.operands.front();
  // Each command sees only the operands after its own name.
  const std::vector<std::string_view> operands(parsed.operands.begin() + 1, parsed.operands.end());
  constexpr std::pair<std::string_view, int (*)(const std::vector<std::string_view>&)> kCommands[] = {
      {"to-lunar", toLunar}, {"to-solar", toSolar}, {"terms", terms},
      {"ganzhi", ganzhi},    {"format", format},    {"names", names},
  };
  for (const auto& [name, run] : kCommands)
    if (command == name) return run(operands);
  return fail(kUsage);
}
