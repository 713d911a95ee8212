// The `Button`, `CheckBox` and `RadioBox` kinds: push button, check box and
// radio button, each raising event 0 when the user clicks it.
#include "components/control_support.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "platform/qtext.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace zelvo::components {
namespace {

using namespace controls;

// The push button kind. Every property write goes into data_, and the caption also goes to the
// widget, so save writes data_ without reading the widget back.
class ButtonObject : public KindObject {
 public:
  static ButtonObject* create(const host::CreateParams& p) {
    return createControl<ButtonObject>(p, templates::readButtonData);
  }

  // The caption stays as GBK bytes in the record and is converted only for display.
  ButtonObject(const host::CreateParams& p, templates::ButtonData data) : KindObject(p), data_(std::move(data)) {
    button_ = new QPushButton(p.parent);
    adopt(button_, p);
    applyTabStop(button_, p);
    button_->setText(platform::fromGbk(data_.caption));
    // button_ is the connection's context, so the connection ends with the widget; each click
    // raises kClicked.
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { raise(kClicked); });
  }

  int setProperty(int index, std::uint64_t value) {
    // Property indices count from zero, while the cases use the numbers in kButtonRows' names:
    // index 0 (Data8) becomes 8 and index 2 (Caption) becomes 10. Unknown indices are ignored and
    // still return 0.
    switch (index + 8) {
      case 8: data_.furtherBlob8 = bytesArgument(value); return 0;
      case 9: data_.further9 = host::lowWord(value); return 0;
      case button::kCaption:
        data_.caption = std::string(textArgument(value));
        button_->setText(platform::fromGbk(data_.caption));
        return 0;
      case 11: data_.further11 = host::lowWord(value); return 0;
      case 12: data_.further12 = host::lowWord(value); return 0;
      case 13: data_.furtherBlob13 = bytesArgument(value); return 0;
      default: return 0;
    }
  }

  // Text and byte-set results are produced through scratch_; word properties come straight from
  // data_. An unknown index leaves *value untouched.
  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case 8: *value = scratch_.byteSet(data_.furtherBlob8); return;
      case 9: *value = data_.further9; return;
      case button::kCaption: *value = scratch_.text(data_.caption); return;
      case 11: *value = data_.further11; return;
      case 12: *value = data_.further12; return;
      case 13: *value = scratch_.byteSet(data_.furtherBlob13); return;
      default: return;
    }
  }

  templates::Bytes save() const { return templates::writeButtonData(data_); }

 private:
  templates::ButtonData data_;
  QPushButton* button_ = nullptr;
  PropertyScratch scratch_;
};

// Check boxes and radio boxes share their layout; radio boxes lack the two
// version-2 texts.
struct CheckBoxKind {
  using Data = templates::CheckBoxData;
  using Widget = QCheckBox;
  static auto read(std::span<const std::byte> d) { return templates::readCheckBoxData(d); }
  static templates::Bytes write(const Data& d) { return templates::writeCheckBoxData(d); }
  // Only a check box has texts, at properties 19 and 20; any other number, and every number for
  // RadioBoxKind, yields null so the caller tries the word fields next.
  static std::string* text(Data& d, int property) {
    return property == 19 ? &d.furtherText19 : property == 20 ? &d.furtherText20 : nullptr;
  }
};

struct RadioBoxKind {
  using Data = templates::RadioBoxData;
  using Widget = QRadioButton;
  static auto read(std::span<const std::byte> d) { return templates::readRadioBoxData(d); }
  static templates::Bytes write(const Data& d) { return templates::writeRadioBoxData(d); }
  static std::string* text(Data&, int) { return nullptr; }
};

// One implementation serves both kinds: Kind supplies the record type, the widget class, the
// record reader and writer, and the optional text properties. While the object exists the checked
// state lives in the widget, and save copies it back into data_.
template <class Kind>
class CheckObject : public KindObject {
 public:
  using Data = typename Kind::Data;

  static CheckObject* create(const host::CreateParams& p) {
    return createControl<CheckObject>(p, Kind::read);
  }

  CheckObject(const host::CreateParams& p, Data data) : KindObject(p), data_(std::move(data)) {
    button_ = new typename Kind::Widget(p.parent);
    adopt(button_, p);
    applyTabStop(button_, p);
    button_->setText(platform::fromGbk(data_.caption));
    // At creation every component still sits on the window itself, so radio
    // boxes of different containers are siblings for now: the stored state
    // must not clear another's.
    setCheckedAlone(data_.checked == 1);
    // Connected only after the stored state is set, so creation raises nothing; each click raises
    // kClicked.
    QObject::connect(button_, &QAbstractButton::clicked, button_, [this] { raise(kClicked); });
  }

  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    // The same index + 8 numbering as the button; kCheckRows' order puts Caption at 11 and Checked
    // at 18.
    switch (index + 8) {
      case checkBox::kCaption:
        data_.caption = std::string(textArgument(value));
        button_->setText(platform::fromGbk(data_.caption));
        return 0;
      // Only the widget changes here, and data_.checked catches up in save. A value of 1 checks
      // the box; any other value clears it.
      case checkBox::kChecked: setChecked(word == 1); return 0;
      case 8: data_.furtherBlob8 = bytesArgument(value); return 0;
      case 17: data_.furtherBlob17 = bytesArgument(value); return 0;
      default:
        // Both lookups are tried and never overlap: for a check box 19 and 20 are texts, and 9, 10
        // and 12 to 16 are words. Any other number is ignored.
        if (std::string* text = Kind::text(data_, index + 8)) *text = std::string(textArgument(value));
        if (std::uint32_t* field = wordField(index + 8)) *field = word;
        return 0;
    }
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case checkBox::kCaption: *value = scratch_.text(data_.caption); return;
      // Read from the widget, so a user's click shows here before any save.
      case checkBox::kChecked: *value = button_->isChecked() ? 1 : 0; return;
      case 8: *value = scratch_.byteSet(data_.furtherBlob8); return;
      case 17: *value = scratch_.byteSet(data_.furtherBlob17); return;
      default:
        if (std::string* text = Kind::text(data_, index + 8)) *value = scratch_.text(*text);
        // When neither lookup matches, *value is left untouched.
        if (std::uint32_t* field = wordField(index + 8)) *value = *field;
        return;
    }
  }

  // Not const, because it first copies the widget's checked state into data_.checked.
  templates::Bytes save() {
    data_.checked = button_->isChecked() ? 1 : 0;
    return Kind::write(data_);
  }

 private:
  std::uint32_t* wordField(int property) {
    switch (property) {
      case 9: return &data_.further9;
      case 10: return &data_.further10;
      case 12: return &data_.further12;
      case 13: return &data_.further13;
      case 14: return &data_.further14;
      case 15: return &data_.further15;
      case 16: return &data_.further16;
      default: return nullptr;
    }
  }

  // A written state: selecting a radio box clears the others of its group,
  // as the user's click would; clearing touches only this one (a radio
  // group would otherwise refuse it).
  void setChecked(bool checked) {
    // Blocking keeps toggled from going out for a state that was written rather than clicked.
    const QSignalBlocker quiet(button_);
    if (checked || !button_->autoExclusive())
      button_->setChecked(checked);
    else
      setCheckedAlone(false);
  }

  // Auto-exclusivity is turned off around the change, so siblings are not cleared and Qt does not
  // refuse to uncheck the checked member of an exclusive group; the former setting is then
  // restored.
  void setCheckedAlone(bool checked) {
    const QSignalBlocker quiet(button_);
    const bool exclusive = button_->autoExclusive();
    button_->setAutoExclusive(false);
    button_->setChecked(checked);
    button_->setAutoExclusive(exclusive);
  }

  Data data_;
  QAbstractButton* button_ = nullptr;
  PropertyScratch scratch_;
};

// Row order fixes the property numbers: row k is property k + 8.
constexpr host::PropertyRow kButtonRows[] = {
    {"数据8", "Data8", "", kBlobKind, nullptr},      {"设置9", "Setting9", "", kWordKind, nullptr},
    {"标题", "Caption", "", kTextKind, nullptr},     {"设置11", "Setting11", "", kWordKind, nullptr},
    {"设置12", "Setting12", "", kWordKind, nullptr}, {"数据13", "Data13", "", kBlobKind, nullptr},
};
constexpr auto kButtonProperties = propertyTable(kButtonRows);

constexpr host::PropertyRow kCheckRows[] = {
    {"数据8", "Data8", "", kBlobKind, nullptr},      {"设置9", "Setting9", "", kWordKind, nullptr},
    {"设置10", "Setting10", "", kWordKind, nullptr}, {"标题", "Caption", "", kTextKind, nullptr},
    {"设置12", "Setting12", "", kWordKind, nullptr}, {"设置13", "Setting13", "", kWordKind, nullptr},
    {"设置14", "Setting14", "", kWordKind, nullptr}, {"设置15", "Setting15", "", kWordKind, nullptr},
    {"颜色16", "Colour16", "", kWordKind, nullptr},  {"数据17", "Data17", "", kBlobKind, nullptr},
    {"选中", "Checked", "", kLogicalKind, nullptr},  {"文本19", "Text19", "", kTextKind, nullptr},
    {"文本20", "Text20", "", kTextKind, nullptr},
};
constexpr auto kCheckProperties = propertyTable(kCheckRows);
// A radio box has the check box's rows up to "checked".
constexpr std::uint32_t kRadioPropertyCount = 8 + 11;

}  // namespace

// Built on the first call, and the same object is returned afterwards.
const host::ComponentType& buttonType() {
  static const host::ComponentType type = {
      "按钮", "Button", "push button", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kButtonProperties.size()), kButtonProperties.data(),
      kindOperations<ButtonObject>};
  return type;
}

const host::ComponentType& checkBoxType() {
  static const host::ComponentType type = {
      "选择框", "CheckBox", "check box", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kCheckProperties.size()), kCheckProperties.data(),
      kindOperations<CheckObject<CheckBoxKind>>};
  return type;
}

// Uses the check box's row table with its own row count.
const host::ComponentType& radioBoxType() {
  static const host::ComponentType type = {
      "单选框", "RadioBox", "radio button; those on one container form a group", host::kTypeRaisesEvents,
      kRadioPropertyCount, kCheckProperties.data(), kindOperations<CheckObject<RadioBoxKind>>};
  return type;
}

}  // namespace zelvo::components
