#pragma once
// Kind data: the settings each component kind keeps at the end of its
// template record (ComponentRecord::kindData), as plain records with a reader
// and a writer per kind. Plain C++: no Qt, no host.
//
// Stream elements (little-endian):
//   word          u32; colours are 0x00BBGGRR, kDefaultColour = the kind's own
//   blob          u32 byte length, then the bytes; empty = absent
//   counted text  u32 byte length, then GBK bytes without terminator
//   text list     u16 count (0xFFFF: a u32 count follows), then counted texts
//   font          a blob of 0 bytes (the kind's font) or 60 bytes (a LogFont)
//   picture       a blob holding a whole image file; empty = no picture
//
// Reading, the same for every kind:
//  - An empty block is every default, with `version` at the kind's highest.
//  - Otherwise the version word comes first. A version above the kind's
//    highest refuses; version 0 reads like version 1.
//  - Every field starts at its default; a field added in a later version than
//    the block's keeps it.
//  - Every field of the block's version must be there: a block that ends
//    inside or before one refuses, and so do bytes after the last field
//    (ListBox versions 2 and 3 excepted, see there).
//  - Counts are checked against what remains before anything is reserved.
// Writers write the kind's highest version (ListBox and CnCalendar: see
// there), and the text list's escape only for 0xFFFF items or more. They
// throw std::invalid_argument only for what the layout cannot express.
//
// Field names: named settings have their English names; a setting without a
// known meaning is named after its property number (`further9` is read and
// written as property 9), and so are further blobs and texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zelvo::templates {

// In a colour field: the colour the kind uses when none is set.
inline constexpr std::uint32_t kDefaultColour = 0xFF000000;

// The platform's logical-font record, 60 bytes in the stream.
struct LogFont {
  std::int32_t height = 0;  // negative: character height in pixels
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charset = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string face;  // GBK, at most 31 bytes (32 with the terminator)
  bool operator==(const LogFont&) const = default;
};
inline constexpr std::size_t kLogFontSize = 60;

// nullopt: the kind's default font (an empty font blob).
using Font = std::optional<LogFont>;

using Bytes = std::vector<std::byte>;

struct WindowData {
  static constexpr std::uint32_t kHighestVersion = 6;
  std::uint32_t version = kHighestVersion;
  // 0 none; 1 resizable frame; 2 fixed frame; 3, 4 resizable and fixed tool
  // window; 5, 6 resizable and fixed with sunken client edge. 1-6 have a caption.
  std::uint32_t border = 1;
  std::uint32_t pictureLayout = 0;  // 0-3, how the background picture is placed
  std::uint32_t backgroundColour = kDefaultColour;
  std::uint32_t maximiseButton = 1;
  std::uint32_t minimiseButton = 1;
  std::uint32_t systemMenu = 1;
  // At creation: 0 design position, 1 centred on the screen, 2 minimised,
  // 3 maximised (resizable frames only).
  std::uint32_t displayState = 0;
  std::uint32_t closeButton = 1;  // 0 removes Close from the system menu
  std::uint32_t further14 = 0;
  std::uint32_t further21 = 0;
  std::uint32_t further22 = 0;
  std::uint32_t further23 = 0;
  std::uint32_t further25 = 0;
  std::uint32_t inTaskbar = 1;    // from version 2; 0: owned by the host's hidden window
  std::uint32_t further27 = 0;    // from version 3
  std::uint32_t further28 = 0;    // from version 3
  std::uint32_t alwaysOnTop = 0;  // from version 4
  std::uint32_t further30 = 0;    // from version 5
  std::string furtherText31;      // from version 6
  Bytes backgroundPicture;
  Bytes icon;  // empty: the default icon
  Bytes furtherBlob13;
  std::string title;
  std::string furtherText24;
  bool operator==(const WindowData&) const = default;
};

struct LabelData {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::uint32_t version = kHighestVersion;
  // The sixteen words, in stream order.
  std::uint32_t further9 = 0;
  std::uint32_t further11 = 8;
  std::uint32_t border = 0;  // as EditBoxData::border
  std::uint32_t further12 = 0x808080;
  std::uint32_t further13 = 0xFFFFFF;
  std::uint32_t further14 = 0x808080;
  std::uint32_t textColour = 0;
  std::uint32_t further17 = kDefaultColour;
  std::uint32_t further19 = 1;
  std::uint32_t further20 = 0;
  std::uint32_t further21 = 0x808080;
  std::uint32_t further22 = 0xFFFFFF;
  std::uint32_t further23 = 0x808080;
  std::uint32_t further24 = 0;
  std::uint32_t further26 = 1;
  std::uint32_t further25 = 0;
  Font font;
  Bytes furtherBlob18;
  std::string caption;
  std::string furtherText27;  // from version 2
  std::string furtherText28;  // from version 2
  bool operator==(const LabelData&) const = default;
};

struct ButtonData {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::uint32_t version = kHighestVersion;
  std::uint32_t further9 = 0;
  std::uint32_t further11 = 1;
  std::uint32_t further12 = 1;
  Bytes furtherBlob8;
  Bytes furtherBlob13;
  std::string caption;
  bool operator==(const ButtonData&) const = default;
};

struct CheckBoxData {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::uint32_t version = kHighestVersion;
  std::uint32_t further9 = 0;
  std::uint32_t further10 = 0;
  std::uint32_t further12 = 0;
  std::uint32_t further13 = 0;
  std::uint32_t further14 = 1;
  std::uint32_t further15 = 0;
  std::uint32_t further16 = kDefaultColour;
  std::uint32_t checked = 0;  // 1 checked
  Bytes furtherBlob8;
  Bytes furtherBlob17;
  std::string caption;
  std::string furtherText19;  // from version 2
  std::string furtherText20;  // from version 2
  bool operator==(const CheckBoxData&) const = default;
};

// A check box's layout without its version-2 texts.
struct RadioBoxData {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::uint32_t version = kHighestVersion;
  std::uint32_t further9 = 0;
  std::uint32_t further10 = 0;
  std::uint32_t further12 = 0;
  std::uint32_t further13 = 0;
  std::uint32_t further14 = 1;
  std::uint32_t further15 = 0;
  std::uint32_t further16 = kDefaultColour;
  std::uint32_t checked = 0;  // 1 selected
  Bytes furtherBlob8;
  Bytes furtherBlob17;
  std::string caption;
  bool operator==(const RadioBoxData&) const = default;
};

struct ComboBoxData {
  static constexpr std::uint32_t kHighestVersion = 3;
  std::uint32_t version = kHighestVersion;
  // 0 simple (list always open, with edit), 1 drop-down with edit,
  // 2 drop-down list without edit.
  std::uint32_t type = 1;
  std::uint32_t maximumLength = 0;  // 0: no limit
  std::uint32_t selectionStart = 0;
  std::uint32_t selectionLength = 0;
  std::uint32_t sorted = 0;
  std::uint32_t extraItemHeight = 1;  // added to the font's item height
  std::uint32_t textColour = 0;
  std::uint32_t backgroundColour = 0xFFFFFF;
  std::int32_t currentItem = -1;  // as stored; see clampedCurrentItem
  Font font;
  std::vector<std::uint32_t> itemData;  // one value per item (a blob of words)
  std::string content;                  // edit text of types 0 and 1
  std::vector<std::string> items;
  std::string furtherText22;  // from version 2
  std::string furtherText23;  // from version 2
  std::uint32_t further24 = 0;  // from version 3
  bool operator==(const ComboBoxData&) const = default;
};

struct ListBoxData {
  static constexpr std::uint32_t kHighestVersion = 3;
  std::uint32_t version = kHighestVersion;
  std::uint32_t border = 1;  // as EditBoxData::border
  std::uint32_t sorted = 0;
  std::uint32_t multiColumn = 0;
  std::uint32_t extraItemHeight = 1;
  std::uint32_t textColour = 0;
  std::uint32_t backgroundColour = 0xFFFFFF;
  std::uint32_t multipleSelection = 0;
  std::int32_t currentItem = -1;  // as stored; see clampedCurrentItem
  Font font;
  std::vector<std::uint32_t> itemData;  // one value per item (a blob of words)
  std::vector<std::string> items;
  // Versions 2 and 3: whatever follows the items, kept byte for byte; the
  // layout of those fields is not ours to interpret. The writer writes
  // `version` as it is (1 to 3) and this only from version 2 on.
  Bytes laterFields;
  bool operator==(const ListBoxData&) const = default;
};

struct EditBoxData {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::uint32_t version = kHighestVersion;
  // 0 none, 1 sunken, 2 raised, 3 thin sunken, 4 sunken and raised, 5 single line.
  std::uint32_t border = 1;
  std::uint32_t textColour = 0;
  std::uint32_t backgroundColour = 0xFFFFFF;
  std::uint32_t hideSelection = 1;  // 0 keeps the selection visible without focus
  std::uint32_t maximumLength = 0;  // 0: no limit
  std::uint32_t multiLine = 0;
  std::uint32_t scrollBars = 0;  // multi-line only: 1 horizontal, 2 vertical, 3 both
  std::uint32_t alignment = 0;   // 0 left, 1 centre, 2 right
  // 0 any; 1 read-only; 2 password; 3, 6, 7, 8 digits and "-"; 4, 9, 10
  // digits, "-" and "."; 5 digits; 11 date.
  std::uint32_t inputMode = 0;
  std::uint16_t passwordCharacter = '*';  // 16 bits in the stream
  std::uint32_t caseConversion = 0;       // 1 lower, 2 upper
  std::uint32_t spinButtons = 0;
  std::uint32_t spinMinimum = 0;
  std::uint32_t spinMaximum = 100;
  std::uint32_t selectionStart = 0;
  std::uint32_t selectionLength = 0;
  Font font;
  std::string content;
  std::string furtherText27;  // from version 2
  std::string furtherText28;  // from version 2
  bool operator==(const EditBoxData&) const = default;
};

struct TabData {
  static constexpr std::uint32_t kHighestVersion = 3;
  std::uint32_t version = kHighestVersion;
  std::uint32_t tabPosition = 0;  // 0 top, 1 bottom, 2 left, 3 right; see clampedTabPosition
  std::uint32_t multiLine = 0;
  std::int32_t firstPage = 0;  // shown at creation; see clampedFirstPage
  // From version 2. 1: a plain container with a hollow background and no tab
  // headers; the current page only decides whose members are shown.
  std::uint32_t containerMode = 0;
  std::uint32_t opaqueBackground = 1;  // from version 3; 0 transparent
  std::uint32_t colour = kDefaultColour;  // from version 3
  Font font;
  std::vector<std::string> pageTitles;
  bool operator==(const TabData&) const = default;
};

struct HtmlViewerData {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::uint32_t version = kHighestVersion;
  std::uint32_t further1 = 2;
  std::uint32_t further2 = 0;
  std::uint32_t further3 = 0;
  std::string furtherText;
  bool operator==(const HtmlViewerData&) const = default;
};

// The picture button; fields carry the kind's own property names.
struct SuperBtnData {
  static constexpr std::uint32_t kHighestVersion = 2;
  std::uint32_t version = kHighestVersion;
  std::uint32_t btnStyle = 0;  // 0 flat, 1 raised 3D, 2 flat with rounded hot background
  std::uint32_t checkBox = 0;  // toggle mode
  std::uint32_t checked = 0;
  std::uint32_t alignStyle = 0;  // picture 0 left of, 1 above, 2 right of the caption
  std::uint32_t pressStyle = 0;  // pressed offset 0: (1, 1), 1: (0, 2)
  std::uint32_t drawBorder = 1;  // edge when hot (flat styles)
  std::uint32_t drawFocus = 0;
  std::uint32_t transColorIn = kDefaultColour;
  std::uint32_t transColorOut = kDefaultColour;
  std::uint32_t defaultColor = 1;  // take the six colours from the system before every paint
  std::uint32_t standardSound = 0;
  std::uint32_t defaultStyle = 0;  // default push button
  // The six colours (24 bytes in the stream). kDefaultColour stands for the
  // system button colour of that slot.
  std::uint32_t fgColorOut = kDefaultColour;
  std::uint32_t bkColorOut = kDefaultColour;
  std::uint32_t fgColorIn = kDefaultColour;
  std::uint32_t bkColorIn = kDefaultColour;
  std::uint32_t fgColorFocus = kDefaultColour;
  std::uint32_t bkColorFocus = kDefaultColour;
  Bytes picIn;   // picture
  Bytes picOut;  // picture
  Font font;
  Bytes overSound;
  Bytes clickSound;
  std::string caption = "\xB3\xAC\xBC\xB6\xB0\xB4\xC5\xA5";  // 超级按钮, GBK
  std::string toolTip;
  std::uint32_t transColorDisabled = kDefaultColour;  // from version 2
  Bytes picDisabled;                                  // from version 2; picture
  bool operator==(const SuperBtnData&) const = default;
};

struct ListViewData {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::uint32_t version = kHighestVersion;
  std::uint32_t border = 1;  // 1 client edge, 2 modal frame, 3 static edge, 4 both 1 and 2, 5 plain
  std::uint32_t textColour = 0;
  std::uint32_t textBackgroundColour = 0xFFFFFF;
  std::uint32_t backgroundColour = 0xFFFFFF;
  std::uint32_t viewType = 0;  // 0 large icons, 1 small icons, 2 list, 3 report
  std::uint32_t alignLeft = 0;
  std::uint32_t autoArrange = 1;
  std::uint32_t wrapLabels = 1;
  std::uint32_t noColumnHeader = 0;
  std::uint32_t headerButtons = 1;
  std::uint32_t fullRowSelection = 0;
  std::uint32_t gridLines = 0;
  std::uint32_t columnDragDrop = 0;
  std::uint32_t hotTracking = 0;
  std::uint32_t handCursor = 1;
  std::uint32_t underlineCold = 1;
  std::uint32_t underlineHot = 1;
  std::uint32_t editLabels = 0;
  std::uint32_t sort = 0;  // 0 none, 1 ascending, 2 descending
  std::uint32_t checkBoxes = 0;
  std::uint32_t flatScrollBars = 0;
  std::uint32_t singleSelection = 1;
  std::int32_t currentItem = -1;  // design value
  std::uint32_t alwaysShowSelection = 0;
  Font font;
  Bytes headerImageList;  // see hasImageListMark
  Bytes largeImageList;
  Bytes columns;  // see readListViewColumns
  Bytes smallImageList;
  Bytes initialItems;  // see readListViewItems
  bool operator==(const ListViewData&) const = default;
};

// The lunar date box's saved settings. Its layout is not the common one:
// version, then a 64-bit date, the mode from version 2, the format template
// (counted text) from version 3.
struct CnCalendarData {
  static constexpr std::uint32_t kHighestVersion = 3;
  std::uint32_t version = kHighestVersion;
  // A DateTime (days since 30 December 1899). nullopt only for an empty
  // block: the box then starts at the current local date and time, which
  // is the box's to read, not the reader's.
  std::optional<double> date;
  std::uint32_t mode = 0;      // from version 2; 1 Gregorian view and selectors
  std::string formatTemplate;  // from version 3; GBK, empty: the default template
  bool operator==(const CnCalendarData&) const = default;
};

// Why kind data was refused: where reading stopped and what broke.
struct KindDataError {
  std::size_t offset = 0;
  std::string what;
};

template <class T>
class KindDataResult {
 public:
  KindDataResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  KindDataResult(KindDataError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const T* operator->() const { return &std::get<0>(v_); }
  // Only when !ok().
  const KindDataError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, KindDataError> v_;
};

KindDataResult<WindowData> readWindowData(std::span<const std::byte> data);
KindDataResult<LabelData> readLabelData(std::span<const std::byte> data);
KindDataResult<ButtonData> readButtonData(std::span<const std::byte> data);
KindDataResult<CheckBoxData> readCheckBoxData(std::span<const std::byte> data);
KindDataResult<RadioBoxData> readRadioBoxData(std::span<const std::byte> data);
KindDataResult<ComboBoxData> readComboBoxData(std::span<const std::byte> data);
KindDataResult<ListBoxData> readListBoxData(std::span<const std::byte> data);
KindDataResult<EditBoxData> readEditBoxData(std::span<const std::byte> data);
KindDataResult<TabData> readTabData(std::span<const std::byte> data);
KindDataResult<HtmlViewerData> readHtmlViewerData(std::span<const std::byte> data);
KindDataResult<SuperBtnData> readSuperBtnData(std::span<const std::byte> data);
KindDataResult<ListViewData> readListViewData(std::span<const std::byte> data);
KindDataResult<CnCalendarData> readCnCalendarData(std::span<const std::byte> data);

// Each writes its kind's highest version whatever `version` says, except:
// ListBox writes `version` (0 as 1; above 3, or later fields with version 1,
// throw), and CnCalendar without a date writes the empty block when mode and
// template are at their defaults and throws otherwise.
// Throw std::invalid_argument for a font face of 32 bytes or more or with a
// zero byte, and for a length or count beyond 32 bits.
Bytes writeWindowData(const WindowData& data);
Bytes writeLabelData(const LabelData& data);
Bytes writeButtonData(const ButtonData& data);
Bytes writeCheckBoxData(const CheckBoxData& data);
Bytes writeRadioBoxData(const RadioBoxData& data);
Bytes writeComboBoxData(const ComboBoxData& data);
Bytes writeListBoxData(const ListBoxData& data);
Bytes writeEditBoxData(const EditBoxData& data);
Bytes writeTabData(const TabData& data);
Bytes writeHtmlViewerData(const HtmlViewerData& data);
Bytes writeSuperBtnData(const SuperBtnData& data);
Bytes writeListViewData(const ListViewData& data);
Bytes writeCnCalendarData(const CnCalendarData& data);

// A font blob's 60 bytes, for kinds that take a font as a property value too.
// Refuses another length and a face name without its terminator; bytes after
// the terminator are ignored.
KindDataResult<LogFont> readLogFont(std::span<const std::byte> record);
Bytes writeLogFont(const LogFont& font);  // 60 bytes; throws as the writers do

// What a kind does with its stored value at creation.
// The current item, clamped to -1 … item count - 1.
std::int32_t clampedCurrentItem(const ComboBoxData& data);
std::int32_t clampedCurrentItem(const ListBoxData& data);
// The tab position clamped to 0-3; the first page to 0 … page count - 1
// (0 without pages).
std::uint32_t clampedTabPosition(const TabData& data);
std::int32_t clampedFirstPage(const TabData& data);

// The list view's nested blobs.
// An image-list blob counts only with at least 9 bytes starting "MITL".
bool hasImageListMark(std::span<const std::byte> blob);

struct ListViewColumn {
  std::uint8_t imageOnRight = 0;  // non-zero: the image right of the title
  std::int32_t image = -1;        // -1: none
  std::uint32_t alignment = 0;    // 1 centre, 2 right, otherwise left
  std::int32_t width = 0;
  std::string title;  // GBK, zero-terminated in the stream
  bool operator==(const ListViewColumn&) const = default;
};

struct ListViewItemRecord {
  std::uint8_t nextColumn = 0;  // 0 starts an item, else the next column's text
  std::int32_t image = 0;
  std::int32_t stateImage = 0;
  std::int32_t indent = 0;
  std::uint32_t itemData = 0;
  std::string text;  // GBK, zero-terminated in the stream
  std::string tip;   // GBK, zero-terminated in the stream
  bool operator==(const ListViewItemRecord&) const = default;
};

// Records repeat until the blob ends; one cut short refuses.
KindDataResult<std::vector<ListViewColumn>> readListViewColumns(std::span<const std::byte> blob);
KindDataResult<std::vector<ListViewItemRecord>> readListViewItems(std::span<const std::byte> blob);
// Throw std::invalid_argument for a zero byte inside a text.
Bytes writeListViewColumns(const std::vector<ListViewColumn>& columns);
Bytes writeListViewItems(const std::vector<ListViewItemRecord>& items);

// Every kind, by type tag. The variant's alternatives are in Kind order.
enum class Kind {
  Window,
  Label,
  Button,
  CheckBox,
  RadioBox,
  ComboBox,
  ListBox,
  EditBox,
  Tab,
  HtmlViewer,
  SuperBtn,
  ListView,
  CnCalendar,
};
inline constexpr std::size_t kKindCount = 13;

// Each kind's type tag as templates store it: the high word names the library
// that brings the kind (1 the standard kinds), the low word the kind within it.
inline constexpr std::uint32_t kWindowType = 0x00010001, kLabelType = 0x0001000A, kButtonType = 0x0001000B,
                               kCheckBoxType = 0x0001000C, kRadioBoxType = 0x0001000D,
                               kComboBoxType = 0x0001000E, kListBoxType = 0x0001000F, kEditBoxType = 0x00010005,
                               kTabType = 0x00010015, kHtmlViewerType = 0x00020001,
                               kPictureButtonType = 0x00060001, kListViewType = 0x00030004,
                               kLunarDateBoxType = 0x00040001;

using AnyKindData =
    std::variant<WindowData, LabelData, ButtonData, CheckBoxData, RadioBoxData, ComboBoxData,
                 ListBoxData, EditBoxData, TabData, HtmlViewerData, SuperBtnData, ListViewData,
                 CnCalendarData>;
static_assert(std::variant_size_v<AnyKindData> == kKindCount);

// nullopt for a type whose kind data is not ours to read.
std::optional<Kind> kindOfType(std::uint32_t typeTag);
std::uint32_t typeOfKind(Kind kind);
const char* kindName(Kind kind);  // the kind's English type name, "window" for windows
Kind kindOf(const AnyKindData& data);

KindDataResult<AnyKindData> readKindData(Kind kind, std::span<const std::byte> data);
Bytes writeKindData(const AnyKindData& data);

// Walks a record's fields in stream order (the version first), for tools
// that show them. Texts are GBK as stored.
class KindFieldVisitor {
 public:
  virtual ~KindFieldVisitor() = default;
  virtual void number(const char* name, std::int64_t value) = 0;  // words, integers, characters
  virtual void colour(const char* name, std::uint32_t value) = 0;
  virtual void date(const char* name, const std::optional<double>& value) = 0;
  virtual void text(const char* name, const std::string& gbk) = 0;
  virtual void bytes(const char* name, std::span<const std::byte> value) = 0;
  virtual void font(const char* name, const Font& value) = 0;
  virtual void textList(const char* name, const std::vector<std::string>& gbk) = 0;
  virtual void words(const char* name, const std::vector<std::uint32_t>& value) = 0;
};
void describeKindData(const AnyKindData& data, KindFieldVisitor& visitor);

}  // namespace zelvo::templates
