/*
 * Builds HTML strings from a NameDetails: a compact tooltip, and a full standalone page for the
 * consult window. Both share the per-character table rows and the hint paragraphs. Every text the
 * engine supplies passes through escaped before it enters the markup. The full page carries its
 * own stylesheet and shows either the name's details or a fixed guide. It then adds a line saying
 * why the expert site is not shown.
 */
#include "mainwindow/name_details_view.h"

namespace zelvo::mainwindow {
namespace {

using engine::CharacterDetails;
using engine::NameDetails;

// Works byte by byte, so UTF-8 multibyte sequences pass through unchanged. Single quotes are not
// replaced, which is harmless here because every attribute built in this file is double-quoted.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// An empty class gives a bare <td>. The class string itself is not escaped, so callers pass only
// the literal class names used below.
std::string cell(std::string_view text, std::string_view cssClass = {}) {
  return (cssClass.empty() ? std::string("<td>") : "<td class=\"" + std::string(cssClass) + "\">") +
         escaped(text) + "</td>";
}

// One row a character: character, reading, strokes, level, gloss.
std::string characterRows(const NameDetails& d) {
  std::string rows;
  for (const CharacterDetails& c : d.characters) {
    rows += "<tr>" + cell(c.character, "char");
    // A character the table does not know gets question marks for its reading and strokes and is
    // always marked rare. A known one is marked rare unless its level is kFirst.
    if (c.known)
      rows += cell(c.reading) + cell(std::to_string(c.strokes) + "画") +
              cell(engine::levelName(c.level), c.level == engine::CharacterLevel::kFirst ? "" : "rare") +
              cell(c.gloss);
    else
      rows += cell("?") + cell("?") + cell(engine::levelName(c.level), "rare") + cell("字表未收");
    rows += "</tr>";
  }
  return rows;
}

std::string hintParagraphs(const NameDetails& d) {
  std::string out;
  // The hint's label goes in unescaped, while its text is escaped.
  for (const auto& h : d.hints)
    out += std::string("<p class=\"hint\">") + std::string(engine::hintLabel(h.kind)) +
           escaped(h.text) + "</p>";
  return out;
}

constexpr const char* kGuide =
    "<p>双击名字列表或高分名字表中的名字，这里就会显示它的读音、笔画和用字情况。给宝宝取名时，不妨从这几方面掂量：</p>"
    "<ul>"
    "<li><b>声调</b>：各字声调有起有伏（如 3-4-2），名字读来响亮；声调全都相同，读来平直。</li>"
    "<li><b>生僻字</b>：通用规范汉字表外的字，户口登记可能不予受理，银行、学校的系统也可能打不出来，别人也容易读错；"
    "三级字是表中收人名、地名用的字，个别旧系统、字体可能显示不了。</li>"
    "<li><b>多音字</b>：一字多音，别人可能叫错名字。</li>"
    "<li><b>字义</b>：看看每个字的意思，避开不好的含义和谐音。</li>"
    "<li><b>笔画</b>：笔画太多的字书写费时，孩子学写名字也吃力。</li>"
    "</ul>";

constexpr const char* kStyle =
    "body{font-family:'Noto Sans CJK SC','WenQuanYi Micro Hei',sans-serif;font-size:15px;color:#303030;"
    "margin:24px 32px;line-height:1.6}"
    "h1{font-size:22px;font-weight:normal;border-bottom:1px solid #ddd;padding-bottom:6px}"
    ".name{font-family:'Noto Serif CJK SC',serif;font-size:40px;margin:8px 0 0}"
    ".pinyin{font-size:20px;color:#505050;margin:0 0 12px}"
    "table{border-collapse:collapse}td{padding:4px 14px 4px 0;vertical-align:baseline}"
    "td.char{font-family:'Noto Serif CJK SC',serif;font-size:24px}"
    ".rare{color:#b03030}.hint{margin:6px 0}"
    ".site{margin-top:28px;color:#808080;font-size:13px}";

}  // namespace

std::string nameTipHtml(const NameDetails& d) {
  // The white-space:pre style keeps the two spaces between the pinyin and the tone pattern from
  // collapsing into one.
  return "<p style=\"white-space:pre\"><b>" + escaped(d.pinyin) + "</b>  " + escaped(d.tonePattern) +
         "</p><table cellspacing=\"0\" cellpadding=\"2\">" + characterRows(d) + "</table>" + hintParagraphs(d);
}

std::string consultLocalPage(const NameDetails* d, std::string_view retryAddress, SiteTrouble trouble) {
  std::string page = "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>姓名详情</title><style>";
  page += kStyle;
  page += "</style></head><body><h1>姓名详情</h1>";
  // A non-null details with no characters is treated like null and shows the guide.
  if (d != nullptr && !d->characters.empty()) {
    page += "<p class=\"name\">" + escaped(d->name) + "</p><p class=\"pinyin\">" + escaped(d->pinyin) + "　" +
            escaped(d->tonePattern) + "</p><table>" + characterRows(*d) + "</table>" + hintParagraphs(*d);
  } else {
    page += kGuide;
  }
  // An empty retry address selects the root line, and trouble is ignored in that case. Otherwise
  // trouble chooses between the untrusted-certificate text and the unreachable text, and both are
  // followed by the retry link.
  if (retryAddress.empty())
    page += "<p class=\"site\">程序以 root 身份运行，网页引擎没有沙箱保护，因此不打开专家网站。</p>";
  else
    page += std::string("<p class=\"site\">") +
            (trouble == SiteTrouble::kUntrusted ? "专家网站的安全证书未获信任，网页没有打开。" : "暂时无法连接专家网站。") +
            "<a href=\"" + escaped(retryAddress) + "\">重试</a></p>";
  return page + "</body></html>";
}

}  // namespace zelvo::mainwindow
