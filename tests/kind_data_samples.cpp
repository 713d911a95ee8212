/*
 * Builds one kind data value per kind, with its fields set to values other than their defaults,
 * plus a shared font. everyKind returns the values in Kind order, one per alternative, and the
 * round-trip test checks that order by index. If a reader or writer dropped a field, that field
 * would come back at its default and fail the comparison. Texts are kept as GBK bytes, and byte
 * blobs are made from short strings through the local bytes helper.
 */
#include "kind_data_samples.h"

#include <string>

namespace zelvo::templates::samples {

namespace {

// Copies each char as one byte, so escaped non-ASCII bytes pass through unchanged.
Bytes bytes(std::string_view s) {
  Bytes out;
  for (char c : s) out.push_back(static_cast<std::byte>(c));
  return out;
}

// GBK bytes of the texts used below.
const std::string kYiZi = "\xD2\xBB\xD7\xD6";  // 一字
const std::string kErZi = "\xB6\xFE\xD7\xD6";  // 二字

}  // namespace

// Sets only height, weight, charset and face. The LogFont layout test expects every other field to
// be written as zero, so any change here changes its expected bytes.
LogFont songTi16() {
  LogFont f;
  f.height = -16;
  f.weight = 400;
  f.charset = 134;
  f.face = "\xCB\xCE\xCC\xE5";  // 宋体
  return f;
}

std::vector<AnyKindData> everyKind() {
  // A second font with every remaining field changed, for kinds where the plain font would leave
  // those fields at their defaults.
  LogFont bold = songTi16();
  bold.width = 7;
  bold.escapement = 900;
  bold.orientation = -900;
  bold.weight = 700;
  bold.italic = 1;
  bold.underline = 1;
  bold.strikeOut = 1;
  bold.outPrecision = 3;
  bold.clipPrecision = 2;
  bold.quality = 5;
  bold.pitchAndFamily = 0x31;
  // The face takes the 32 bytes from offset 28 of the 60-byte record, so 31 characters plus the
  // terminator fill it; the writer throws at 32 characters.
  bold.face = std::string(31, 'F');  // the longest face that fits

  WindowData window;
  window.border = 2;
  window.pictureLayout = 3;
  window.backgroundColour = 0x00102030;
  window.maximiseButton = 0;
  window.minimiseButton = 0;
  window.systemMenu = 0;
  window.displayState = 1;
  window.closeButton = 0;
  // Each unnamed further field holds its own number, so two fields read in swapped order would not
  // compare equal.
  window.further14 = 14;
  window.further21 = 21;
  window.further22 = 22;
  window.further23 = 23;
  window.further25 = 25;
  window.inTaskbar = 0;
  window.further27 = 27;
  window.further28 = 28;
  window.alwaysOnTop = 1;
  window.further30 = 30;
  window.furtherText31 = "t31";
  window.backgroundPicture = bytes("\xFF\xD8\xFF\xE0pic");
  window.icon = bytes("ico");
  window.furtherBlob13 = bytes("b13");
  window.title = "Zelvo - \xB1\xA6\xB1\xA6";
  window.furtherText24 = "t24";

  LabelData label;
  label.further9 = 9;
  label.further11 = 11;
  label.border = 3;
  label.further12 = 12;
  label.further13 = 13;
  label.further14 = 14;
  label.textColour = 0x808080;
  label.further17 = 17;
  label.further19 = 19;
  label.further20 = 20;
  label.further21 = 21;
  label.further22 = 22;
  label.further23 = 23;
  label.further24 = 24;
  label.further26 = 26;
  label.further25 = 25;
  label.font = songTi16();
  label.furtherBlob18 = bytes("b18");
  label.caption = "\xB8\xDF\xB7\xD6";
  label.furtherText27 = "t27";
  label.furtherText28 = "t28";

  ButtonData button;
  button.further9 = 9;
  button.further11 = 0;
  button.further12 = 0;
  button.furtherBlob8 = bytes("b8");
  button.furtherBlob13 = bytes("b13");
  button.caption = "copy";

  CheckBoxData check;
  check.further9 = 9;
  check.further10 = 10;
  check.further12 = 12;
  check.further13 = 13;
  check.further14 = 0;
  check.further15 = 15;
  check.further16 = 0x00FF00;
  check.checked = 1;
  check.furtherBlob8 = bytes("b8");
  check.furtherBlob17 = bytes("b17");
  check.caption = "c";
  check.furtherText19 = "t19";
  check.furtherText20 = "t20";

  RadioBoxData radio;
  radio.further9 = 9;
  radio.further10 = 10;
  radio.further12 = 12;
  radio.further13 = 13;
  radio.further14 = 0;
  radio.further15 = 15;
  radio.further16 = 0x0000FF;
  radio.checked = 1;
  radio.furtherBlob8 = bytes("b8");
  radio.furtherBlob17 = bytes("b17");
  radio.caption = "\xC4\xD0";

  ComboBoxData combo;
  combo.type = 2;
  combo.maximumLength = 10;
  combo.selectionStart = 1;
  combo.selectionLength = 2;
  combo.sorted = 1;
  combo.extraItemHeight = 3;
  combo.textColour = 0x123456;
  combo.backgroundColour = 0x654321;
  combo.currentItem = 1;
  combo.font = bold;
  // Item data includes the largest 32-bit word and the items include an empty text, so both ends
  // of each are covered.
  combo.itemData = {7, 0xFFFFFFFF};
  combo.content = "edit";
  combo.items = {kYiZi, kErZi, ""};
  combo.furtherText22 = "t22";
  combo.furtherText23 = "t23";
  combo.further24 = 24;

  ListBoxData list;
  list.border = 3;
  list.sorted = 1;
  list.multiColumn = 1;
  list.extraItemHeight = 0;
  list.textColour = 0x808080;
  list.backgroundColour = 0x00EEEEEE;
  list.multipleSelection = 1;
  list.currentItem = 0;
  list.font = songTi16();
  list.itemData = {98};
  list.items = {"\xC0\xEE\xB0\xD7 [98\xB7\xD6]"};
  // An opaque tail that is kept as it is; the truncation test uses its size to know which prefixes
  // still read.
  list.laterFields = bytes("v3 fields");

  EditBoxData edit;
  edit.border = 3;
  edit.textColour = 0x111111;
  edit.backgroundColour = 0x222222;
  edit.hideSelection = 0;
  edit.maximumLength = 2;
  edit.multiLine = 1;
  edit.scrollBars = 3;
  edit.alignment = 1;
  edit.inputMode = 3;
  edit.passwordCharacter = 0xA1F1;
  edit.caseConversion = 2;
  edit.spinButtons = 1;
  // A word with its top bit set, stored as unsigned.
  edit.spinMinimum = 0xFFFFFFF6;
  edit.spinMaximum = 99;
  edit.selectionStart = 1;
  edit.selectionLength = 1;
  edit.font = songTi16();
  edit.content = "98";
  edit.furtherText27 = "t27";
  edit.furtherText28 = "t28";

  TabData tab;
  tab.tabPosition = 2;
  tab.multiLine = 1;
  tab.firstPage = 1;
  tab.containerMode = 1;
  tab.opaqueBackground = 0;
  tab.colour = 0x00ABCDEF;
  tab.font = songTi16();
  tab.pageTitles = {"\xB1\xA6\xB1\xB4\xC8\xA1\xC3\xFB", "two"};

  HtmlViewerData html;
  html.further1 = 0;
  html.further2 = 1;
  html.further3 = 2;
  html.furtherText = "about:blank";

  SuperBtnData super;
  super.btnStyle = 2;
  super.checkBox = 1;
  super.checked = 1;
  super.alignStyle = 1;
  super.pressStyle = 1;
  super.drawBorder = 0;
  super.drawFocus = 1;
  super.transColorIn = 0x010101;
  super.transColorOut = 0x020202;
  super.defaultColor = 0;
  super.standardSound = 1;
  super.defaultStyle = 1;
  super.fgColorOut = 0xFFFFFF;
  super.bkColorOut = 0xFFFFFE;
  super.fgColorIn = 0;
  super.bkColorIn = 0xFFFFFD;
  super.fgColorFocus = 1;
  super.bkColorFocus = 0xFFFFFC;
  super.picIn = bytes("in");
  super.picOut = bytes("\xFF\xD8\xFF\xE0jpeg");
  super.font = bold;
  super.overSound = bytes("over");
  super.clickSound = bytes("click");
  // An empty caption differs from the super button's default caption, which the empty-data test
  // checks.
  super.caption = "";
  super.toolTip = "tip";
  super.transColorDisabled = 0x030303;
  super.picDisabled = bytes("off");

  ListViewData view;
  view.border = 3;
  view.textColour = 0x505050;
  view.textBackgroundColour = 0x0F0F0F;
  view.backgroundColour = 0x0E0E0E;
  view.viewType = 1;
  view.alignLeft = 1;
  view.autoArrange = 0;
  view.wrapLabels = 0;
  view.noColumnHeader = 1;
  view.headerButtons = 0;
  view.fullRowSelection = 1;
  view.gridLines = 1;
  view.columnDragDrop = 1;
  view.hotTracking = 1;
  view.handCursor = 0;
  view.underlineCold = 0;
  view.underlineHot = 0;
  view.editLabels = 1;
  view.sort = 2;
  view.checkBoxes = 1;
  view.flatScrollBars = 1;
  view.singleSelection = 0;
  view.currentItem = 4;
  view.alwaysShowSelection = 1;
  view.font = songTi16();
  // Each image list begins with the four characters that hasImageListMark looks for.
  view.headerImageList = bytes("MITLhead!");
  view.largeImageList = bytes("MITLlarge");
  view.columns = bytes("cols");
  view.smallImageList = bytes("MITLsmall");
  view.initialItems = bytes("items");

  CnCalendarData date;
  // A date is needed before mode and format can be written; the writer throws on a mode without a
  // date.
  date.date = 45000.75;
  date.mode = 1;
  date.formatTemplate = "%y-%m-%d";

  // Emplaced in Kind order, because the round-trip test compares index i with kindOf.
  std::vector<AnyKindData> out;
  out.emplace_back(std::in_place_type<WindowData>, window);
  out.emplace_back(std::in_place_type<LabelData>, label);
  out.emplace_back(std::in_place_type<ButtonData>, button);
  out.emplace_back(std::in_place_type<CheckBoxData>, check);
  out.emplace_back(std::in_place_type<RadioBoxData>, radio);
  out.emplace_back(std::in_place_type<ComboBoxData>, combo);
  out.emplace_back(std::in_place_type<ListBoxData>, list);
  out.emplace_back(std::in_place_type<EditBoxData>, edit);
  out.emplace_back(std::in_place_type<TabData>, tab);
  out.emplace_back(std::in_place_type<HtmlViewerData>, html);
  out.emplace_back(std::in_place_type<SuperBtnData>, super);
  out.emplace_back(std::in_place_type<ListViewData>, view);
  out.emplace_back(std::in_place_type<CnCalendarData>, date);
  return out;
}

}  // namespace zelvo::templates::samples
