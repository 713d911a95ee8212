// The `ListBox` kind: a list of text items, each with a 32-bit item value.
#include "components/control_support.h"
#include "components/item_hooks.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "platform/qtext.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace zelvo::components {
namespace {

using namespace controls;
using templates::ListBoxData;

// Each item's 32-bit value rides in the item's own data under this role and is read back with
// toUInt, so values move with their items when the list is sorted or cleared.
constexpr int kItemValueRole = Qt::UserRole;
// Caps the extra row height: applyExtraHeight clamps a stored 1000 to 255 extra pixels.
constexpr int kMaximumExtraHeight = 255;

// Items as high as the font's line plus the extra item height.
class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Extra pixels added to every row; stays 1 until applyExtraHeight copies the kind's setting in.
  int extra = 1;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(QFontMetrics(option.font).height() + extra);
    return size;
  }
};

// A bordered list in which a double-click and Return or Enter on the current item both go to one
// callback.
class ListWidget : public BorderedArea<QListWidget> {
 public:
  using BorderedArea<QListWidget>::BorderedArea;
  // Set by the owning object; while it is empty, a double-click raises nothing and Return or Enter
  // gets the list's default handling.
  std::function<void()> onDoubleClick;

  void scrollPageDown() {
    executeDelayedItemsLayout();  // the scroll range must count the newest items
    // Moves the view one page down, as a click in the groove below the thumb would.
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  }

 protected:
  // A press beside the items keeps the selection, as the platform's list
  // box does (Qt would clear it).
  void mousePressEvent(QMouseEvent* e) override {
    // A press off the items still takes focus, and accepting it keeps the press from reaching the
    // parent.
    if (indexAt(e->position().toPoint()).isValid()) return BorderedArea<QListWidget>::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    e->accept();
  }
  // Anywhere in the box, on an item or not. Nothing may touch this widget
  // after the handler: it can close the window.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // The base handler runs first, so the item under the pointer is current and selected before
    // the owner hears of the double-click.
    BorderedArea<QListWidget>::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
  }
  // Return or Enter on the current item is a double-click from the keyboard.
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Falls back to default handling while an item is being edited, when there is no current item,
    // or when no callback is set.
    if (!enter || state() == EditingState || !currentIndex().isValid() || !onDoubleClick)
      return BorderedArea<QListWidget>::keyPressEvent(e);
    e->accept();
    onDoubleClick();
  }
};

// The live list box. data_ holds the stored properties, but items and their values live only in
// the widget; save copies them back into data_.
class ListBoxObject : public KindObject {
 public:
  static ListBoxObject* create(const host::CreateParams& p) {
    return createControl<ListBoxObject>(p, templates::readListBoxData);
  }

  ListBoxObject(const host::CreateParams& p, ListBoxData data) : KindObject(p), data_(std::move(data)) {
    list_ = new ListWidget(p.parent);
    delegate_ = new ItemHeightDelegate(list_);
    list_->setItemDelegate(delegate_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    markScrollThumbs(list_);
    adopt(list_, p);
    applyTabStop(list_, p);
    list_->setBorder(standardBorder(data_.border));
    list_->setFont(fontFrom(data_.font));
    applyColour(list_, QPalette::Text, data_.textColour);
    applyColour(list_, QPalette::Base, data_.backgroundColour);
    applyExtraHeight();
    applyMultiColumn();
    applySelectionMode();
    // Item values pair with items by position; an item with no stored value gets 0.
    std::vector<Item> items;
    for (std::size_t k = 0; k < data_.items.size(); ++k)
      items.push_back({platform::fromGbk(data_.items[k]), k < data_.itemData.size() ? data_.itemData[k] : 0});
    // Only a sorted flag of exactly 1 sorts; any other value keeps the stored order.
    if (data_.sorted == 1) sortItems(items);
    setItems(items);
    setCurrentItem(templates::clampedCurrentItem(data_));
    // Handlers are connected last, and setItems and setCurrentItem block signals, so building the
    // list raises no events.
    list_->onDoubleClick = [this] { raise(kDoubleClicked); };
    watchItemHooks(list_, windowId(), componentId());
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] { raise(kSelectionChanged); });
  }

  int count() const { return list_->count(); }
  // Index must be below count(): item() gives null outside that range, and this dereferences it.
  QString itemText(int index) const { return list_->item(index)->text(); }
  std::uint32_t itemValue(int index) const { return list_->item(index)->data(kItemValueRole).toUInt(); }
  void scrollPageDown() { list_->scrollPageDown(); }

  // The index of the new item, or -1 when position is past the end.
  int insertItem(int position, const QString& text, std::uint32_t value) {
    // Accepts 0 through count(), where count() appends, plus -1 for the list to choose the place.
    // With 3 items, 3 appends and 4 returns -1.
    if (position < -1 || position > count()) return -1;
    // A sorted list puts the text where sortedPosition places it among the current texts; an
    // unsorted one appends.
    if (position == -1) position = data_.sorted == 1 ? sortedPosition(texts(), text) : count();
    // Inserting can move the selection; blocking signals keeps that from raising a selection
    // event.
    const QSignalBlocker quiet(list_);
    list_->insertItem(position, newItem({text, value}));
    return position;
  }

  void removeAll() {
    const QSignalBlocker quiet(list_);
    list_->clear();
  }

  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    // Every property write runs with signals blocked, so changes the program makes raise no
    // selection event.
    const QSignalBlocker quiet(list_);
    switch (index + 8) {
      case listBox::kBorder: data_.border = word; list_->setBorder(standardBorder(word)); return 0;
      case listBox::kSorted:
        data_.sorted = word;
        // Only turning sorting on reorders; turning it off leaves the items where they are.
        if (word == 1) resort();
        return 0;
      case listBox::kMultiColumn: data_.multiColumn = word; applyMultiColumn(); return 0;
      case listBox::kExtraItemHeight: data_.extraItemHeight = word; applyExtraHeight(); return 0;
      case listBox::kTextColour: data_.textColour = word; applyColour(list_, QPalette::Text, word); return 0;
      case listBox::kBackgroundColour:
        data_.backgroundColour = word;
        applyColour(list_, QPalette::Base, word);
        return 0;
      case listBox::kFont:
        if (auto font = fontArgument(value)) {
          data_.font = *font;
          list_->setFont(fontFrom(data_.font));
        }
        return 0;
      case listBox::kMultipleSelection: data_.multipleSelection = word; applySelectionMode(); return 0;
      // The word is read as signed, so 0xFFFFFFFF is -1 and clears the selection.
      case listBox::kCurrentItem: setCurrentItem(static_cast<std::int32_t>(word)); return 0;
      case listBox::kItems: {
        std::vector<Item> items;
        // The new list replaces every item, and all values start at 0.
        for (const std::string& text : splitItems(textArgument(value))) items.push_back({platform::fromGbk(text), 0});
        if (data_.sorted == 1) sortItems(items);
        setItems(items);
        return 0;
      }
      case listBox::kItemData: {
        const std::span<const std::byte> bytes = byteSetArgument(value);
        // Only existing items take values: the byte set never adds items, and item k takes word k.
        for (int k = 0; k < count(); ++k) list_->item(k)->setData(kItemValueRole, wordAt(bytes, static_cast<std::size_t>(k)));
        return 0;
      }
      default: return 0;
    }
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case listBox::kBorder: *value = data_.border; return;
      case listBox::kSorted: *value = data_.sorted; return;
      case listBox::kMultiColumn: *value = data_.multiColumn; return;
      case listBox::kExtraItemHeight: *value = data_.extraItemHeight; return;
      case listBox::kTextColour: *value = data_.textColour; return;
      case listBox::kBackgroundColour: *value = data_.backgroundColour; return;
      case listBox::kFont: *value = fontResult(scratch_, data_.font); return;
      case listBox::kMultipleSelection: *value = data_.multipleSelection; return;
      // No selection is read back as 0xFFFFFFFF, the unsigned form of -1.
      case listBox::kCurrentItem: *value = static_cast<std::uint32_t>(currentItem()); return;
      case listBox::kItems: {
        std::vector<std::string> items;
        // Items are read from the widget, not data_, so items added by commands are included.
        for (int k = 0; k < count(); ++k) items.push_back(platform::toGbk(itemText(k)));
        *value = scratch_.text(joinItems(items));
        return;
      }
      case listBox::kItemData: {
        std::vector<std::uint32_t> values;
        for (int k = 0; k < count(); ++k) values.push_back(itemValue(k));
        *value = wordsResult(scratch_, values);
        return;
      }
      default: return;
    }
  }

  // Commands change only the widget, so the items, values and selection are copied into data_
  // before it is written.
  templates::Bytes save() {
    data_.items.clear();
    data_.itemData.clear();
    for (int k = 0; k < count(); ++k) {
      data_.items.push_back(platform::toGbk(itemText(k)));
      data_.itemData.push_back(itemValue(k));
    }
    data_.currentItem = currentItem();
    return templates::writeListBoxData(data_);
  }

 private:
  struct Item {
    QString text;
    std::uint32_t value = 0;
  };

  // The list the item is added to takes ownership of it.
  static QListWidgetItem* newItem(const Item& item) {
    auto* w = new QListWidgetItem(item.text);
    w->setData(kItemValueRole, item.value);
    return w;
  }

  static void sortItems(std::vector<Item>& items) {
    // Stable, so items whose texts sort as equal keep their order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return sortsBefore(a.text, b.text); });
  }

  QStringList texts() const {
    QStringList list;
    for (int k = 0; k < count(); ++k) list << itemText(k);
    return list;
  }

  void setItems(const std::vector<Item>& items) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const Item& item : items) list_->addItem(newItem(item));
  }

  // Sorts the items in place; the selected item stays selected.
  void resort() {
    const int selected = currentItem();
    std::vector<Item> items;
    for (int k = 0; k < count(); ++k) items.push_back({itemText(k), itemValue(k)});
    // Sorting positions rather than items lets the old selected position be mapped: items C, A, B
    // with B selected (2) give order 1, 2, 0, and B lands at position 1.
    std::vector<int> order(items.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return sortsBefore(items[static_cast<std::size_t>(a)].text, items[static_cast<std::size_t>(b)].text);
    });
    std::vector<Item> sorted;
    int newSelected = -1;
    for (std::size_t k = 0; k < order.size(); ++k) {
      sorted.push_back(items[static_cast<std::size_t>(order[k])]);
      if (order[k] == selected) newSelected = static_cast<int>(k);
    }
    setItems(sorted);
    // When nothing was selected, newSelected stays -1 and the selection is cleared.
    setCurrentItem(newSelected);
  }

  // The selected item: the current one when it is selected, else the first
  // selected, else -1. Qt keeps a current item without a selection; the
  // platform's list box does not.
  int currentItem() const {
    const int current = list_->currentRow();
    if (current >= 0 && list_->item(current)->isSelected()) return current;
    // The selected indexes are scanned for the lowest row: in a multiple-selection list with rows
    // 4 and 2 selected and unselected row 5 current, this gives 2.
    int first = -1;
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
      if (first < 0 || index.row() < first) first = index.row();
    return first;
  }

  // Out of range clears the selection, as -1 does.
  void setCurrentItem(std::int32_t index) {
    const QSignalBlocker quiet(list_);
    // With 3 items, index 3 clears the selection just as -1 does.
    if (index < 0 || index >= count()) {
      list_->clearSelection();
      return;
    }
    // ClearAndSelect leaves this item as the only one selected, even in a multiple-selection list.
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollToItem(list_->item(index));
  }

  void applyExtraHeight() {
    delegate_->extra = static_cast<int>(std::min<std::uint32_t>(data_.extraItemHeight, kMaximumExtraHeight));
    // Rows are laid out again so the new height from the delegate takes effect.
    list_->doItemsLayout();
  }

  // Several columns fill top to bottom and scroll sideways.
  void applyMultiColumn() {
    list_->setFlow(QListView::TopToBottom);
    // With wrapping, a top-to-bottom flow breaks into columns at the bottom edge; without it there
    // is one column.
    list_->setWrapping(data_.multiColumn != 0);
    // Adjust lays the columns out again when the box is resized; a single column needs no
    // re-layout.
    list_->setResizeMode(data_.multiColumn != 0 ? QListView::Adjust : QListView::Fixed);
  }

  void applySelectionMode() {
    // MultiSelection toggles an item on each click, with no modifier keys needed.
    list_->setSelectionMode(data_.multipleSelection != 0 ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
  }

  ListBoxData data_;
  ListWidget* list_ = nullptr;
  ItemHeightDelegate* delegate_ = nullptr;
  PropertyScratch scratch_;
};

// Rows for this kind's own properties, after the common rows 0-7 that propertyTable puts first.
constexpr host::PropertyRow kOwnRows[] = {
    {"边框", "Border", "", kPickKind, nullptr},
    {"排序", "Sorted", "", kLogicalKind, nullptr},
    {"多列", "MultiColumn", "", kLogicalKind, nullptr},
    {"附加行高", "ExtraItemHeight", "", kWordKind, nullptr},
    {"文本颜色", "TextColor", "", kWordKind, nullptr},
    {"背景颜色", "BackColor", "", kWordKind, nullptr},
    {"字体", "Font", "", kFontKind, nullptr},
    {"多选", "MultipleSelection", "", kLogicalKind, nullptr},
    {"当前项", "CurrentItem", "", kWordKind, nullptr},
    {"项目", "Items", "", kItemListKind, nullptr},
    {"项目值", "ItemData", "", kBlobKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnRows);
using Commands = ItemCommands<ListBoxObject>;

}  // namespace

// Each command entry point passes straight through to the shared item commands for this kind.
void listBoxItemCount(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemCount(r, n, a); }
void listBoxInsertItem(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::insertItem(r, n, a); }
void listBoxRemoveAll(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::removeAll(r, n, a); }
void listBoxItemText(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemText(r, n, a); }
void listBoxItemValue(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemValue(r, n, a); }

// Writes no result; when the reference names no list box, nothing happens here.
void listBoxScrollPageDown(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  if (ListBoxObject* box = Commands::target(count, args)) box->scrollPageDown();
}

// Built once on first call, so the host can keep the returned reference.
const host::ComponentType& listBoxType() {
  static const host::ComponentType type = {
      "列表框", "ListBox", "list of text items with item values", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<ListBoxObject>};
  return type;
}

}  // namespace zelvo::components
