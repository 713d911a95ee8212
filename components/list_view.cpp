// The list view component kind: its properties, its saved state and its
// commands. The live object is in list_view_object.cpp, its widgets in
// list_view_item_view.cpp and list_view_delegate.cpp.
#include "components/list_view.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/list_view_object.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QAbstractItemView>

#include <algorithm>
#include <optional>
#include <utility>

namespace zelvo::components {
namespace listView {

using templates::ListViewData;

// Properties: own index = host number - 8.
namespace {

// Own indexes in host order, 8 lower than the header's numbers; the rows of kOwnProperties below
// must follow the same order, since row i describes own index i.
enum Own : int {
  kOwnBorder, kOwnTextColour, kOwnTextBackground, kOwnBackground, kOwnFont, kOwnViewType, kOwnAlignLeft,
  kOwnAutoArrange, kOwnWrapLabels, kOwnColumns, kOwnNoHeader, kOwnHeaderImages, kOwnHeaderButtons, kOwnFullRow,
  kOwnGridLines, kOwnColumnDrag, kOwnLargeImages, kOwnSmallImages, kOwnHotTracking, kOwnHandCursor,
  kOwnUnderlineCold, kOwnUnderlineHot, kOwnEditLabels, kOwnSort, kOwnCheckBoxes, kOwnFlatScrollBars,
  kOwnSingleSelection, kOwnCurrentItem, kOwnAlwaysShowSelection, kOwnItems, kOwnEditedText, kOwnCount,
};
// These asserts break the build if an entry is added, dropped or moved so that the count or the
// header's numbering no longer lines up.
static_assert(kOwnCount == 31);
static_assert(kLvEditedText - 8 == kOwnEditedText && kLvCurrentItem - 8 == kOwnCurrentItem);

// The word fields by own index: those whose change needs no more than a fresh look.
std::uint32_t* wordField(ListViewData& d, int index) {
  // Returns a pointer into d itself, or null for the font, the four byte-set fields, the current
  // item, the items and the edited text, which setProperty and getProperty handle by their own
  // paths.
  switch (index) {
    case kOwnBorder: return &d.border;
    case kOwnTextColour: return &d.textColour;
    case kOwnTextBackground: return &d.textBackgroundColour;
    case kOwnBackground: return &d.backgroundColour;
    case kOwnViewType: return &d.viewType;
    case kOwnAlignLeft: return &d.alignLeft;
    case kOwnAutoArrange: return &d.autoArrange;
    case kOwnWrapLabels: return &d.wrapLabels;
    case kOwnNoHeader: return &d.noColumnHeader;
    case kOwnHeaderButtons: return &d.headerButtons;
    case kOwnFullRow: return &d.fullRowSelection;
    case kOwnGridLines: return &d.gridLines;
    case kOwnColumnDrag: return &d.columnDragDrop;
    case kOwnHotTracking: return &d.hotTracking;
    case kOwnHandCursor: return &d.handCursor;
    case kOwnUnderlineCold: return &d.underlineCold;
    case kOwnUnderlineHot: return &d.underlineHot;
    case kOwnEditLabels: return &d.editLabels;
    case kOwnSort: return &d.sort;
    case kOwnCheckBoxes: return &d.checkBoxes;
    case kOwnFlatScrollBars: return &d.flatScrollBars;
    case kOwnSingleSelection: return &d.singleSelection;
    case kOwnAlwaysShowSelection: return &d.alwaysShowSelection;
    default: return nullptr;
  }
}

// The four byte-set properties kept raw in ListViewData; null for any other index, which sends the
// caller on to its last switch.
templates::Bytes* blobField(ListViewData& d, int index) {
  switch (index) {
    case kOwnColumns: return &d.columns;
    case kOwnHeaderImages: return &d.headerImageList;
    case kOwnLargeImages: return &d.largeImageList;
    case kOwnSmallImages: return &d.smallImageList;
    default: return nullptr;
  }
}

}  // namespace

// Tries the word fields, then the byte sets, then the rest, and returns 0 in every case. With no
// view_ the call returns at once, so nothing is stored either.
int ListViewObject::setProperty(int index, std::uint64_t value) {
  if (!view_) return 0;
  // Word properties and the current item use only the low 32 bits of value.
  const std::uint32_t word = host::lowWord(value);
  if (std::uint32_t* field = wordField(data_, index)) {
    *field = word;
    // The new word is already in data_ here, so the apply calls below read it from there.
    switch (index) {
      case kOwnBorder: frame_->setBorder(listViewBorder(word)); break;
      case kOwnTextColour: case kOwnTextBackground: case kOwnBackground: applyColours(); break;
      case kOwnSort: resort(); break;
      case kOwnCheckBoxes: case kOwnEditLabels:
        applyItemFlags();
        applyEditTriggers();
        break;
      case kOwnHotTracking: case kOwnUnderlineCold: case kOwnUnderlineHot: case kOwnHandCursor:
        applyHotTracking();
        view_->viewport()->update();
        break;
      case kOwnFlatScrollBars: break;  // no flat scroll bars on Qt: kept for the saved state
      // The remaining word properties (view type, alignment, wrapping, header and report options,
      // single selection, always-show-selection) go through buildView, and the columns are applied
      // again after it.
      default: buildView(); applyColumns(); break;  // the item view's own settings
    }
    return 0;
  }
  // The raw bytes are kept as given and then parsed into the object's own cached form.
  if (templates::Bytes* blob = blobField(data_, index)) {
    const std::span<const std::byte> bytes = byteSetArgument(value);
    blob->assign(bytes.begin(), bytes.end());
    if (index == kOwnColumns) {
      // Columns that fail to parse leave an empty column list, while the raw bytes stay in
      // data_.columns and are what getProperty and save give back.
      const auto cols = templates::readListViewColumns(data_.columns);
      columns_ = cols ? cols.value() : std::vector<templates::ListViewColumn>{};
    } else if (index == kOwnLargeImages) {
      largeImages_ = readImageList(data_.largeImageList);
    } else if (index == kOwnSmallImages) {
      smallImages_ = readImageList(data_.smallImageList);
    } else {
      headerImages_ = readImageList(data_.headerImageList);
    }
    // Images and columns are applied again after any byte-set change, whichever of the four it
    // was.
    applyImages();
    applyColumns();
    return 0;
  }
  switch (index) {
    case kOwnFont: {
      // A font that cannot be read clears data_.font, and getProperty then answers 0 for it.
      const auto font = templates::readLogFont(byteSetArgument(value));
      data_.font = font ? templates::Font(font.value()) : std::nullopt;
      applyFont();
      return 0;
    }
    // The word is read as signed, so 0xFFFFFFFF becomes -1, the value the property table lists as
    // none.
    case kOwnCurrentItem: setCurrentItem(static_cast<std::int32_t>(word)); return 0;
    case kOwnItems: {
      const std::span<const std::byte> bytes = byteSetArgument(value);
      // Kept as the initial items for save and also loaded into the live model.
      data_.initialItems.assign(bytes.begin(), bytes.end());
      loadItems(bytes);
      return 0;
    }
    // Only stored here; the header describes it as the new label while event 7 runs.
    case kOwnEditedText: editedText_ = std::string(textArgument(value)); return 0;
    default: return 0;
  }
}

// Starts from 0, so an unknown index, or a font that was never set, reads as 0.
void ListViewObject::getProperty(int index, std::uint64_t* value) {
  *value = 0;
  if (const std::uint32_t* field = wordField(data_, index)) {
    *value = *field;
    return;
  }
  if (const templates::Bytes* blob = blobField(data_, index)) {
    *value = scratch_.byteSet(*blob);
    return;
  }
  switch (index) {
    case kOwnFont:
      if (data_.font) *value = scratch_.byteSet(templates::writeLogFont(*data_.font));
      return;
    // Cast back to unsigned, so -1 reads as 0xFFFFFFFF, the same word setProperty takes as -1.
    case kOwnCurrentItem: *value = static_cast<std::uint32_t>(currentItem()); return;
    // Reads the live items from the model, not data_.initialItems.
    case kOwnItems: *value = scratch_.byteSet(itemsBlob()); return;
    case kOwnEditedText: *value = scratch_.text(editedText_); return;
    default: return;
  }
}

// The saved state for re-creation: the settings as they are, and the live
// items as the initial items.
templates::Bytes ListViewObject::save() const {
  // A copy, so that save stays const; the version is raised to the highest one and the live items
  // take the place of the stored initial items.
  ListViewData d = data_;
  d.version = ListViewData::kHighestVersion;
  d.initialItems = itemsBlob();
  return templates::writeListViewData(d);
}

// createFrom builds the object from the saved bytes, with readListViewData parsing them.
host::ComponentObject* ListViewObject::create(const host::CreateParams& params) {
  return createFrom<ListViewObject>(params, templates::readListViewData);
}

}  // namespace listView

namespace {

using listView::ListViewObject;

// One row for each own property, in Own order; names, notes and kinds are what the host shows.
constexpr host::PropertyRow kOwnProperties[] = {
    {"边框", "Border", "", kPickKind, nullptr},
    {"文本颜色", "TextColor", "", kWordKind, nullptr},
    {"文本背景颜色", "TextBkColor", "", kWordKind, nullptr},
    {"背景颜色", "BkColor", "", kWordKind, nullptr},
    {"字体", "Font", "", kFontKind, nullptr},
    {"类型", "Type", "0 large icons, 1 small icons, 2 list, 3 report", kPickKind, nullptr},
    {"左对齐", "AlignLeft", "", kLogicalKind, nullptr},
    {"自动排列", "AutoArrange", "", kLogicalKind, nullptr},
    {"标签换行", "WrapLabels", "", kLogicalKind, nullptr},
    {"列定义", "Columns", "report view", kBlobKind, nullptr},
    {"无列表头", "NoColumnHeader", "report view", kLogicalKind, nullptr},
    {"表头图片组", "HeaderImages", "report view", kMediaKind, nullptr},
    {"表头按钮", "HeaderButtons", "report view", kLogicalKind, nullptr},
    {"整行选择", "FullRowSelect", "report view", kLogicalKind, nullptr},
    {"显示表格线", "GridLines", "report view", kLogicalKind, nullptr},
    {"允许拖动表头", "ColumnDragDrop", "report view", kLogicalKind, nullptr},
    {"图片组", "LargeImages", "", kMediaKind, nullptr},
    {"小图片组", "SmallImages", "", kMediaKind, nullptr},
    {"热点跟踪", "HotTracking", "", kLogicalKind, nullptr},
    {"手形光标", "HandCursor", "", kLogicalKind, nullptr},
    {"冷点下划线", "UnderlineCold", "", kLogicalKind, nullptr},
    {"热点下划线", "UnderlineHot", "", kLogicalKind, nullptr},
    {"编辑标签", "EditLabels", "", kLogicalKind, nullptr},
    {"排序方式", "Sort", "0 none, 1 ascending, 2 descending", kPickKind, nullptr},
    {"检查框", "CheckBoxes", "", kLogicalKind, nullptr},
    {"平面滚动条", "FlatScrollBars", "", kLogicalKind, nullptr},
    {"单一选择", "SingleSelection", "", kLogicalKind, nullptr},
    {"现行选中项", "CurrentItem", "-1: none", kIntegerKind, nullptr},
    {"始终显示选择项", "AlwaysShowSelection", "", kLogicalKind, nullptr},
    {"表项", "Items", "", kBlobKind, nullptr},
    {"编辑文本", "EditedText", "the new label while event 7 runs", kTextKind, nullptr},
};
// The full table must hold kListViewPropertyCount rows, or the build fails.
constexpr auto kProperties = propertyTable(kOwnProperties);
static_assert(kProperties.size() == kListViewPropertyCount);

// The list view a command's argument 0 names; a reference to anything else
// is the run-time error.
ListViewObject* target(std::uint32_t count, host::CommandArg* args) {
  // Null when argument 0 names no live list view. Each command then does nothing, except insert
  // item, which answers -1.
  return commandObject<ListViewObject>(count, args, OtherKind::kRuntimeError);
}

}  // namespace

// Built once on first use and shared by every caller.
const host::ComponentType& listViewType() {
  static const host::ComponentType type = {
      "超级列表框", "ListView", "A list of items in icon, small-icon, list or report view",
      host::kTypeRaisesEvents, kListViewPropertyCount, kProperties.data(), kindOperations<ListViewObject>};
  return type;
}

const host::SupportLibrary& listViewLibrary() {
  // A library with the list view as its only type.
  static const KindLibrary library({{kListViewType, listViewType()}});
  return library.descriptor();
}

QAbstractItemView* listViewItemView(host::ComponentObject* object) {
  // Null for any object of another kind, as well as for null.
  auto* o = dynamic_cast<ListViewObject*>(object);
  return o == nullptr ? nullptr : o->view();
}

void listViewGetItemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  // A missing item is -1 and a missing column is 0; an item or column that has no text gives a
  // null QString.
  const auto a = argsOf(count, args);
  if (ListViewObject* o = target(count, args))
    resultText(result, o->itemText(givenInt(a, 1).value_or(-1), givenInt(a, 2).value_or(0)).value_or(QString()));
}

void listViewGetItemData(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  if (ListViewObject* o = target(count, args))
    resultInt(result, static_cast<std::int32_t>(o->itemData(givenInt(argsOf(count, args), 1).value_or(-1))));
}

void listViewItemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  if (ListViewObject* o = target(count, args)) resultInt(result, o->itemCount());
}

void listViewInsertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  ListViewObject* o = target(count, args);
  // A reference that names no list view answers -1.
  if (o == nullptr) return resultInt(result, -1);
  const auto a = argsOf(count, args);
  // Given text is converted from GBK; when it is omitted the text is an empty QString.
  const QString text = isGiven(a, 2) ? platform::fromGbk(host::argText(a, 2)) : QString();
  // Images below -1 are clamped: -5 gives -1. Indents below 0 become 0: -3 gives 0. The index and
  // the state image go through as optionals, so omitted stays distinct from 0.
  const std::int32_t image = std::max(givenInt(a, 3).value_or(-1), -1);
  const std::int32_t indent = std::max(givenInt(a, 5).value_or(0), 0);
  // Negative item data keeps its bits: -1 becomes 0xFFFFFFFF.
  const auto itemData = static_cast<std::uint32_t>(givenInt(a, 6).value_or(0));
  resultInt(result, o->insertItem(givenInt(a, 1), text, image, givenInt(a, 4), indent, itemData));
}

void listViewDeleteAll(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  if (ListViewObject* o = target(count, args)) o->deleteAll();
}

void listViewEnsureVisible(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  // With no item argument, -1 is passed.
  if (ListViewObject* o = target(count, args)) o->ensureVisible(givenInt(argsOf(count, args), 1).value_or(-1));
}

}  // namespace zelvo::components
