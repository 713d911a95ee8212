// Runs `zelvo-templates dump --kinds` as a child process on a template that
// holds kind data of every sort: good, refused, unknown and absent.
#include "templates/kind_data.h"
#include "templates/template_format.h"

#include "kind_data_samples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace zelvo::templates;
namespace fs = std::filesystem;

namespace {

// Every record gets the same 10 by 10 size, so only the id, the type tag and the kind data differ
// from one record to the next.
ComponentRecord record(ComponentId id, std::uint32_t type, Bytes kindData) {
  ComponentRecord r;
  r.id = id;
  r.type = type;
  r.width = 10;
  r.height = 10;
  r.kindData = std::move(kindData);
  return r;
}

// Builds one window template with six records in this order: window, combo box, super button, an
// edit box with a raised version, a type tag with no kind, and a calendar with empty data. The
// tests below index the dumped records by this order.
TemplateData fixture() {
  WindowData window;
  window.border = 2;
  window.title = "\xD7\xC9\xD1\xAF\xD7\xA8\xBC\xD2";  // 咨询专家
  ComboBoxData combo;
  combo.type = 2;
  combo.currentItem = 1;
  combo.font = samples::songTi16();
  combo.items = {"\xD2\xBB\xD7\xD6", "\xB6\xFE\xD7\xD6"};  // 一字, 二字
  combo.itemData = {7, 8};
  SuperBtnData button;
  button.picOut = {std::byte{0xFF}, std::byte{0xD8}};
  Bytes newerEdit = writeEditBoxData({});
  // Overwrites the low byte of the leading version word with 3 and leaves the other fields as
  // written. The dump test expects a version error for this record instead of decoded fields.
  newerEdit[0] = std::byte{3};

  WindowTemplate w;
  w.id = 0x52010001;
  // Type tag 0x00070001 is not in the tag table that kind_data_test checks, so its two bytes have
  // no kind. The calendar's empty data reads as its defaults.
  w.records = {record(0x06010000, 0x00010001, writeWindowData(window)),
               record(0x16010001, 0x0001000E, writeComboBoxData(combo)),
               record(0x16010002, 0x00060001, writeSuperBtnData(button)),
               record(0x16010003, 0x00010005, newerEdit),
               record(0x16010004, 0x00070001, {std::byte{0xAB}, std::byte{0xCD}}),
               record(0x16010005, 0x00040001, {})};
  return TemplateData{{w}};
}

struct ToolRun {
  // Stays -1 when the shell did not exit normally, for example when it was killed by a signal.
  int status = -1;
  std::string out;
};

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KindDump : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs, and the two tests here, in separate
    // directories.
    dir_ = fs::temp_directory_path() / ("zelvo-kind-dump-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    const Bytes bytes = writeTemplateData(fixture());
    std::ofstream(dir_ / "t.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun run(const std::string& options) {
    // The paths are single-quoted for the shell but the options are not, so options may be empty
    // or several words. Standard output goes to a file, which slurp reads after the child has
    // exited.
    const std::string cmd = std::string("'") + ZELVO_TEMPLATES_TOOL + "' dump " + options + " '" +
                            (dir_ / "t.bin").string() + "' >'" + (dir_ / "out").string() + "'";
    const int raw = std::system(cmd.c_str());
    // WEXITSTATUS only has meaning after a normal exit, hence the WIFEXITED check first.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_ / "out")};
  }

  static QJsonArray records(const std::string& json) {
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a parse
    // failure is still recorded against the test.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // Only the first window is read, since the fixture holds exactly one.
    return doc.object()["windows"].toArray()[0].toObject()["records"].toArray();
  }

  fs::path dir_;
};

}  // namespace

TEST_F(KindDump, DecodesEveryKnownKindAndFlagsWhatDoesNotDecode) {
  const ToolRun r = run("--kinds");
  ASSERT_EQ(r.status, 0) << r.out;
  const QJsonArray recs = records(r.out);
  // Six records, one per fixture record, so the dump dropped none.
  ASSERT_EQ(recs.size(), 6);

  const QJsonObject window = recs[0].toObject();
  EXPECT_EQ(window["kind"].toString(), "window");
  const QJsonObject wf = window["kindFields"].toObject();
  EXPECT_EQ(wf["version"].toInt(), 6);
  EXPECT_EQ(wf["border"].toInt(), 2);
  // The fixture never set this colour, so the check covers both its default and its hex text form.
  EXPECT_EQ(wf["backgroundColour"].toString(), "0xFF000000");
  // The fixture stores the title as GBK bytes and the dump is compared as UTF-8, so the tool
  // converts the text.
  EXPECT_EQ(wf["title"].toString(), QString::fromUtf8("咨询专家"));

  const QJsonObject combo = recs[1].toObject()["kindFields"].toObject();
  EXPECT_EQ(recs[1].toObject()["kind"].toString(), "ComboBox");
  EXPECT_EQ(combo["currentItem"].toInt(), 1);
  EXPECT_EQ(combo["items"].toArray(), (QJsonArray{QString::fromUtf8("一字"), QString::fromUtf8("二字")}));
  EXPECT_EQ(combo["itemData"].toArray(), (QJsonArray{7, 8}));
  const QJsonObject font = combo["font"].toObject();
  EXPECT_EQ(font["height"].toInt(), -16);
  EXPECT_EQ(font["charset"].toInt(), 134);
  EXPECT_EQ(font["face"].toString(), QString::fromUtf8("宋体"));

  const QJsonObject button = recs[2].toObject()["kindFields"].toObject();
  // Blobs are dumped as lowercase hex.
  EXPECT_EQ(button["picOut"].toString(), "ffd8");
  // Neither the caption nor the font was set in the fixture, so the default caption appears and
  // the absent font dumps as null.
  EXPECT_EQ(button["caption"].toString(), QString::fromUtf8("超级按钮"));
  EXPECT_TRUE(button["font"].isNull());

  const QJsonObject edit = recs[3].toObject();
  EXPECT_EQ(edit["kind"].toString(), "EditBox");
  // A refused record keeps its kind name but has no fields, only an error text.
  EXPECT_FALSE(edit.contains("kindFields"));
  EXPECT_TRUE(edit["kindDataError"].toString().contains("version")) << edit["kindDataError"].toString().toStdString();

  const QJsonObject unknown = recs[4].toObject();
  // A tag with no kind gets only its hex data, with no kind, fields or error.
  EXPECT_EQ(unknown["kindData"].toString(), "abcd");
  EXPECT_FALSE(unknown.contains("kind"));
  EXPECT_FALSE(unknown.contains("kindFields"));
  EXPECT_FALSE(unknown.contains("kindDataError"));

  const QJsonObject date = recs[5].toObject()["kindFields"].toObject();
  // Empty data dumps as the defaults: no date and version 3.
  EXPECT_TRUE(date["date"].isNull());
  EXPECT_EQ(date["version"].toInt(), 3);
}

TEST_F(KindDump, WithoutTheOptionKindDataStaysHex) {
  const ToolRun r = run("");
  ASSERT_EQ(r.status, 0);
  // Without the option every record, even a decodable one, keeps only its raw hex form.
  for (const auto& rec : records(r.out)) {
    EXPECT_TRUE(rec.toObject().contains("kindData"));
    EXPECT_FALSE(rec.toObject().contains("kindFields"));
    EXPECT_FALSE(rec.toObject().contains("kindDataError"));
  }
}
