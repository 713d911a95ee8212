/*
 * Tests the module registry: named system modules such as Kernel32 and User32 are matched by name,
 * counted per load and freed; exports are looked up by exact name or by ordinal; ordinary shared
 * libraries load by file name; and plug-ins open only from the program's own directories. Handles
 * are shared across calls and stay valid until the last matching free, after which every lookup
 * through them gives null. Tests that free what they load leave the counts read by
 * standInLoadCount at zero for the next test.
 */
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "platform/modules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zelvo::platform {
namespace {

using Kind = ModuleEvent::Kind;

// Records what the registry reports while it lives.
struct EventLog {
  // Events are kept in arrival order, so the observer test can compare them index by index.
  std::vector<ModuleEvent> events;
  EventLog() {
    setModuleObserver([this](const ModuleEvent& e) { events.push_back(e); });
  }
  // Clearing the observer here matters because the lambda captures this; without it, later
  // registry calls would push into a destroyed log.
  ~EventLog() { setModuleObserver({}); }
};

TEST(ModulesTest, StandInNamesMatchWithoutCaseAndSuffixButOnlyWhole) {
  struct Case {
    std::string name;
    const char* standIn;  // null: must not load
  };
  // Matching ignores case and strips one trailing .dll, but only whole names pass. For example,
  // "Kernel32.dll.dll" loses one suffix and leaves "Kernel32.dll", which matches nothing; a path,
  // a trailing space, an embedded zero byte or the bare "kernel" are refused too.
  const Case cases[] = {
      {"Kernel32.dll", "Kernel32"}, {"KERNEL32", "Kernel32"},  {"kernel32.DLL", "Kernel32"},
      {"user32", "User32"},         {"Gdi32.Dll", "Gdi32"},    {"ADVAPI32", "Advapi32"},
      {"mpr.dll", "Mpr"},           {"shell32", "Shell32"},    {"Kernel32.dll.dll", nullptr},
      {"/tmp/user32.dll", nullptr}, {"./user32", nullptr},     {"kernel", nullptr},
      {".dll", nullptr},            {"", nullptr},             {std::string("user32\0x", 8), nullptr},
      {"user32 ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ModuleHandle h = loadModule(c.name);
    if (c.standIn == nullptr) {
      EXPECT_EQ(h, ModuleHandle::kNone);
      continue;
    }
    ASSERT_NE(h, ModuleHandle::kNone);
    // Each case frees its handle before the next starts; a missed free would make the next count
    // for that module read 2.
    EXPECT_EQ(standInLoadCount(c.standIn), 1);
    EXPECT_TRUE(freeModule(h));
    EXPECT_EQ(standInLoadCount(c.standIn), 0);
  }
}

TEST(ModulesTest, LoadsAreCountedAndAFreedModuleFailsCleanly) {
  const ModuleHandle a = loadModule("user32");
  const ModuleHandle b = loadModule("User32.dll");
  ASSERT_NE(a, ModuleHandle::kNone);
  // Two spellings of one module share a handle, and each load adds one to its count.
  EXPECT_EQ(a, b);
  EXPECT_EQ(standInLoadCount("USER32.DLL"), 2);
  EXPECT_TRUE(freeModule(a));
  // After one free the count is 1, so the handle still answers; only the second free makes it
  // dead.
  EXPECT_NE(findExport(a, "OpenClipboard"), nullptr);  // one load is left
  EXPECT_TRUE(freeModule(b));
  EXPECT_EQ(standInLoadCount("user32"), 0);
  EXPECT_FALSE(freeModule(a));
  EXPECT_EQ(findExport(a, "OpenClipboard"), nullptr);
  EXPECT_EQ(findExportByOrdinal(a, 1), nullptr);

  // Values never handed out, kNone included, are refused without touching any count.
  for (const auto bogus : {ModuleHandle::kNone, ModuleHandle{7}, ModuleHandle{0x12345}}) {
    EXPECT_FALSE(freeModule(bogus));
    EXPECT_EQ(findExport(bogus, "OpenClipboard"), nullptr);
  }
}

TEST(ModulesTest, StandInExportsByExactNameAndByOrdinal) {
  const ModuleHandle k = loadModule("kernel32");
  ASSERT_NE(k, ModuleHandle::kNone);
  EXPECT_EQ(findExport(k, "lstrlenA"), reinterpret_cast<void*>(&lstrlenA));
  EXPECT_EQ(findExport(k, "GlobalAlloc"), reinterpret_cast<void*>(&GlobalAlloc));
  // Lookups are case-sensitive and limited to the module's own table.
  EXPECT_EQ(findExport(k, "lstrlena"), nullptr);  // names are exact
  EXPECT_EQ(findExport(k, "OpenClipboard"), nullptr);  // a User32 export
  EXPECT_EQ(findExport(k, ""), nullptr);

  // Ordinals count the table from 1.
  EXPECT_EQ(findExportByOrdinal(k, 0), nullptr);
  // Ordinal 1 is the table's first entry. Kernel32's table ends at ordinal 7, so 8 and above give
  // null.
  EXPECT_EQ(findExportByOrdinal(k, 1), reinterpret_cast<void*>(&lstrlenA));
  EXPECT_EQ(findExportByOrdinal(k, 2), reinterpret_cast<void*>(&GlobalAlloc));
  EXPECT_EQ(findExportByOrdinal(k, 7), reinterpret_cast<void*>(&GlobalSize));
  EXPECT_EQ(findExportByOrdinal(k, 8), nullptr);
  EXPECT_EQ(findExportByOrdinal(k, 0xFFFF), nullptr);
  EXPECT_TRUE(freeModule(k));

  // A stand-in with no exports still loads.
  const ModuleHandle mpr = loadModule("Mpr.dll");
  ASSERT_NE(mpr, ModuleHandle::kNone);
  EXPECT_EQ(findExportByOrdinal(mpr, 1), nullptr);
  EXPECT_EQ(findExport(mpr, "lstrlenA"), nullptr);
  EXPECT_TRUE(freeModule(mpr));
}

TEST(ModulesTest, SharedLibrariesLoadThroughDlopenWithoutOrdinals) {
  const ModuleHandle a = loadModule("libc.so.6");
  ASSERT_NE(a, ModuleHandle::kNone);
  const ModuleHandle b = loadModule("libc.so.6");
  EXPECT_EQ(a, b);

  using Strlen = std::size_t (*)(const char*);
  auto* len = reinterpret_cast<Strlen>(findExport(a, "strlen"));
  ASSERT_NE(len, nullptr);
  EXPECT_EQ(len("four"), 4u);
  EXPECT_EQ(findExport(a, "no_such_symbol_in_libc"), nullptr);
  // A name with a zero byte inside does not match, instead of being cut short to "strlen".
  EXPECT_EQ(findExport(a, std::string("strlen\0x", 8)), nullptr);
  // Shared libraries have no ordinal table, so every ordinal lookup on them fails.
  EXPECT_EQ(findExportByOrdinal(a, 1), nullptr);

  EXPECT_TRUE(freeModule(a));
  EXPECT_NE(findExport(a, "strlen"), nullptr);
  EXPECT_TRUE(freeModule(b));
  EXPECT_FALSE(freeModule(a));
  EXPECT_EQ(findExport(a, "strlen"), nullptr);

  // A library loaded again gets a new handle; the old one stays dead.
  const ModuleHandle c = loadModule("libc.so.6");
  // Loading again after the last free gives a fresh handle, so stale copies of the old one cannot
  // reach the new load.
  EXPECT_NE(c, a);
  EXPECT_EQ(findExport(a, "strlen"), nullptr);
  EXPECT_TRUE(freeModule(c));

  EXPECT_EQ(loadModule("/nonexistent/libnothing.so"), ModuleHandle::kNone);
  EXPECT_EQ(loadModule("libnothing-at-all.so"), ModuleHandle::kNone);
}

TEST(ModulesTest, ObserverSeesLoadsLookupsAndFrees) {
  EventLog log;
  const ModuleHandle g = loadModule("gdi32");
  EXPECT_NE(findExport(g, "GdiFlush"), nullptr);
  EXPECT_EQ(findExportByOrdinal(g, 2), nullptr);
  freeModule(g);
  loadModule("no-such-module");

  // An ordinal lookup is reported under the name "#" plus the number. A failed load is reported
  // with module kNone.
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::kLoaded, "gdi32"},    {Kind::kFound, "GdiFlush"},
      {Kind::kNotFound, "#2"},     {Kind::kFreed, "gdi32"},
      {Kind::kLoadFailed, "no-such-module"},
  };
  ASSERT_EQ(log.events.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(log.events[k].kind, expected[k].first) << k;
    EXPECT_EQ(log.events[k].name, expected[k].second) << k;
  }
  EXPECT_EQ(log.events[0].module, g);
  EXPECT_EQ(log.events[4].module, ModuleHandle::kNone);
}

// The program's plug-ins come from beside the program (or its ../lib/zelvo)
// and from nowhere else; a test names another file only by a call.
TEST(ModulesTest, PluginsOpenFromBesideTheProgramOnly) {
  using MinusTwo = std::int16_t (*)();
  std::string error;
  // On failure, error names either the missing export or the path that was tried.
  auto* f = reinterpret_cast<MinusTwo>(openPluginExport(ZELVO_DLL_FIXTURE_NAME, "fixture_minus_two", &error));
  ASSERT_NE(f, nullptr) << error;
  EXPECT_EQ(f(), -2);
  EXPECT_EQ(openPluginExport(ZELVO_DLL_FIXTURE_NAME, "no_such_export", &error), nullptr);
  EXPECT_NE(error.find("no_such_export"), std::string::npos) << error;

  EXPECT_EQ(openPluginExport("zelvo-no-such-plugin.so", "anything", &error), nullptr);
  EXPECT_NE(error.find("lib/zelvo/zelvo-no-such-plugin.so: no such file"), std::string::npos) << error;

  // An override path replaces the search entirely; setting it to an empty string brings back the
  // default search.
  setPluginPathForTests(ZELVO_DLL_FIXTURE_NAME, "/nonexistent/plugin.so");
  EXPECT_EQ(openPluginExport(ZELVO_DLL_FIXTURE_NAME, "fixture_minus_two", &error), nullptr);
  EXPECT_EQ(error, "/nonexistent/plugin.so: no such file");
  setPluginPathForTests(ZELVO_DLL_FIXTURE_NAME, "");
  EXPECT_NE(openPluginExport(ZELVO_DLL_FIXTURE_NAME, "fixture_minus_two", &error), nullptr) << error;
}

}  // namespace
}  // namespace zelvo::platform
