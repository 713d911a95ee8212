#pragma once
// The standard controls. Each kind file defines its descriptor; the standard
// library (library 1) lists them by type number.
#include "host/component.h"

namespace zelvo::components {

inline constexpr std::uint32_t kWindowTypeNumber = 1;     // 0x00010001
inline constexpr std::uint32_t kEditBoxTypeNumber = 5;    // 0x00010005
inline constexpr std::uint32_t kLabelTypeNumber = 10;     // 0x0001000A
inline constexpr std::uint32_t kButtonTypeNumber = 11;    // 0x0001000B
inline constexpr std::uint32_t kCheckBoxTypeNumber = 12;  // 0x0001000C
inline constexpr std::uint32_t kRadioBoxTypeNumber = 13;  // 0x0001000D
inline constexpr std::uint32_t kComboBoxTypeNumber = 14;  // 0x0001000E
inline constexpr std::uint32_t kListBoxTypeNumber = 15;   // 0x0001000F
inline constexpr std::uint32_t kTabTypeNumber = 21;       // 0x00010015

const host::ComponentType& windowType();
const host::ComponentType& editBoxType();
const host::ComponentType& labelType();
const host::ComponentType& buttonType();
const host::ComponentType& checkBoxType();
const host::ComponentType& radioBoxType();
const host::ComponentType& comboBoxType();
const host::ComponentType& listBoxType();
const host::ComponentType& tabType();

}  // namespace zelvo::components
