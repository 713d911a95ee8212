#pragma once
// The web view kind (library 2, type 1): a browser inside the component's rectangle.
#include "host/runtime_host.h"

namespace zelvo::components {

inline constexpr host::TypeTag kHtmlViewerType = 0x00020001;

// navigate(component, address[, target frame, flags]): loads the address in
// the view itself. Frames and flags are not supported and ignored.
void htmlViewerNavigate(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

// The address the view shows or is loading, as GBK text (for tests and handlers).
void htmlViewerAddress(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

}  // namespace zelvo::components
