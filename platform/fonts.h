#pragma once
#include <thread>

class QApplication;

namespace zelvo::platform {

// The designed layout assumes a 12-pixel simplified-Chinese UI font. Naming the
// SC faces explicitly keeps Qt from falling back to Japanese glyph variants.
void applyDefaultFont(QApplication& app);

// Filling Qt's font list (fontconfig reads the system's configuration first)
// is the longest step of a start. A thread does it while the first window is
// built; the first text measured waits for it under Qt's own lock. Made once
// QApplication exists and the default font is set.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace zelvo::platform
