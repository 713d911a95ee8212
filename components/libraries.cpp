/*
 * Builds the program's table of support library descriptors: the standard library from its nine
 * control kinds, and a library with no kinds for the slots that have none. Each descriptor is a
 * function-local static made on first call, so the pointers handed out stay valid for the
 * program's life.
 */
#include "components/libraries.h"

#include "components/kind_support.h"
#include "components/standard_kinds.h"
#include "templates/kind_data.h"

#include <array>

namespace zelvo::components {

const host::SupportLibrary& emptyLibrary() {
  static const host::SupportLibrary library = {0, nullptr, notifyLibrary};
  return library;
}

const host::SupportLibrary& standardLibrary() {
  using namespace templates;
  static const KindLibrary library({
      {kWindowType, windowType()},     {kEditBoxType, editBoxType()},   {kLabelType, labelType()},
      {kButtonType, buttonType()},     {kCheckBoxType, checkBoxType()}, {kRadioBoxType, radioBoxType()},
      {kComboBoxType, comboBoxType()}, {kListBoxType, listBoxType()},   {kTabType, tabType()},
  });
  return library.descriptor();
}

const host::SupportLibrary* const* programLibraries() {
  // The slot for library n is n minus one; emptyLibrary fills slots 5, 7, 8 and 9.
  static const std::array<const host::SupportLibrary*, kLibraryCount> libraries = {
      &standardLibrary(),      &webLibrary(),   &listViewLibrary(), &lunarDateBoxLibrary(), &emptyLibrary(),
      &pictureButtonLibrary(), &emptyLibrary(), &emptyLibrary(),    &emptyLibrary(),
  };
  return libraries.data();
}

}  // namespace zelvo::components
