#pragma once
// The standard controls. Each kind file defines its descriptor; the standard
// library (library 1) lists them by type number.
#include "host/component.h"
#include "host/values.h"
#include "templates/kind_data.h"

namespace zelvo::components {

// Type numbers within the library, from the kinds' type tags.
inline constexpr std::uint32_t kWindowTypeNumber = host::typeNumber(templates::kWindowType);
inline constexpr std::uint32_t kEditBoxTypeNumber = host::typeNumber(templates::kEditBoxType);
inline constexpr std::uint32_t kLabelTypeNumber = host::typeNumber(templates::kLabelType);
inline constexpr std::uint32_t kButtonTypeNumber = host::typeNumber(templates::kButtonType);
inline constexpr std::uint32_t kCheckBoxTypeNumber = host::typeNumber(templates::kCheckBoxType);
inline constexpr std::uint32_t kRadioBoxTypeNumber = host::typeNumber(templates::kRadioBoxType);
inline constexpr std::uint32_t kComboBoxTypeNumber = host::typeNumber(templates::kComboBoxType);
inline constexpr std::uint32_t kListBoxTypeNumber = host::typeNumber(templates::kListBoxType);
inline constexpr std::uint32_t kTabTypeNumber = host::typeNumber(templates::kTabType);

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
