#pragma once
// The picture button kind `SuperBtn` (library 6, type 1): an owner-drawn push
// button with up to three pictures (normal, hot or pressed, disabled), an
// optional caption, three colour pairs and a tip. The library's descriptor is
// pictureButtonLibrary() in components/libraries.h.
//
// Pictures are byte sets holding a whole image file, turned into bitmaps by
// the host's picture service. Colours are 0x00BBGGRR; 0xFF000000 in a colour
// is the system's button colour of that slot, in a transparent colour it is
// none. The common tag property is the host's: the button never draws it.
#include "host/component.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <cstdint>

namespace zelvo::components {

using templates::kPictureButtonType;

const host::ComponentType& pictureButtonType();

namespace pictureButton {

// Own property numbers, in the host's numbering (own index + 8).
enum Property : std::int32_t {
  kBtnStyle = 8,             // 0 flat, 1 raised 3D, 2 flat with a rounded hot background; writes clamp to 0-2
  kCheckBox = 9,             // logical: toggle mode
  kChecked = 10,             // logical: toggled state (toggle mode only)
  kAlignStyle = 11,          // picture 0 left of the caption, 1 above it, 2 right of it
  kPressStyle = 12,          // pressed offset 0: (1, 1), otherwise (0, 2)
  kDrawBorder = 13,          // logical: edge when hot (flat styles)
  kDrawFocus = 14,           // logical: focus rectangle (flat styles)
  kPicOut = 15,              // byte set: normal picture
  kTransColorOut = 16,
  kPicIn = 17,               // byte set: hot and pressed picture
  kTransColorIn = 18,
  kPicDisabled = 19,         // byte set: disabled picture
  kTransColorDisabled = 20,
  kFont = 21,
  kCaption = 22,             // text
  kDefaultColor = 23,        // logical: the six colours follow the system's before every paint
  kFgColorOut = 24,          // normal text and background
  kBkColorOut = 25,
  kFgColorIn = 26,           // hot text and background
  kBkColorIn = 27,
  kFgColorFocus = 28,        // focused text and background
  kBkColorFocus = 29,
  kStandardSound = 30,       // logical; kept, never played
  kOverSound = 31,           // byte sets; kept, never played
  kClickSound = 32,
  kToolTip = 33,             // text
  kDefaultStyle = 34,        // logical: default push button
};

enum Event : std::int32_t {
  kClicked = 0,    // released over the button, or activated from the keyboard;
                   // a toggle-mode button has flipped its state before
  kFocusIn = -7,
  kFocusOut = -8,
};

}  // namespace pictureButton

}  // namespace zelvo::components
