// The `ComboBox` kind: a drop-down list (type 2) or a list with an edit
// field (types 0 and 1). Each item carries a 32-bit item value.
#include "components/control_support.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "platform/qtext.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

namespace zelvo::components {
namespace {

using namespace controls;
using templates::ComboBoxData;

// The type with no edit field; applyType tests only for this value, so types 0 and 1 both get one.
constexpr std::uint32_t kDropDownList = 2;
constexpr int kMinimumDroppedHeight = 160;
// Must stay Qt::UserRole: addItem and insertItem store their data argument under that role, which
// is where itemValue reads it.
constexpr int kItemValueRole = Qt::UserRole;

// An item held outside the widget while lists are built, sorted or saved.
struct Item {
  QString text;
  std::uint32_t value = 0;
};

// The opened list is at least 160 pixels high when it has the items, and
// scrolls beyond that, as the platform's does. Worked out as it opens, in the
// font it has then; nothing is measured while the form is made.
class ComboWidget final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    // The font height is at least 1, so the division below never divides by zero.
    const int itemHeight = std::max(1, QFontMetrics(font()).height());
    // Rounded up so the rows cover 160 pixels, with 10 as the floor: a 13-pixel font gives (160 +
    // 12) / 13 = 13 rows, or 169 pixels, while a 20-pixel font gives 8, which is raised to 10.
    setMaxVisibleItems(std::max(10, (kMinimumDroppedHeight + itemHeight - 1) / itemHeight));
    QComboBox::showPopup();
  }
};

// The widget holds the live items, their values, the current item and the edit text; data_ holds
// the rest and is updated from the widget only in save. Signals are blocked around each
// programmatic change, so kSelectionChanged and kEditChanged come only from the user.
class ComboObject : public KindObject {
 public:
  static ComboObject* create(const host::CreateParams& p) {
    return createControl<ComboObject>(p, templates::readComboBoxData);
  }

  // Order matters here: the type is applied before the edit text and selection are set, since
  // those need the line edit that applyType creates.
  ComboObject(const host::CreateParams& p, ComboBoxData data) : KindObject(p), data_(std::move(data)) {
    useDropDownListStyle();
    combo_ = new ComboWidget(p.parent);
    adopt(combo_, p);
    applyTabStop(combo_, p);
    // Set only when stored: a font change makes the box build its drop-down list at once.
    if (data_.font) combo_->setFont(fontFrom(data_.font));
    applyColours();
    applyType();
    std::vector<Item> items;
    for (std::size_t k = 0; k < data_.items.size(); ++k)
      items.push_back({platform::fromGbk(data_.items[k]), k < data_.itemData.size() ? data_.itemData[k] : 0});
    // Sorting comes before the stored current index is applied, so that index picks from the
    // sorted order.
    if (data_.sorted == 1) sortItems(items);
    setItems(items, templates::clampedCurrentItem(data_));
    if (editable()) {
      // An empty stored content leaves the edit showing the current item's text.
      if (!data_.content.empty()) combo_->setEditText(platform::fromGbk(data_.content));
      selectInEdit();
    }
    // Connected last, so building the box raises nothing.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this] { raise(kSelectionChanged); });
  }

  bool editable() const { return combo_->isEditable(); }
  int count() const { return combo_->count(); }
  QString itemText(int index) const { return combo_->itemText(index); }
  std::uint32_t itemValue(int index) const { return combo_->itemData(index, kItemValueRole).toUInt(); }

  // The index of the new item, or -1 when position is past the end. An
  // insert never changes the current item or the edit text.
  int insertItem(int position, const QString& text, std::uint32_t value) {
    // -1 means "where it belongs": its sorted place when Sorted is 1, else the end. With 3 items,
    // position 3 appends and 4 returns -1.
    if (position < -1 || position > count()) return -1;
    if (position == -1) position = data_.sorted == 1 ? sortedPosition(texts(), text) : count();
    const QSignalBlocker quiet(combo_);
    const int current = combo_->currentIndex();
    const QString edit = combo_->currentText();
    combo_->insertItem(position, text, value);
    if (current < 0) {  // an empty box selects its first item on its own
      // Both the automatic selection and this reset rewrite the edit text, so the text captured
      // before the insert is put back.
      combo_->setCurrentIndex(-1);
      if (editable()) combo_->setEditText(edit);
    }
    return position;
  }

  void removeAll() {
    const QSignalBlocker quiet(combo_);
    combo_->clear();
  }

  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    // One blocker covers the whole switch, so no property write raises kSelectionChanged.
    const QSignalBlocker quiet(combo_);
    switch (index + 8) {
      case comboBox::kType: data_.type = word; applyType(); return 0;
      case comboBox::kContent: setContent(platform::fromGbk(textArgument(value))); return 0;
      case comboBox::kMaximumLength:
        data_.maximumLength = word;
        // Only the edit field enforces the limit; a type-2 box just stores it.
        if (editable()) combo_->lineEdit()->setMaxLength(maximumLength());
        return 0;
      case comboBox::kSelectionStart:
      case comboBox::kSelectionLength:
        (index + 8 == comboBox::kSelectionStart ? data_.selectionStart : data_.selectionLength) = word;
        if (editable()) selectInEdit();
        return 0;
      case comboBox::kSelectedText:
        if (editable()) {
          const QSignalBlocker quietEdit(combo_->lineEdit());
          // QLineEdit::insert replaces the current selection, or inserts at the cursor when there
          // is none; the line edit's signals are blocked as well.
          combo_->lineEdit()->insert(platform::fromGbk(textArgument(value)));
        }
        return 0;
      case comboBox::kSorted:
        data_.sorted = word;
        // Writing 0 keeps the present order; only 1 reorders.
        if (word == 1) resort();
        return 0;
      case comboBox::kExtraItemHeight: data_.extraItemHeight = word; return 0;
      case comboBox::kTextColour: data_.textColour = word; applyColours(); return 0;
      case comboBox::kBackgroundColour: data_.backgroundColour = word; applyColours(); return 0;
      case comboBox::kFont:
        if (auto font = fontArgument(value)) {
          data_.font = *font;
          combo_->setFont(fontFrom(data_.font));
        }
        return 0;
      case comboBox::kCurrentItem: setCurrentItem(static_cast<std::int32_t>(word)); return 0;
      case comboBox::kItems: {
        std::vector<Item> items;
        // New items all get value 0 and no current item; they are sorted first when Sorted is 1.
        for (const std::string& text : splitItems(textArgument(value))) items.push_back({platform::fromGbk(text), 0});
        if (data_.sorted == 1) sortItems(items);
        setItems(items, -1);
        return 0;
      }
      case comboBox::kItemData: {
        const std::span<const std::byte> bytes = byteSetArgument(value);
        // Values are assigned by position to the existing items; the item count does not change.
        for (int k = 0; k < count(); ++k) combo_->setItemData(k, wordAt(bytes, static_cast<std::size_t>(k)), kItemValueRole);
        return 0;
      }
      case 22: data_.furtherText22 = std::string(textArgument(value)); return 0;
      case 23: data_.furtherText23 = std::string(textArgument(value)); return 0;
      case 24: data_.further24 = word; return 0;
      default: return 0;
    }
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case comboBox::kType: *value = data_.type; return;
      // Read live; for type 2, currentText is the current item's text.
      case comboBox::kContent: *value = scratch_.text(platform::toGbk(combo_->currentText())); return;
      case comboBox::kMaximumLength: *value = data_.maximumLength; return;
      // Edit types report the live selection, and type 2 the stored numbers.
      case comboBox::kSelectionStart: *value = editable() ? editSelection().first : data_.selectionStart; return;
      case comboBox::kSelectionLength: *value = editable() ? editSelection().second : data_.selectionLength; return;
      case comboBox::kSelectedText:
        *value = scratch_.text(editable() ? platform::toGbk(combo_->lineEdit()->selectedText()) : std::string());
        return;
      case comboBox::kSorted: *value = data_.sorted; return;
      case comboBox::kExtraItemHeight: *value = data_.extraItemHeight; return;
      case comboBox::kTextColour: *value = data_.textColour; return;
      case comboBox::kBackgroundColour: *value = data_.backgroundColour; return;
      case comboBox::kFont: *value = fontResult(scratch_, data_.font); return;
      // With no current item, -1 is cast to 32 bits and reads as 0xFFFFFFFF.
      case comboBox::kCurrentItem: *value = static_cast<std::uint32_t>(combo_->currentIndex()); return;
      case comboBox::kItems: {
        std::vector<std::string> items;
        for (int k = 0; k < count(); ++k) items.push_back(platform::toGbk(itemText(k)));
        *value = scratch_.text(joinItems(items));
        return;
      }
      case comboBox::kItemData: {
        std::vector<std::uint32_t> values;
        for (int k = 0; k < count(); ++k) values.push_back(itemValue(k));
        *value = wordsResult(scratch_, values);
        return;
      }
      case 22: *value = scratch_.text(data_.furtherText22); return;
      case 23: *value = scratch_.text(data_.furtherText23); return;
      case 24: *value = data_.further24; return;
      default: return;
    }
  }

  templates::Bytes save() {
    // The live state is folded in first, so the record written matches what the widget shows.
    syncFromWidget();
    return templates::writeComboBoxData(data_);
  }

 private:
  int maximumLength() const {
    // 0 means no limit, and larger values are clamped to INT_MAX: 0x80000000 gives INT_MAX.
    return data_.maximumLength == 0 ? INT_MAX : static_cast<int>(std::min<std::uint32_t>(data_.maximumLength, INT_MAX));
  }

  // The live state into the record: items, values, the current item and, for
  // the edit types, the edit text and its selection.
  void syncFromWidget() {
    data_.items.clear();
    data_.itemData.clear();
    for (const Item& item : currentItems()) {
      data_.items.push_back(platform::toGbk(item.text));
      data_.itemData.push_back(item.value);
    }
    data_.currentItem = combo_->currentIndex();
    // Type 2 keeps its stored content and selection.
    if (!editable()) return;
    data_.content = platform::toGbk(combo_->lineEdit()->text());
    std::tie(data_.selectionStart, data_.selectionLength) = editSelection();
  }

  // The stored selection in the edit field, clamped to its text.
  void selectInEdit() {
    QLineEdit* edit = combo_->lineEdit();
    const auto size = static_cast<std::uint32_t>(edit->text().size());
    const std::uint32_t start = std::min(data_.selectionStart, size);
    // With the text "hello" (5 units), start 7 and length 2 become start 5 and length 0, while
    // start 2 and length 10 become length 3.
    edit->setSelection(static_cast<int>(start), static_cast<int>(std::min(data_.selectionLength, size - start)));
  }

  // Start and length of the edit field's selection; the cursor when none.
  std::pair<std::uint32_t, std::uint32_t> editSelection() const {
    const QLineEdit* edit = combo_->lineEdit();
    // With no selection, the start reports the cursor position and the length is 0.
    if (!edit->hasSelectedText()) return {static_cast<std::uint32_t>(edit->cursorPosition()), 0};
    return {static_cast<std::uint32_t>(edit->selectionStart()), static_cast<std::uint32_t>(edit->selectionLength())};
  }

  // Sorts the items in place; the current item and the edit text stay.
  void resort() {
    std::vector<Item> items = currentItems();
    const int at = combo_->currentIndex();
    std::vector<int> order(items.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    // An index order is sorted instead of the items, so the current item's new place can be found;
    // the sort is stable, so equal texts keep their order. Items b, a with current 0 give order 1,
    // 0 and newAt 1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return sortsBefore(items[static_cast<std::size_t>(a)].text, items[static_cast<std::size_t>(b)].text);
    });
    std::vector<Item> sorted;
    int newAt = -1;
    for (std::size_t k = 0; k < order.size(); ++k) {
      sorted.push_back(items[static_cast<std::size_t>(order[k])]);
      if (order[k] == at) newAt = static_cast<int>(k);
    }
    // setItems moves the current index, which rewrites the edit text, so the text is saved and
    // restored around it.
    const QString edit = combo_->currentText();
    setItems(sorted, newAt);
    if (editable()) combo_->setEditText(edit);
  }

  std::vector<Item> currentItems() const {
    std::vector<Item> items;
    for (int k = 0; k < count(); ++k) items.push_back({itemText(k), itemValue(k)});
    return items;
  }

  QStringList texts() const {
    QStringList list;
    for (int k = 0; k < count(); ++k) list << itemText(k);
    return list;
  }

  static void sortItems(std::vector<Item>& items) {
    // Stable, so equal texts keep their input order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return sortsBefore(a.text, b.text); });
  }

  void setItems(const std::vector<Item>& items, int current) {
    // Signals are blocked, so a rebuild never raises kSelectionChanged; a current of -1 leaves no
    // item chosen.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const Item& item : items) combo_->addItem(item.text, item.value);
    combo_->setCurrentIndex(current);
  }

  // Out of range clears the selection, as -1 does.
  void setCurrentItem(std::int32_t index) {
    // With 3 items, both 5 and -7 leave nothing selected.
    combo_->setCurrentIndex(index >= 0 && index < count() ? index : -1);
  }

  // Type 2 has no edit field: its content is the current item's text, and
  // writing it chooses the first item with exactly that text, if any.
  void setContent(const QString& text) {
    if (editable()) {
      combo_->setEditText(text);
      return;
    }
    const int found = combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When nothing matches, the current item stays as it was.
    if (found >= 0) combo_->setCurrentIndex(found);
  }

  void applyType() {
    const bool wantEdit = data_.type != kDropDownList;
    if (wantEdit != editable()) combo_->setEditable(wantEdit);
    // setEditable(true) creates a new line edit and setEditable(false) destroys it, which makes
    // connectedEdit_ null. Comparing against it connects each line edit once, so no line edit
    // raises twice.
    if (wantEdit && combo_->lineEdit() != connectedEdit_) {
      connectedEdit_ = combo_->lineEdit();
      combo_->setInsertPolicy(QComboBox::NoInsert);  // Enter does not add items
      // A newly created line edit has no limit yet, so the stored one is applied here.
      connectedEdit_->setMaxLength(maximumLength());
      QObject::connect(connectedEdit_, &QLineEdit::textEdited, combo_, [this] { raise(kEditChanged); });
    }
  }

  void applyColours() {
    applyColour(combo_, QPalette::Text, data_.textColour);
    applyColour(combo_, QPalette::ButtonText, data_.textColour);
    applyColour(combo_, QPalette::Base, data_.backgroundColour);
  }

  ComboBoxData data_;
  QComboBox* combo_ = nullptr;
  QPointer<QLineEdit> connectedEdit_;  // the edit field whose changes we raise
  PropertyScratch scratch_;
};

constexpr host::PropertyRow kOwnRows[] = {
    {"类型", "Type", "", kPickKind, nullptr},
    {"内容", "Content", "", kTextKind, nullptr},
    {"长度上限", "MaxLength", "", kWordKind, nullptr},
    {"选区起点", "SelStart", "", kWordKind, nullptr},
    {"选区长度", "SelLength", "", kWordKind, nullptr},
    {"选中文本", "SelText", "", kTextKind, nullptr},
    {"排序", "Sorted", "", kLogicalKind, nullptr},
    {"附加行高", "ExtraItemHeight", "", kWordKind, nullptr},
    {"文本颜色", "TextColor", "", kWordKind, nullptr},
    {"背景颜色", "BackColor", "", kWordKind, nullptr},
    {"字体", "Font", "", kFontKind, nullptr},
    {"当前项", "CurrentItem", "", kWordKind, nullptr},
    {"项目", "Items", "", kItemListKind, nullptr},
    {"项目值", "ItemData", "", kBlobKind, nullptr},
    {"文本22", "Text22", "", kTextKind, nullptr},
    {"文本23", "Text23", "", kTextKind, nullptr},
    {"设置24", "Setting24", "", kWordKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnRows);
using Commands = ItemCommands<ComboObject>;

}  // namespace

// Host entry points for the item commands; each forwards its result and argument list unchanged to
// ItemCommands<ComboObject>.
void comboBoxItemCount(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemCount(r, n, a); }
void comboBoxInsertItem(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::insertItem(r, n, a); }
void comboBoxRemoveAll(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::removeAll(r, n, a); }
void comboBoxItemText(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemText(r, n, a); }
void comboBoxItemValue(host::CommandResult* r, std::uint32_t n, host::CommandArg* a) { Commands::itemValue(r, n, a); }

// Built on the first call, and the same object is returned afterwards.
const host::ComponentType& comboBoxType() {
  static const host::ComponentType type = {
      "组合框", "ComboBox", "drop-down list, with or without an edit field", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<ComboObject>};
  return type;
}

}  // namespace zelvo::components
