#include "host/dll_commands.h"

#include "host/blocks.h"
#include "host/dll_glue.h"
#include "host/memory.h"
#include "host/runtime_host.h"
#include "platform/clipboard.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "platform/modules.h"
#include "tests/support/fake_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::host {
namespace {

using platform::ModuleEvent;
using Kind = ModuleEvent::Kind;

// No program, module or search directory.
constexpr DllSearchSettings kNoDirectories{};
const std::string kFixture = ZELVO_DLL_FIXTURE;  // the test library's absolute path

// The six stand-ins hold no loads: what a test sees is its own.
void expectNothingLoaded() {
  for (const char* name : {"Kernel32", "Gdi32", "User32", "Advapi32", "Mpr", "Shell32"})
    EXPECT_EQ(platform::standInLoadCount(name), 0) << name;
}

// Records the registry's reports as (kind, name) while it lives.
struct EventLog {
  std::vector<std::pair<Kind, std::string>> events;
  EventLog() {
    // The observer is a single global slot. Only one EventLog can record at a time, and it sees
    // nothing that happened before it was made, as ASecondCallLoadsNothingAndLooksNothingUp relies
    // on.
    platform::setModuleObserver([this](const ModuleEvent& e) { events.emplace_back(e.kind, e.name); });
  }
  ~EventLog() { platform::setModuleObserver({}); }
};

// --- Run-time errors, seen from a child process -------------------------------

// The child prints every box and every module freed to stderr, in UTF-8.
void printBoxesAndFrees() {
  // Boxes arrive as GBK and are printed as UTF-8 so the patterns can be written in plain text.
  // Returning kOk means no dialog waits in the child.
  platform::setMessageBoxPresenter([](std::string_view text, std::uint32_t, std::string_view) {
    std::fprintf(stderr, "[BOX]%s[/BOX]\n", platform::gbkToUtf8(text).c_str());
    return platform::kOk;
  });
  platform::setModuleObserver([](const ModuleEvent& e) {
    if (e.kind == Kind::kFreed) std::fprintf(stderr, "[freed %s]\n", e.name.c_str());
  });
}

// EXPECT_EXIT treats its third argument as a regular expression, so literal text needs these
// characters escaped. For example, [BOX] becomes \[BOX\].
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::strchr(".[]{}()*+?^$|\\", c) != nullptr) out += '\\';
    out += c;
  }
  return out;
}

// What a child process runs; these end it.
void bindInChild(const std::string& library, const std::string& function, const DllSearchSettings& settings) {
  printBoxesAndFrees();
  // The table exists only in the child; the failed bind exits with status 255 and never returns.
  DllCommandTable table{{library, function}};
  table.bind(0, settings);
}

void callInChild(std::size_t index, const DllSignature* signature, const std::vector<std::uint64_t>& arguments) {
  printBoxesAndFrees();
  // The table has one command, so index 1 is past its end.
  DllCommandTable table{{"", "lstrlenA"}};
  table.call(index, signature, arguments, kNoDirectories);
}

// The exact box, preceded directly by the frees the error path made.
std::string expectedStderr(std::string_view box, const std::vector<std::string>& freed = {}) {
  std::string pattern;
  // For freed {"user32"}, the pattern is \[freed user32\]\n followed by \[BOX\] and the message,
  // with nothing allowed in between.
  for (const std::string& name : freed) pattern += escaped("[freed " + name + "]\n");
  return pattern + escaped("[BOX]" + std::string(box) + "[/BOX]");
}

TEST(DllCommandsDeathTest, MissingFunctionsAreTheRunTimeErrorNamingThem) {
  struct Case {
    std::string library, function;
    std::string box;  // UTF-8
    std::vector<std::string> freed;
  };
  const Case cases[] = {
      {"", "NoSuchFunction",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件中的输出命令“NoSuchFunction”\r\n",
       {"Kernel32.dll", "Gdi32.dll", "User32.dll", "Advapi32.dll", "Mpr.dll", "Shell32.dll"}},
      {"", "#8", "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件中的输出命令“#8”\r\n", {}},
      {"user32", "NoSuchFunction",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“user32”中的输出命令“NoSuchFunction”\r\n",
       {"user32"}},
      {"no-such-library.so", "f",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“no-such-library.so”中的输出命令“f”\r\n", {}},
      // Shared libraries have no ordinals.
      {kFixture, "#1", "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“" + kFixture + "”中的输出命令“#1”\r\n",
       {kFixture}},
      // Names are GBK and reach the box as they are.
      {"\xC3\xFB\xD7\xD6", "\xB2\xE2\xCA\xD4",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“名字”中的输出命令“测试”\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EXIT(bindInChild(c.library, c.function, kNoDirectories), ::testing::ExitedWithCode(255),
                expectedStderr(c.box, c.freed));
  }
}

TEST(DllCommandsDeathTest, OnlyTheFirstLibraryThatLoadsIsSearched) {
  // "shadowed" in the search directory (the C library) hides "shadowed" in
  // the program directory (the fixture), even though only the fixture has the
  // function. Beside the fixture, so that the child process (which runs this
  // again) finds the same place.
  Dl_info libc{};
  // dladdr gives the file of the loaded C library that holds strlen.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::strlen), &libc), 0);
  const std::filesystem::path dir = std::filesystem::path(kFixture).parent_path() / "dll_shadow";
  // Clears what a previous run left behind, since create_symlink fails on an existing path.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "search");
  std::filesystem::create_directories(dir / "program");
  std::filesystem::create_symlink(libc.dli_fname, dir / "search" / "shadowed");
  std::filesystem::create_symlink(kFixture, dir / "program" / "shadowed");
  const std::string search = (dir / "search").string();
  const std::string program = (dir / "program").string();
  const std::string shadow = (dir / "search" / "shadowed").string();
  // Fields are program, module and search directory. The search directory is tried first: its link
  // loads the C library, which lacks the function, and is freed. The fixture in the program
  // directory is never tried.
  EXPECT_EXIT(bindInChild("shadowed", "fixture_minus_two", DllSearchSettings{program, "", search}),
              ::testing::ExitedWithCode(255),
      expectedStderr("运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“shadowed”中的输出命令“fixture_minus_two”\r\n",
                     {shadow}));
  std::filesystem::remove_all(dir);
}

TEST(DllCommandsTest, AFileBesideTheProgramNeverReplacesAStandIn) {
  // A copy, not a link: the loader would take a link for the fixture it may
  // already hold, and its constructor would not run again.
  const std::filesystem::path dir = std::filesystem::path(kFixture).parent_path() / "dll_planted";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const char* name : {"user32", "user32.dll", "User32.dll", "USER32", "kernel32"})
    std::filesystem::copy_file(kFixture, dir / name);
  const std::string program = dir.string();
  const std::string module = program + "/";
  const DllSearchSettings everywhere{program, module, program};
  struct Case {
    const char* library;
    const char* function;
    void* expected;
  };
  const Case cases[] = {
      {"user32", "OpenClipboard", reinterpret_cast<void*>(&platform::OpenClipboard)},
      {"user32.dll", "OpenClipboard", reinterpret_cast<void*>(&platform::OpenClipboard)},
      {"User32.dll", "CloseClipboard", reinterpret_cast<void*>(&platform::CloseClipboard)},
      {"USER32", "EmptyClipboard", reinterpret_cast<void*>(&platform::EmptyClipboard)},
      {"kernel32", "GlobalAlloc", reinterpret_cast<void*>(&platform::GlobalAlloc)},
  };
  // Only the fixture's constructor sets this variable, so clearing it first lets the check after
  // the loop show whether a planted copy ran.
  unsetenv("ZELVO_DLL_FIXTURE_LOADED");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    DllCommandTable table{{c.library, c.function}};
    EventLog log;
    // Each case must bind the platform's own function, not anything from the planted files.
    EXPECT_EQ(table.bind(0, everywhere), c.expected);
    // No file was looked at: the first thing loaded is the stand-in by its own name.
    ASSERT_FALSE(log.events.empty());
    // The first event is a load under the name exactly as written, not a path into dir.
    EXPECT_EQ(log.events.front(), std::make_pair(Kind::kLoaded, std::string(c.library)));
    table.freeModules();
  }
  EXPECT_EQ(std::getenv("ZELVO_DLL_FIXTURE_LOADED"), nullptr) << "the planted file ran its constructor";
  expectNothingLoaded();
  std::filesystem::remove_all(dir);
}

TEST(DllCommandsDeathTest, BrokenCallsAreRunTimeErrors) {
  static constexpr TypeTag kOneInt[] = {tag::kInt};
  static constexpr TypeTag kUnknownBasic[] = {0x80000099};
  static constexpr TypeTag kBadKind[] = {0xC0000001};
  // Declares one int argument. Passing two slots or none is the stack error, code 6.
  static constexpr DllSignature kTwoSlotsDeclaredOne{tag::kInt, kOneInt};
  static constexpr DllSignature kUnknownArgument{tag::kInt, kUnknownBasic};
  static constexpr DllSignature kBadArgumentKind{tag::kInt, kBadKind};
  static constexpr DllSignature kUnknownResult{0x80000007, {}};
  // These are the two boxes expected from the cases: the stack error (code 6) and the wrong-type
  // error (code 11).
  const std::string unbalanced = "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n";
  const std::string badType = "运行时出错!\r\n\r\n错误代码：11\r\n\r\n错误信息：所提供参数的数据类型不符合要求\r\n";
  struct Case {
    const DllSignature* signature;
    std::vector<std::uint64_t> arguments;
    std::string box;
  };
  // An unknown argument tag, an unknown argument kind and an unknown result tag all give error
  // code 11.
  const Case cases[] = {
      {&kTwoSlotsDeclaredOne, {1, 2}, unbalanced},
      {&kTwoSlotsDeclaredOne, {}, unbalanced},
      {&kUnknownArgument, {1}, badType},
      {&kBadArgumentKind, {1}, badType},
      {&kUnknownResult, {}, badType},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(callInChild(0, c.signature, c.arguments), ::testing::ExitedWithCode(255),
                expectedStderr(c.box));
  }
  // An index past the table is an index out of range, not a wild read.
  EXPECT_EXIT(callInChild(1, nullptr, {}), ::testing::ExitedWithCode(255),
      expectedStderr("运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n"));
}

// --- Binding ------------------------------------------------------------------

TEST(DllCommandsTest, EmptyLibraryNameKeepsTheFirstSystemLibraryThatHasTheFunction) {
  struct Case {
    const char* function;
    void* expected;
    std::vector<std::pair<Kind, std::string>> events;
  };
  const Case cases[] = {
      {"SetClipboardData",
       reinterpret_cast<void*>(&platform::SetClipboardData),
       {{Kind::kLoaded, "Kernel32.dll"},
        {Kind::kNotFound, "SetClipboardData"},
        {Kind::kFreed, "Kernel32.dll"},
        {Kind::kLoaded, "Gdi32.dll"},
        {Kind::kNotFound, "SetClipboardData"},
        {Kind::kFreed, "Gdi32.dll"},
        {Kind::kLoaded, "User32.dll"},
        {Kind::kFound, "SetClipboardData"}}},
      {"GdiFlush",
       nullptr,
       {{Kind::kLoaded, "Kernel32.dll"},
        {Kind::kNotFound, "GdiFlush"},
        {Kind::kFreed, "Kernel32.dll"},
        {Kind::kLoaded, "Gdi32.dll"},
        {Kind::kFound, "GdiFlush"}}},
      {"lstrlenA",
       reinterpret_cast<void*>(&platform::lstrlenA),
       {{Kind::kLoaded, "Kernel32.dll"}, {Kind::kFound, "lstrlenA"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // Checked before each case as well, so a load leaked by the previous case shows up here.
    expectNothingLoaded();
    {
      DllCommandTable table{{"", c.function}};
      EventLog log;
      void* address = table.bind(0, kNoDirectories);
      EXPECT_NE(address, nullptr);
      if (c.expected != nullptr) {
        EXPECT_EQ(address, c.expected);
      }
      EXPECT_EQ(log.events, c.events);
      // The address bind returns is also the one stored in the command.
      EXPECT_EQ(table.commands()[0].address, address);
      // Only the library that has it stays loaded.
      const std::string kept = c.events[c.events.size() - 2].second;
      EXPECT_EQ(platform::standInLoadCount(kept), 1);
      table.freeModules();
      // freeModules also empties the table.
      EXPECT_EQ(table.size(), 0u);
    }
    expectNothingLoaded();
  }
}

TEST(DllCommandsTest, ASecondCallLoadsNothingAndLooksNothingUp) {
  static constexpr DllSignature kIntResult{tag::kInt, {}};
  DllCommandTable table{{"", "GdiFlush"}, {"gdi32", "GdiFlush"}};
  EXPECT_EQ(table.call(0, &kIntResult, {}, kNoDirectories), 1u);
  EXPECT_EQ(table.call(1, &kIntResult, {}, kNoDirectories), 1u);
  // Under the empty name the search loads Gdi32.dll, and under its own name gdi32 loads. Both
  // count under gdi32, so the count ignores case and the .dll ending.
  EXPECT_EQ(platform::standInLoadCount("gdi32"), 2);  // one load per command
  EventLog log;
  void* address = table.commands()[0].address;
  EXPECT_EQ(table.call(0, &kIntResult, {}, kNoDirectories), 1u);
  // A bound command's bind hands back the stored address with no events.
  EXPECT_EQ(table.bind(0, kNoDirectories), address);
  EXPECT_EQ(table.call(1, &kIntResult, {}, kNoDirectories), 1u);
  EXPECT_TRUE(log.events.empty());
  table.freeModules();
  expectNothingLoaded();
}

TEST(DllCommandsTest, NamedLibrariesAreSearchedInTheDesignedOrder) {
  struct Case {
    DllSearchSettings settings;
    std::string library;
    std::string function;
    std::vector<std::string> failed;  // the places tried before the one that loads
  };
  // The order is search directory, then program directory, then module prefix. A trailing slash on
  // the search directory does not double, and an empty search directory is skipped. The module
  // entry is a prefix the name is appended to.
  const Case cases[] = {
      {{"/no/prog", "/no/mod/", "/no/search"},
       "libc.so.6",
       "strlen",
       {"/no/search/libc.so.6", "/no/prog/libc.so.6", "/no/mod/libc.so.6"}},
      {{"/no/prog", "/no/mod/", "/no/search/"},
       "libc.so.6",
       "strlen",
       {"/no/search/libc.so.6", "/no/prog/libc.so.6", "/no/mod/libc.so.6"}},
      {{"/no/prog", "/no/mod/", ""}, "libc.so.6", "strlen", {"/no/prog/libc.so.6", "/no/mod/libc.so.6"}},
      {{"", "", ""}, "libc.so.6", "strlen", {}},  // no directories: nothing tried at the root
      {{"/no/prog", "/no/mod/", "/no/search"}, kFixture, "fixture_minus_two", {}},  // an absolute path only as given
      // A stand-in's name is never looked for as a file.
      {{"/no/prog", "/no/mod/", "/no/search"}, "user32", "OpenClipboard", {}},
      {{"/no/prog", "/no/mod/", "/no/search"}, "User32.dll", "OpenClipboard", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    DllCommandTable table{{c.library, c.function}};
    EventLog log;
    EXPECT_NE(table.bind(0, c.settings), nullptr);
    std::vector<std::pair<Kind, std::string>> expected;
    for (const std::string& path : c.failed) expected.emplace_back(Kind::kLoadFailed, path);
    expected.emplace_back(Kind::kLoaded, c.library);
    ASSERT_GE(log.events.size(), expected.size());
    // Only the events up to the successful load are compared; the lookup that follows is not.
    EXPECT_EQ(std::vector(log.events.begin(), log.events.begin() + static_cast<long>(expected.size())), expected);
  }
  expectNothingLoaded();
}

TEST(DllCommandsTest, OrdinalsAreDecimalAndKeepTheLow16Bits) {
  struct Case {
    const char* library;
    const char* function;
    void* expected;
  };
  // The digits are read in decimal and only the low 16 bits are kept, so 65537 becomes 1. Leading
  // zeros are ignored, and reading stops at the first non-digit. An ordinal is looked up in
  // whichever library is being searched, so #3 differs between Kernel32 and User32.
  const Case cases[] = {
      {"kernel32", "#1", reinterpret_cast<void*>(&platform::lstrlenA)},
      {"kernel32", "#65537", reinterpret_cast<void*>(&platform::lstrlenA)},
      {"kernel32", "#0002", reinterpret_cast<void*>(&platform::GlobalAlloc)},
      {"kernel32", "#2nd", reinterpret_cast<void*>(&platform::GlobalAlloc)},  // digits end the number
      {"", "#3", reinterpret_cast<void*>(&platform::GlobalLock)},              // Kernel32 comes first
      {"USER32.DLL", "#3", reinterpret_cast<void*>(&platform::SetClipboardData)},
      {"gdi32", "#1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.function);
    DllCommandTable table{{c.library, c.function}};
    void* address = table.bind(0, kNoDirectories);
    // gdi32's #1 has no platform function to compare against, so the stored address stands in for
    // the expected one.
    EXPECT_EQ(address, c.expected != nullptr ? c.expected : table.commands()[0].address);
    EXPECT_NE(address, nullptr);
  }
  expectNothingLoaded();
}

// --- Calls through libffi -----------------------------------------------------

TEST(DllCommandsTest, SharedLibraryCallsPassAndReturnTheDeclaredTypes) {
  // Row numbers in the table below, in the same order.
  enum : std::size_t { kSum, kMinusTwo, kByte200, kHalf, kNot, kSwap, kGreeting, kEmpty, kTextLength, kBytes, kInts, kStrlen };
  DllCommandTable table{
      {kFixture, "fixture_sum"},         {kFixture, "fixture_minus_two"}, {kFixture, "fixture_byte_200"},
      {kFixture, "fixture_half"},        {kFixture, "fixture_not"},       {kFixture, "fixture_swap_words"},
      {kFixture, "fixture_greeting"},    {kFixture, "fixture_empty_text"}, {kFixture, "fixture_text_length"},
      {kFixture, "fixture_bytes_sum"},   {kFixture, "fixture_ints_sum"},  {"libc.so.6", "strlen"},
  };

  static constexpr TypeTag kSumArgs[] = {tag::kByte, tag::kShort, tag::kInt, tag::kLong, tag::kFloat, tag::kDouble, tag::kWord};
  static constexpr DllSignature kSumSig{tag::kDouble, kSumArgs};
  float onePointFive = 1.5f;
  std::uint32_t floatBits;
  // A float travels as its bit pattern in the low word of its slot.
  std::memcpy(&floatBits, &onePointFive, sizeof floatBits);
  // Each slot carries junk above its declared width, which must not reach the function.
  const std::uint64_t sum = table.call(kSum, &kSumSig,
                                       {0xFFFFFF00 | 200, 0xABCD0000FFFD, twoWords(static_cast<std::uint32_t>(-100000), 0x77),
                                        std::uint64_t{1} << 40, twoWords(floatBits, 0x1234), fromDouble(0.25),
                                        twoWords(0xFFFFFFFF, 0x55)},
                                       kNoDirectories);
  // The function sees only each slot's declared width. The byte slot gives 200, the short's 0xFFFD
  // gives -3 and the int's low word gives -100000. The long takes 2^40, the float 1.5 and the
  // double 0.25. The word's 0xFFFFFFFF comes out unsigned as 4294967295. The double result comes
  // back as its bits in the slot.
  EXPECT_EQ(toDouble(sum), 200.0 - 3 - 100000 + 1099511627776.0 + 1.5 + 0.25 + 4294967295.0);

  // Word-sized results sit in the low half, the high half zero.
  static constexpr DllSignature kShortResult{tag::kShort, {}};
  static constexpr DllSignature kByteResult{tag::kByte, {}};
  // The short result -2 is widened to 32 bits: 0xFFFFFFFE in the low word, with the high word
  // zero.
  EXPECT_EQ(table.call(kMinusTwo, &kShortResult, {}, kNoDirectories), 0xFFFFFFFEu);
  EXPECT_EQ(table.call(kByte200, &kByteResult, {}, kNoDirectories), 200u);

  static constexpr TypeTag kFloatArg[] = {tag::kFloat};
  static constexpr DllSignature kHalfSig{tag::kFloat, kFloatArg};
  float three = 3.0f, half;
  std::uint32_t threeBits;
  std::memcpy(&threeBits, &three, sizeof threeBits);
  const std::uint64_t halfSlot = table.call(kHalf, &kHalfSig, {threeBits}, kNoDirectories);
  EXPECT_EQ(highWord(halfSlot), 0u);
  const std::uint32_t halfBits = lowWord(halfSlot);
  std::memcpy(&half, &halfBits, sizeof half);
  EXPECT_EQ(half, 1.5f);

  static constexpr TypeTag kBoolArg[] = {tag::kBool};
  static constexpr DllSignature kNotSig{tag::kBool, kBoolArg};
  // Only the low word counts for a bool, so twoWords(0, 1) is false and negates to 1. Any nonzero
  // value such as 7 is true and negates to 0.
  EXPECT_EQ(table.call(kNot, &kNotSig, {twoWords(0, 1)}, kNoDirectories), 1u);  // logical is one word
  EXPECT_EQ(table.call(kNot, &kNotSig, {7}, kNoDirectories), 0u);

  static constexpr TypeTag kEightArg[] = {tag::kEightBytes};
  static constexpr DllSignature kSwapSig{tag::kEightBytes, kEightArg};
  // All 64 bits pass through in both directions; the fixture swaps the two words.
  EXPECT_EQ(table.call(kSwap, &kSwapSig, {0x1111111122222222}, kNoDirectories), 0x2222222211111111u);

  // A text result becomes the caller's own block; the empty text is null.
  static constexpr DllSignature kTextResult{tag::kText, {}};
  auto* greeting = toPointer<char>(table.call(kGreeting, &kTextResult, {}, kNoDirectories));
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(textOf(greeting), "\xC4\xE3\xBA\xC3");
  // The caller owns the copy and must release it.
  release(greeting);
  EXPECT_EQ(table.call(kEmpty, &kTextResult, {}, kNoDirectories), 0u);

  static constexpr TypeTag kTextArg[] = {tag::kText};
  static constexpr DllSignature kTextLengthSig{tag::kInt, kTextArg};
  EXPECT_EQ(table.call(kTextLength, &kTextLengthSig, {fromPointer("\xC0\xEE\xC3\xF7")}, kNoDirectories), 4u);
  // The fixture's answer for a null text is -1 in the low word.
  EXPECT_EQ(table.call(kTextLength, &kTextLengthSig, {0}, kNoDirectories), 0xFFFFFFFFu);  // null stays null

  // Byte sets and arrays pass the address of their data.
  static constexpr TypeTag kBytesArgs[] = {tag::kByteSet, tag::kInt};
  static constexpr DllSignature kBytesSig{tag::kInt, kBytesArgs};
  const std::byte raw[] = {std::byte{1}, std::byte{2}, std::byte{250}};
  std::byte* set = newByteSet(raw);
  // 1 + 2 + 250 = 253. A null set passes null, and the fixture returns -1 again.
  EXPECT_EQ(table.call(kBytes, &kBytesSig, {fromPointer(set), 3}, kNoDirectories), 253u);
  EXPECT_EQ(table.call(kBytes, &kBytesSig, {0, 3}, kNoDirectories), 0xFFFFFFFFu);
  release(set);

  static constexpr TypeTag kIntsArgs[] = {tag::kInt | tag::kArrayBit, tag::kInt};
  static constexpr DllSignature kIntsSig{tag::kInt, kIntsArgs};
  const std::uint32_t dims[] = {3};
  // A one-dimensional int array of three elements. arrayElements gives the start of its data,
  // which is what the call passes.
  std::byte* array = newArray(dims, tag::kInt);
  const std::int32_t values[] = {10, 20, -5};
  std::memcpy(arrayElements(array), values, sizeof values);
  // 10 + 20 - 5 = 25.
  EXPECT_EQ(table.call(kInts, &kIntsSig, {fromPointer(array), 3}, kNoDirectories), 25u);
  // The array is freed with the same array-of-int tag it was made with.
  freeArray(tag::kInt | tag::kArrayBit, array);

  static constexpr DllSignature kStrlenSig{kAddressTag, kTextArg};
  // The C library's strlen counts the four GBK bytes.
  EXPECT_EQ(table.call(kStrlen, &kStrlenSig, {fromPointer("\xD6\xD0\xCE\xC4")}, kNoDirectories), 4u);

  // No signature: the slots go as 64-bit integers, the result comes back whole.
  EXPECT_EQ(table.call(kStrlen, nullptr, {fromPointer("abc")}, kNoDirectories), 3u);
}

// --- The copy routine's ten functions, through the host's DLL call entry -----

// The program's table, as its header declares it.
constexpr const char* kLibraryNames[] = {"user32",   "user32",   "kernel32", "kernel32", "kernel32",
                                         "kernel32", "kernel32", "",         "kernel32", "user32"};
constexpr const char* kFunctionNames[] = {"OpenClipboard", "EmptyClipboard", "lstrlenA",         "GlobalAlloc",
                                          "GlobalLock",    "RtlMoveMemory",  "GlobalUnlock",     "SetClipboardData",
                                          "GlobalFree",    "CloseClipboard"};

constexpr TypeTag kHandleArg[] = {kAddressTag};
constexpr TypeTag kTextArg[] = {tag::kText};
constexpr TypeTag kAllocArgs[] = {tag::kInt, kAddressTag};
constexpr TypeTag kMoveArgs[] = {kAddressTag, tag::kText, kAddressTag};
constexpr TypeTag kSetArgs[] = {tag::kInt, kAddressTag};
constexpr DllSignature kOpenSig{tag::kInt, kHandleArg};
constexpr DllSignature kNoArgsSig{tag::kInt, {}};
constexpr DllSignature kLengthSig{tag::kInt, kTextArg};
// GlobalAlloc takes an int and an address-sized argument and returns an address-sized handle.
constexpr DllSignature kAllocSig{kAddressTag, kAllocArgs};
constexpr DllSignature kLockSig{kAddressTag, kHandleArg};
// RtlMoveMemory has no result; it takes destination, source text and length.
constexpr DllSignature kMoveSig{tag::kNone, kMoveArgs};
constexpr DllSignature kUnlockSig{tag::kInt, kHandleArg};
constexpr DllSignature kSetSig{kAddressTag, kSetArgs};
constexpr DllSignature kFreeSig{kAddressTag, kHandleArg};

std::uint64_t dll(std::uint32_t index, const DllSignature& signature, std::initializer_list<std::uint64_t> args) {
  // Calls entry index of the table built from the program header. The span over the initializer
  // list lives for the whole call.
  return runtimeCallTable().dllCall(index, &signature, std::span(args.begin(), args.size()));
}

struct CopyResult {
  bool ok = false;
  std::uint64_t block = 0;  // what was allocated, 0 if nothing
};

// The copy routine, step by step.
CopyResult copyTextToClipboard(const char* text) {
  // If the clipboard cannot be opened, the routine returns at once with no block. It neither
  // empties nor closes the clipboard.
  if (lowWord(dll(0, kOpenSig, {0})) == 0) return {};
  dll(1, kNoArgsSig, {});
  const std::uint32_t n = lowWord(dll(2, kLengthSig, {fromPointer(text)}));
  // Allocates one byte more than the length, for the terminating zero. The first argument is a
  // flags value, passed through unchanged.
  const std::uint64_t h = dll(3, kAllocSig, {0x42, n + 1});
  std::uint64_t r = 0;
  if (h != 0) {
    const std::uint64_t p = dll(4, kLockSig, {h});
    // The length is measured again for the copy, so the terminating zero is not copied. It is in
    // the block only if the allocation was zeroed, which the test below checks.
    dll(5, kMoveSig, {p, fromPointer(text), lowWord(dll(2, kLengthSig, {fromPointer(text)}))});
    dll(6, kUnlockSig, {h});
    r = dll(7, kSetSig, {1, h});
    // A refused block is the routine's to free.
    if (r == 0) dll(8, kFreeSig, {h});
  }
  // Reached whenever the clipboard was opened, whether or not a block was set.
  dll(9, kNoArgsSig, {});
  // The result is ok only when SetClipboardData returned nonzero; h is returned so tests can
  // inspect the block afterwards.
  return {r != 0, h};
}

class ClipboardCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramHeader header;
    // Ten commands, taken from the two name tables above.
    header.dllCommandCount = 10;
    header.dllLibraryNames = kLibraryNames;
    header.dllFunctionNames = kFunctionNames;
    initialiseDllCommands(header);
  }
  void TearDown() override {
    // Freeing the commands must drop every load they hold.
    freeDllCommands();
    expectNothingLoaded();
  }
  // Records what reaches the clipboard (a clear, then the text as UTF-8) in log. Setting refuse
  // makes it turn the data down.
  zelvo::testing::FakeClipboard fake;
};

TEST_F(ClipboardCopyTest, TheTextArrivesAsUnicodeInABlockOneByteLonger) {
  struct Case {
    const char* gbk;
    const char* utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"a", "a"},
      {"\xC0\xEE\xC3\xF7 [99\xB7\xD6]\r\n\xCD\xF5\xB7\xBC [98\xB7\xD6]\r\n", "李明 [99分]\r\n王芳 [98分]\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    fake.log.clear();
    const CopyResult result = copyTextToClipboard(c.gbk);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(fake.log, (std::vector<std::string>{"clear", c.utf8}));

    const std::size_t n = std::strlen(c.gbk);
    // The block is one byte longer than the text and holds the GBK bytes unchanged, followed by a
    // zero.
    ASSERT_EQ(platform::GlobalSize(result.block), n + 1);
    const auto* bytes = static_cast<const char*>(platform::GlobalLock(result.block));
    EXPECT_EQ(std::string_view(bytes, n), c.gbk);
    EXPECT_EQ(bytes[n], '\0');
    platform::GlobalUnlock(result.block);
    // GlobalFree hands back the handle rather than 0, so the block was not freed.
    EXPECT_EQ(platform::GlobalFree(result.block), result.block);  // the clipboard's now
  }
  // A null text counts as empty.
  EXPECT_TRUE(copyTextToClipboard(nullptr).ok);
  EXPECT_EQ(fake.log.back(), "");
}

TEST_F(ClipboardCopyTest, FailuresLeaveTheClipboardAloneOrFreeTheBlock) {
  // Open elsewhere in the process: nothing is emptied, nothing allocated.
  ASSERT_NE(platform::OpenClipboard(0), 0);
  EXPECT_FALSE(copyTextToClipboard("x").ok);
  EXPECT_TRUE(fake.log.empty());
  ASSERT_NE(platform::CloseClipboard(), 0);

  // Refused: the routine frees its block and closes the clipboard again.
  fake.refuse = true;
  const CopyResult refused = copyTextToClipboard("x");
  EXPECT_FALSE(refused.ok);
  ASSERT_NE(refused.block, 0u);
  // The refused block was freed, so its size reads 0.
  EXPECT_EQ(platform::GlobalSize(refused.block), 0u);
  // The clipboard opens again, so the routine closed it after the refusal.
  EXPECT_NE(platform::OpenClipboard(0), 0);
  platform::CloseClipboard();
}

TEST_F(ClipboardCopyTest, BindsOnceAndFreesEveryModuleAtShutdown) {
  EXPECT_TRUE(copyTextToClipboard("one").ok);
  // Each bound command holds its own load: User32 four (SetClipboardData came from the
  // search), Kernel32 five: GlobalFree is bound only once a block is refused.
  EXPECT_EQ(platform::standInLoadCount("user32"), 4);
  EXPECT_EQ(platform::standInLoadCount("kernel32"), 5);
  EXPECT_EQ(platform::standInLoadCount("gdi32"), 0);

  EventLog log;
  EXPECT_TRUE(copyTextToClipboard("two").ok);
  // The second copy finds every command bound, so nothing is loaded or looked up.
  EXPECT_TRUE(log.events.empty());
  // TearDown's freeDllCommands leaves nothing loaded.
}

TEST_F(ClipboardCopyTest, ReachesTheSystemClipboard) {
  // Removes the fake backend, so the copy goes to the Qt system clipboard.
  platform::setClipboardBackend(nullptr);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  EXPECT_TRUE(copyTextToClipboard("\xC0\xEE\xC3\xF7 [99\xB7\xD6]\r\n").ok);
  // The GBK text arrives as Unicode, replacing what was there before.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("李明 [99分]\r\n"));
}

}  // namespace
}  // namespace zelvo::host
