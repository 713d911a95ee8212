#pragma once
// Small window templates built in code, shared by the template tests and the
// fuzzer's seed corpus.
#include "templates/template_format.h"

#include <vector>

namespace zelvo::templates::fixtures {

// Two windows. The first holds a tab control whose one page lists two
// members and ends with a single 0 word, an edit box with a pointer and an
// unbound event (HandlerRef -1), a date box with empty kind data, a label
// directly on the window, and a menu item. The second holds one button.
TemplateData twoWindows();

// Every fixture worth seeding a fuzzer with.
std::vector<TemplateData> all();

}  // namespace zelvo::templates::fixtures
