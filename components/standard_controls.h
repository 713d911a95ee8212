#pragma once
// The standard controls of library 1 (label, button, check box, radio box,
// combo box, list box, edit box): their own property numbers, the events they
// raise, and the commands of the list box and the combo box.
//
// Texts are GBK at the host boundary. Commands take the component as
// argument 0; a reference to a component of another kind is refused with the
// command's empty result. Indexes count from 0.
#include "host/runtime_host.h"
#include "templates/kind_data.h"

#include <cstdint>

namespace zelvo::components {

// The kinds' type tags, as templates store them.
using templates::kButtonType;
using templates::kCheckBoxType;
using templates::kComboBoxType;
using templates::kEditBoxType;
using templates::kLabelType;
using templates::kListBoxType;
using templates::kRadioBoxType;

// Events. Programmatic changes (property writes, commands) raise none.
enum ControlEvent : std::int32_t {
  kClicked = 0,          // Button, CheckBox, RadioBox: after the state has changed
  kSelectionChanged = 0,  // ComboBox, ListBox: the user chose another item
  kContentChanged = 0,    // EditBox: the user changed the text
  kEditChanged = 1,       // ComboBox types 0 and 1: the user changed the edit text
  kDoubleClicked = 1,     // ListBox: anywhere in the box, on an item or not
};

// Own property numbers. Settings without a meaning of ours are kept and
// saved but change nothing on the screen.
namespace label {
enum : std::int32_t { kCaption = 8, kBorder = 10, kFont = 15, kTextColour = 16 };
}
namespace button {
enum : std::int32_t { kCaption = 10 };
}
namespace checkBox {  // RadioBox too, without 19 and 20
enum : std::int32_t { kCaption = 11, kChecked = 18 };
}
namespace comboBox {
enum : std::int32_t {
  kType = 8,  // 0 simple, 1 drop-down with edit, 2 drop-down list
  kContent = 9,  // the edit text; for type 2 the current item's text
  kMaximumLength = 10, kSelectionStart = 11, kSelectionLength = 12, kSelectedText = 13,
  kSorted = 14, kExtraItemHeight = 15, kTextColour = 16, kBackgroundColour = 17, kFont = 18,
  kCurrentItem = 19,  // -1: none
  kItems = 20,        // items joined by CR LF
  kItemData = 21,     // a byte set of one 32-bit value per item
};
}
namespace listBox {
enum : std::int32_t {
  kBorder = 8, kSorted = 9, kMultiColumn = 10, kExtraItemHeight = 11, kTextColour = 12,
  kBackgroundColour = 13, kFont = 14, kMultipleSelection = 15,
  kCurrentItem = 16,  // the selected item, -1: none
  kItems = 17,        // items joined by CR LF
  kItemData = 18,     // a byte set of one 32-bit value per item
};
}
namespace editBox {
enum : std::int32_t {
  kContent = 8, kBorder = 9, kTextColour = 10, kBackgroundColour = 11, kFont = 12,
  kHideSelection = 13, kMaximumLength = 14, kMultiLine = 15, kScrollBars = 16, kAlignment = 17,
  kInputMode = 18, kPasswordCharacter = 19, kCaseConversion = 20, kSpinButtons = 21,
  kSpinMinimum = 22, kSpinMaximum = 23, kSelectionStart = 24, kSelectionLength = 25,
  kSelectedText = 26,
};
}

// List box commands.
// itemCount(box) -> integer
void listBoxItemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
// insertItem(box, position, text[, item value]) -> the new item's index, or
// -1 when position is beyond the count. Position -1 (or absent) adds at the
// end, or at its sorted place in a sorted box.
void listBoxInsertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
// removeAll(box)
void listBoxRemoveAll(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
// itemText(box, index) -> text; empty (null) for an index out of range
void listBoxItemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
// itemValue(box, index) -> integer; 0 for an index out of range
void listBoxItemValue(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
// scrollPageDown(box): what a click below the scroll bar's thumb does
void listBoxScrollPageDown(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

// Combo box commands, with the list box's arguments and results.
void comboBoxItemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void comboBoxInsertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void comboBoxRemoveAll(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void comboBoxItemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void comboBoxItemValue(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

}  // namespace zelvo::components
