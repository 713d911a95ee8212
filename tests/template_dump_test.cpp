// Runs the zelvo-templates tool as a child process on files made with the writer.
#include "templates/template_format.h"

#include "template_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace zelvo::templates;
namespace fs = std::filesystem;

namespace {

// The tests expect stderr of a refused input to begin with exactly this line and a newline;
// comparisons are byte for byte, so the text must match the tool's message exactly.
const char kLoadError[] = "载入窗口模板数据段出错!";

// Exit code of the child, or -1 when it did not exit normally, together with everything it wrote
// to stdout and stderr, kept apart.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Reads the file whole as raw bytes; a file that cannot be opened gives an empty string because
// the iterators then yield nothing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a scratch directory named after the process id and the test name, so tests and
// concurrent test processes never share files; TearDown removes it with everything written into
// it.
class DumpTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zelvo-templates-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary ofstream is destroyed at the end of the statement, which flushes and closes the
  // file before its path is returned; an existing file of that name is replaced.
  fs::path write(const std::string& name, const std::vector<std::byte>& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }

  // Runs the tool through the shell with args pasted in verbatim, so callers must quote paths
  // themselves. Stdout and stderr go to files "out" and "err" in the scratch directory and are
  // read back after the child exits; each call overwrites the previous call's capture.
  ToolRun run(const std::string& args) {
    const std::string cmd = std::string("'") + ZELVO_TEMPLATES_TOOL + "' " + args + " >'" +
                            (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
    ToolRun r;
    // std::system returns a wait status, not the exit code; WEXITSTATUS is only meaningful when
    // WIFEXITED holds, so a death by signal becomes -1.
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }

  fs::path dir_;
};

// Invalid JSON records a non-fatal failure with Qt's error text and returns whatever object the
// document holds (empty on failure), so later checks fail instead of crashing.
QJsonObject parse(const std::string& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return doc.object();
}

}  // namespace

// Ids and words come back as 0x plus eight uppercase hex digits, byte blobs such as kindData and
// pointer as lowercase hex without a prefix, counts and geometry as JSON numbers, and GBK texts as
// UTF-8.
TEST_F(DumpTool, PrintsEveryWindowAndRecordAsJson) {
  const fs::path file = write("t.bin", writeTemplateData(fixtures::twoWindows()));
  const ToolRun r = run("dump '" + file.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const QJsonArray windows = parse(r.out)["windows"].toArray();
  ASSERT_EQ(windows.size(), 2);
  const QJsonObject main = windows[0].toObject();
  EXPECT_EQ(main["id"].toString(), "0x52010001");
  EXPECT_EQ(main["word1"].toString(), "0x000000C4");
  EXPECT_EQ(main["word2"].toString(), "0x19010004");
  EXPECT_EQ(main["text1"].toString(), "");
  // The second window's text2 is empty while text1 held GBK bytes, so matching the UTF-8 string
  // shows the tool converts the encoding back.
  EXPECT_EQ(windows[1].toObject()["text2"].toString(), "");
  EXPECT_EQ(windows[1].toObject()["text1"].toString(), QString::fromUtf8("咨询"));

  const QJsonArray records = main["records"].toArray();
  ASSERT_EQ(records.size(), 6);
  const QJsonObject window = records[0].toObject();
  EXPECT_EQ(window["index"].toInt(), 0);
  EXPECT_EQ(window["id"].toString(), "0x06010000");
  EXPECT_EQ(window["type"].toString(), "0x00010001");
  EXPECT_EQ(window["kindData"].toString(), "01000000c0ee");

  const QJsonObject tab = records[1].toObject();
  EXPECT_EQ(tab["name"].toString(), QString::fromUtf8("选择夹_设置"));
  // The member list keeps the trailing 0 word and the order of the record.
  EXPECT_EQ(tab["members"].toArray(), (QJsonArray{"0x16010002", "0x16010003", "0x00000000"}));
  EXPECT_EQ(tab["flags"].toString(), "0x00000005");

  const QJsonObject edit = records[2].toObject();
  EXPECT_EQ(edit["index"].toInt(), 2);
  EXPECT_EQ(edit["name"].toString(), QString::fromUtf8("编辑框_取名_姓氏"));
  EXPECT_EQ(edit["remark"].toString(), QString::fromUtf8("姓"));
  EXPECT_EQ(edit["tag"].toString(), QString::fromUtf8("李"));
  EXPECT_EQ(edit["container"].toString(), "0x16010001");
  EXPECT_EQ(edit["pointer"].toString(), "897f0000");
  EXPECT_EQ(edit["focusOrder"].toInt(), 2);
  const QJsonObject geometry = edit["geometry"].toObject();
  EXPECT_EQ(geometry["left"].toInt(), 12);
  // top is -4 in the fixture, so this shows the tool reads geometry words as signed.
  EXPECT_EQ(geometry["top"].toInt(), -4);
  EXPECT_EQ(geometry["width"].toInt(), 100);
  EXPECT_EQ(geometry["height"].toInt(), 24);
  const QJsonArray events = edit["events"].toArray();
  ASSERT_EQ(events.size(), 2);
  // The event number is also signed; the unbound handler (kNoHandler) is printed as 0xFFFFFFFF
  // rather than omitted.
  EXPECT_EQ(events[0].toObject()["event"].toInt(), -2);
  EXPECT_EQ(events[0].toObject()["handler"].toString(), "0xFFFFFFFF");
  EXPECT_EQ(events[1].toObject()["handler"].toString(), "0x00002010");

  // The date record has no kind data, which the tool shows as an empty string rather than a
  // missing key.
  EXPECT_EQ(records[3].toObject()["kindData"].toString(), "");
  EXPECT_EQ(records[4].toObject()["tag"].toString(), "x\"y\\z\n");  // escaped, and back

  const QJsonObject menu = records[5].toObject();
  // records[5] is the MenuItemRecord; its layout field is "menuItem" and it has caption, flags and
  // handler in place of the component fields.
  EXPECT_EQ(menu["layout"].toString(), "menuItem");
  EXPECT_EQ(menu["caption"].toString(), QString::fromUtf8("文件"));
  EXPECT_EQ(menu["flags"].toString(), "0x00000001");
  EXPECT_EQ(menu["handler"].toString(), "0x00003000");
}

TEST_F(DumpTool, ControlCharactersAreEscaped) {
  TemplateData data = fixtures::twoWindows();
  // Record 4 of the first window is the label, a ComponentRecord, so std::get does not throw.
  std::get<ComponentRecord>(data.windows[0].records[4]).tag = std::string("a\x01\x1F\tb");
  const fs::path file = write("t.bin", writeTemplateData(data));
  const ToolRun r = run("dump '" + file.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("tag": "a\u0001\u001f\tb")"), std::string::npos) << r.out;
  parse(r.out);
}

// Five inputs: half of a valid block, a valid block with one extra byte, an empty file, a path
// that does not exist and the scratch directory itself. Each must exit with status 2, print
// nothing on stdout and start stderr with the load error line; rfind with position 0 is a prefix
// test.
TEST_F(DumpTool, RefusesMalformedOrMissingInputWithTheLoadError) {
  std::vector<std::byte> truncated = writeTemplateData(fixtures::twoWindows());
  truncated.resize(truncated.size() / 2);
  std::vector<std::byte> trailing = writeTemplateData(fixtures::twoWindows());
  trailing.push_back(std::byte{1});
  const fs::path files[] = {write("truncated.bin", truncated), write("trailing.bin", trailing),
                            write("empty.bin", {}), dir_ / "missing.bin", dir_};
  for (const fs::path& f : files) {
    const ToolRun r = run("dump '" + f.string() + "'");
    EXPECT_EQ(r.status, 2) << f;
    EXPECT_EQ(r.err.rfind(std::string(kLoadError) + "\n", 0), 0u) << f << ": " << r.err;
    EXPECT_EQ(r.out, "") << f;
  }
}

// Runs the tool in a child whose address space is limited, so that reading
// an endless or huge file whole would fail there instead of swapping here.
static ToolRun runLimited(const std::vector<std::string>& args, const fs::path& dir) {
  ToolRun r;
  const pid_t pid = fork();
  // Only the child runs this branch: it caps its address space, redirects stdout and stderr to
  // files in dir and execs the tool directly without a shell, so arguments need no quoting.
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reserves terabytes of shadow
    // Soft and hard limit are both 512 << 20 = 536870912 bytes, far below the 3 GiB test file.
    const rlimit limit{std::size_t{512} << 20, std::size_t{512} << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    // The parent reads these same two files back after waitpid, so the paths must agree with the
    // slurp calls below.
    std::freopen((dir / "out").c_str(), "w", stdout);
    std::freopen((dir / "err").c_str(), "w", stderr);
    // argv[0] is the tool path, then each argument, then the null pointer execv requires; the
    // casts only satisfy execv's char* parameter type.
    std::vector<char*> argv{const_cast<char*>(ZELVO_TEMPLATES_TOOL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ZELVO_TEMPLATES_TOOL, argv.data());
    // Reached only when execv fails; _exit skips the parent's atexit handlers and stdio flushing
    // in the copied process, and 127 makes the failure show as a nonzero status.
    _exit(127);
  }
  int raw = 0;
  // Waits for this child only; a child killed by a signal, for example on hitting the memory cap,
  // yields status -1.
  waitpid(pid, &raw, 0);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  return r;
}

// The inputs are /dev/zero, which never ends, a file of 3 << 30 bytes (3 GiB) and one of (64 <<
// 20) + 1 = 67108865 bytes, one past 64 MiB. Each is tried with and without --kinds under the 512
// MiB cap and must be refused with the exact message naming the path, so the tool cannot read the
// input whole before judging its size.
TEST_F(DumpTool, RefusesInputTooLargeForABlockWithoutRunningOutOfMemory) {
  // Sparse files: large to the reader, nothing on the disk.
  const fs::path huge = dir_ / "huge.bin";
  // The file is created empty and then extended with resize_file; on file systems that support
  // sparse files this uses no disk blocks.
  std::ofstream(huge).close();
  fs::resize_file(huge, std::uintmax_t{3} << 30);
  const fs::path justOver = dir_ / "just-over.bin";
  std::ofstream(justOver).close();
  fs::resize_file(justOver, (std::uintmax_t{64} << 20) + 1);
  for (const fs::path& f : {fs::path("/dev/zero"), huge, justOver}) {
    for (const bool kinds : {false, true}) {
      const ToolRun r = runLimited(kinds ? std::vector<std::string>{"dump", "--kinds", f.string()}
                                         : std::vector<std::string>{"dump", f.string()}, dir_);
      EXPECT_EQ(r.status, 2) << f;
      EXPECT_EQ(r.err, std::string(kLoadError) + "\n" + f.string() + ": larger than 64 MiB, not a template block\n")
          << f;
      EXPECT_EQ(r.out, "") << f;
    }
  }
}

// --builtin dumps the block built into the tool instead of a file; its two windows and their words
// are checked, and record 0 of each window must have an empty name.
TEST_F(DumpTool, DumpsTheProgramsOwnBlock) {
  const ToolRun plain = run("dump --builtin");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const QJsonArray windows = parse(plain.out)["windows"].toArray();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(windows[0].toObject()["id"].toString(), "0x52010001");
  EXPECT_EQ(windows[1].toObject()["id"].toString(), "0x520100A0");
  // The block as the program's design gives it.
  EXPECT_EQ(windows[0].toObject()["word1"].toString(), "0x000000C4");
  EXPECT_EQ(windows[0].toObject()["word2"].toString(), "0x19010004");
  EXPECT_EQ(windows[1].toObject()["word2"].toString(), "0x190100B4");
  for (const QJsonValue& w : windows)
    EXPECT_EQ(w.toObject()["records"].toArray()[0].toObject()["name"].toString(), "");  // the window's own record

  // With --kinds each record also gets a kind name and a kindFields object; only the first window
  // is searched, and a kind that is absent leaves its object empty so the checks below fail.
  const ToolRun kinds = run("dump --kinds --builtin");
  ASSERT_EQ(kinds.status, 0) << kinds.err;
  QJsonObject superBtn, listView;
  for (const QJsonValue& r : parse(kinds.out)["windows"].toArray()[0].toObject()["records"].toArray()) {
    if (r.toObject()["kind"] == "SuperBtn") superBtn = r.toObject()["kindFields"].toObject();
    if (r.toObject()["kind"] == "ListView") listView = r.toObject()["kindFields"].toObject();
  }
  // toInt(-1) makes a missing key read as -1, so an absent field cannot pass as 0.
  EXPECT_EQ(listView["underlineCold"].toInt(-1), 0);
  const std::pair<const char*, const char*> colours[] = {
      {"fgColorOut", "0x00FFFFFF"}, {"bkColorOut", "0x00FFFFFF"},   {"fgColorIn", "0x00000000"},
      {"bkColorIn", "0x00FFFFFF"},  {"fgColorFocus", "0x00000000"}, {"bkColorFocus", "0x00FFFFFF"},
  };
  // Each colour is compared as an eight-digit hex string; the name is streamed so a failure shows
  // which field differed.
  for (const auto& [name, value] : colours) EXPECT_EQ(superBtn[name].toString(), value) << name;
}

// No arguments, dump without a file, an unknown command and two files: each must exit with status
// 2, show the usage line on stderr and print nothing on stdout.
TEST_F(DumpTool, UsageErrors) {
  for (const char* args : {"", "dump", "show x", "dump a b"}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: zelvo-templates dump FILE"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}
