#pragma once
// The default icons (service 1001), loaded on first request and kept.
class QIcon;

namespace zelvo::host {

// Stores the large and the small icon where the pointers are not null.
void defaultIcons(QIcon** large, QIcon** small);

}  // namespace zelvo::host
