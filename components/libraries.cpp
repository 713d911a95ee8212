#include "components/libraries.h"

#include "components/kind_support.h"
#include "components/standard_kinds.h"

#include <array>

namespace zelvo::components {
namespace {

// A type number this program has no kind for: creating it fails.
host::AnyOperation noOperations(host::InterfaceCode) { return nullptr; }
constexpr host::ComponentType kUnusedType = {"", "", "", 0, 0, nullptr, noOperations};

}  // namespace

const host::SupportLibrary& emptyLibrary() {
  static const host::SupportLibrary library = {0, nullptr, notifyLibrary};
  return library;
}

const host::SupportLibrary& standardLibrary() {
  static const std::array<host::ComponentType, kTabTypeNumber> types = [] {
    std::array<host::ComponentType, kTabTypeNumber> t;
    t.fill(kUnusedType);
    t[kWindowTypeNumber - 1] = windowType();
    t[kEditBoxTypeNumber - 1] = editBoxType();
    t[kLabelTypeNumber - 1] = labelType();
    t[kButtonTypeNumber - 1] = buttonType();
    t[kCheckBoxTypeNumber - 1] = checkBoxType();
    t[kRadioBoxTypeNumber - 1] = radioBoxType();
    t[kComboBoxTypeNumber - 1] = comboBoxType();
    t[kListBoxTypeNumber - 1] = listBoxType();
    t[kTabTypeNumber - 1] = tabType();
    return t;
  }();
  static const host::SupportLibrary library = {static_cast<std::uint32_t>(types.size()), types.data(),
                                               notifyLibrary};
  return library;
}

const host::SupportLibrary* const* programLibraries() {
  static const std::array<const host::SupportLibrary*, kLibraryCount> libraries = {
      &standardLibrary(),      &webLibrary(),   &listViewLibrary(), &lunarDateBoxLibrary(), &emptyLibrary(),
      &pictureButtonLibrary(), &emptyLibrary(), &emptyLibrary(),    &emptyLibrary(),
  };
  return libraries.data();
}

}  // namespace zelvo::components
