// Developer tool for serialized window templates.
//
//   zelvo-templates dump [--kinds] FILE
//   zelvo-templates dump [--kinds] --builtin
//
// Options may come in any order.
// Reads a TemplateData block from FILE (at most 64 MiB), or takes the one
// compiled into the program with --builtin, and prints it as JSON (UTF-8). 32-bit
// ids, words, types, flags and handler references print as "0x%08X" strings;
// signed quantities (geometry, focus order, event numbers) as numbers; byte
// data as lowercase hex strings. A block the reader refuses, or a file that
// cannot be read, prints the loader's error on stderr and exits with 2.
//
// With --kinds, every component record of a known kind also gets "kind" (its
// type name) and "kindFields" (its decoded kind data: settings as numbers,
// colours as "0x%08X", texts in UTF-8, blobs in hex, fonts as objects), or
// "kindDataError" when its kind data does not decode; the dump still succeeds.
#include "mainwindow/builtin_templates.h"
#include "platform/codec.h"
#include "templates/kind_data.h"
#include "templates/template_format.h"
#include "tools/tool_options.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zelvo::templates;

constexpr const char kLoadError[] = "载入窗口模板数据段出错!";
constexpr const char kUsage[] =
    "usage: zelvo-templates dump FILE\n"
    "       zelvo-templates dump --kinds FILE\n"
    "       zelvo-templates dump [--kinds] --builtin\n"
    "       zelvo-templates --help | --version";

// A minimal JSON emitter: it keeps track of commas and indentation so the
// printing functions only say what goes where.
class Json {
 public:
  explicit Json(std::ostream& out) : out_(out) {}

  void beginObject(const char* key = nullptr) { open(key, '{'); }
  void endObject() { close('}'); }
  void beginArray(const char* key = nullptr) { open(key, '['); }
  void endArray() { close(']'); }

  void string(const char* key, const std::string& utf8) {
    item(key);
    quoted(utf8);
  }
  void number(const char* key, long long v) {
    item(key);
    out_ << v;
  }
  // JSON has no NaN or infinity: those print as null.
  void real(const char* key, double v) {
    if (!std::isfinite(v)) return null(key);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    item(key);
    out_ << buf;
  }
  void null(const char* key) {
    item(key);
    out_ << "null";
  }
  void word(const char* key, std::uint32_t v) { string(key, hexWord(v)); }
  void bytes(const char* key, std::span<const std::byte> b) { string(key, hexBytes(b)); }
  void gbkText(const char* key, const std::string& gbk) {
    string(key, zelvo::platform::gbkToUtf8(gbk));
  }

  static std::string hexWord(std::uint32_t v) {
    char buf[11];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
    return buf;
  }

  static std::string hexBytes(std::span<const std::byte> b) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(b.size() * 2);
    for (std::byte x : b) {
      const auto v = std::to_integer<unsigned>(x);
      s += digits[v >> 4];
      s += digits[v & 0xF];
    }
    return s;
  }

 private:
  void item(const char* key) {
    if (!first_.empty()) {
      out_ << (first_.back() ? "\n" : ",\n");
      first_.back() = false;
    }
    out_ << std::string(2 * first_.size(), ' ');
    if (key) {
      quoted(key);
      out_ << ": ";
    }
  }

  void open(const char* key, char bracket) {
    item(key);
    out_ << bracket;
    first_.push_back(true);
  }

  void close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) out_ << '\n' << std::string(2 * first_.size(), ' ');
    out_ << bracket;
    if (first_.empty()) out_ << '\n';
  }

  void quoted(const std::string& s) {
    out_ << '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': out_ << "\\\""; break;
        case '\\': out_ << "\\\\"; break;
        case '\n': out_ << "\\n"; break;
        case '\r': out_ << "\\r"; break;
        case '\t': out_ << "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[7];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_ << buf;
          } else {
            out_ << static_cast<char>(c);
          }
      }
    }
    out_ << '"';
  }

  std::ostream& out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
};

void printGeometry(Json& j, const ComponentRecord& r) {
  j.beginObject("geometry");
  j.number("left", r.left);
  j.number("top", r.top);
  j.number("width", r.width);
  j.number("height", r.height);
  j.endObject();
}

void printBindings(Json& j, const std::vector<EventBinding>& bindings) {
  j.beginArray("events");
  for (const EventBinding& b : bindings) {
    j.beginObject();
    j.number("event", b.event);
    j.word("handler", b.handler);
    j.endObject();
  }
  j.endArray();
}

// Prints decoded kind data field by field.
class KindFieldPrinter : public KindFieldVisitor {
 public:
  explicit KindFieldPrinter(Json& j) : j_(j) {}

  void number(const char* name, std::int64_t v) override { j_.number(name, v); }
  void colour(const char* name, std::uint32_t v) override { j_.word(name, v); }
  void date(const char* name, const std::optional<double>& v) override {
    if (v)
      j_.real(name, *v);
    else
      j_.null(name);
  }
  void text(const char* name, const std::string& gbk) override { j_.gbkText(name, gbk); }
  void bytes(const char* name, std::span<const std::byte> v) override { j_.bytes(name, v); }
  void font(const char* name, const Font& f) override {
    if (!f) return j_.null(name);
    j_.beginObject(name);
    j_.number("height", f->height);
    j_.number("width", f->width);
    j_.number("escapement", f->escapement);
    j_.number("orientation", f->orientation);
    j_.number("weight", f->weight);
    j_.number("italic", f->italic);
    j_.number("underline", f->underline);
    j_.number("strikeOut", f->strikeOut);
    j_.number("charset", f->charset);
    j_.number("outPrecision", f->outPrecision);
    j_.number("clipPrecision", f->clipPrecision);
    j_.number("quality", f->quality);
    j_.number("pitchAndFamily", f->pitchAndFamily);
    j_.gbkText("face", f->face);
    j_.endObject();
  }
  void textList(const char* name, const std::vector<std::string>& gbk) override {
    j_.beginArray(name);
    for (const std::string& s : gbk) j_.gbkText(nullptr, s);
    j_.endArray();
  }
  void words(const char* name, const std::vector<std::uint32_t>& v) override {
    j_.beginArray(name);
    for (std::uint32_t w : v) j_.number(nullptr, w);
    j_.endArray();
  }

 private:
  Json& j_;
};

void printKindData(Json& j, const ComponentRecord& r) {
  const auto kind = kindOfType(r.type);
  if (!kind) return;  // not ours to read: the hex above is all there is
  j.string("kind", kindName(*kind));
  const auto read = readKindData(*kind, r.kindData);
  if (!read) {
    j.string("kindDataError", "byte " + std::to_string(read.error().offset) + ": " + read.error().what);
    return;
  }
  j.beginObject("kindFields");
  KindFieldPrinter printer(j);
  describeKindData(read.value(), printer);
  j.endObject();
}

void printComponent(Json& j, const ComponentRecord& r, bool kinds) {
  j.string("layout", "component");
  j.word("type", r.type);
  j.gbkText("name", r.name);
  j.gbkText("remark", r.remark);
  printGeometry(j, r);
  j.word("container", r.container);
  j.beginArray("members");
  for (std::uint32_t m : r.members) j.string(nullptr, Json::hexWord(m));
  j.endArray();
  j.bytes("pointer", r.pointer);
  j.gbkText("tag", r.tag);
  j.word("flags", r.flags);
  j.number("focusOrder", r.focusOrder);
  printBindings(j, r.bindings);
  j.bytes("kindData", r.kindData);
  if (kinds) printKindData(j, r);
}

void printMenuItem(Json& j, const MenuItemRecord& r) {
  j.string("layout", "menuItem");
  j.word("type", r.type);
  j.gbkText("name", r.name);
  j.gbkText("remark", r.remark);
  j.beginArray("words");
  for (std::uint32_t w : r.words) j.string(nullptr, Json::hexWord(w));
  j.endArray();
  j.word("flags", r.words[2]);
  j.gbkText("caption", r.caption);
  j.word("handler", r.handler);
}

void printRecord(Json& j, std::size_t index, const TemplateRecord& record, bool kinds) {
  j.beginObject();
  j.number("index", static_cast<long long>(index));
  j.word("id", recordId(record));
  if (const auto* c = std::get_if<ComponentRecord>(&record))
    printComponent(j, *c, kinds);
  else
    printMenuItem(j, std::get<MenuItemRecord>(record));
  j.endObject();
}

void printWindow(Json& j, const WindowTemplate& w, bool kinds) {
  j.beginObject();
  j.word("id", w.id);
  j.word("word1", w.word1);
  j.word("word2", w.word2);
  j.gbkText("text1", w.text1);
  j.gbkText("text2", w.text2);
  j.beginArray("records");
  for (std::size_t i = 0; i < w.records.size(); ++i) printRecord(j, i, w.records[i], kinds);
  j.endArray();
  j.endObject();
}

void printTemplates(std::ostream& out, const TemplateData& data, bool kinds) {
  Json j(out);
  j.beginObject();
  j.beginArray("windows");
  for (const WindowTemplate& w : data.windows) printWindow(j, w, kinds);
  j.endArray();
  j.endObject();
}

// The program's own block is about 11 KB; anything past this is not a
// template block, and reading it whole could exhaust memory (/dev/zero never ends).
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

struct Input {
  std::vector<std::byte> bytes;
  const char* error = nullptr;  // why the file gives no block
};

// Plain stdio: a stream over a directory throws from inside its iterator.
Input readFile(const char* path) {
  Input in;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    in.error = "cannot read the file";
    return in;
  }
  std::byte buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (n > kMaxInputBytes - in.bytes.size()) {
      in.error = "larger than 64 MiB, not a template block";
      break;
    }
    in.bytes.insert(in.bytes.end(), buf, buf + n);
  }
  if (in.error == nullptr && std::ferror(f) != 0) in.error = "cannot read the file";
  std::fclose(f);
  if (in.error != nullptr) in.bytes = {};
  return in;
}

int refuse(const char* path, const std::string& reason) {
  std::cerr << kLoadError << '\n' << path << ": " << reason << '\n';
  return 2;
}

int dumpBlock(const char* name, std::span<const std::byte> block, bool kinds) {
  const TemplateReadResult result = readTemplateData(block);
  if (!result)
    return refuse(name, "byte " + std::to_string(result.error().offset) + ": " + result.error().what);
  printTemplates(std::cout, result.value(), kinds);
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int dump(std::string_view path, bool builtin, bool kinds) {
  const std::string name = builtin ? "--builtin" : std::string(path);
  // Whatever the input, running out of memory is a refusal, not an abort.
  try {
    if (builtin) return dumpBlock(name.c_str(), zelvo::mainwindow::builtinTemplateBlock(), kinds);
    const Input in = readFile(name.c_str());
    if (in.error != nullptr) return refuse(name.c_str(), in.error);
    return dumpBlock(name.c_str(), in.bytes, kinds);
  } catch (const std::bad_alloc&) {
    return refuse(name.c_str(), "out of memory");
  }
}

constexpr zelvo::tools::OptionSpec kDumpOptions[] = {{"--kinds"}, {"--builtin"}};

}  // namespace

int main(int argc, char** argv) {
  const auto args = zelvo::tools::arguments(argc, argv);
  const zelvo::tools::ToolText tool{
      "zelvo-templates", kUsage,
      "Prints a window template block (a file, or the program's own with --builtin) as\n"
      "JSON; with --kinds, each known component's kind data decoded field by field.\n",
      std::string("zelvo-templates ") + ZELVO_VERSION};
  if (const auto status = zelvo::tools::answerHelpOrVersion(args, tool)) return *status;
  const auto parsed = zelvo::tools::parseArguments(args, kDumpOptions);
  const bool builtin = parsed.has("--builtin");
  const std::size_t operands = parsed.operands.size();
  if (parsed.error.empty() && operands >= 1 && parsed.operands[0] == "dump" && operands == (builtin ? 1U : 2U))
    return dump(builtin ? std::string_view{} : parsed.operands[1], builtin, parsed.has("--kinds"));
  std::cerr << kUsage << '\n';
  return 2;
}
