#pragma once
// Kind data with every field away from its default, one record per kind in
// Kind order; shared by the kind data tests and the fuzzer's seed corpus.
#include "templates/kind_data.h"

#include <vector>

namespace zelvo::templates::samples {

std::vector<AnyKindData> everyKind();

// A font like the name list's: 宋体, height -16, GB2312.
LogFont songTi16();

}  // namespace zelvo::templates::samples
