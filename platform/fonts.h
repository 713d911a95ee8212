#pragma once
class QApplication;

namespace zelvo::platform {

// The designed layout assumes a 12-pixel simplified-Chinese UI font. Naming the
// SC faces explicitly keeps Qt from falling back to Japanese glyph variants.
void applyDefaultFont(QApplication& app);

}  // namespace zelvo::platform
