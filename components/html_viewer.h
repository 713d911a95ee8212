#pragma once
// The web view kind (library 2, type 1): a browser inside the component's rectangle.
#include "host/runtime_host.h"
#include "templates/kind_data.h"

namespace zelvo::components {

using templates::kHtmlViewerType;

// navigate(component, address[, target frame, flags]): loads the address in
// the view itself. Frames and flags are not supported and ignored.
void htmlViewerNavigate(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

// setLocalPage(component, html[, only local = false[, untrusted html]]): a
// page of the program's own (GBK text) that the view shows instead of the
// engine's error page when a remote page cannot load (the untrusted page,
// where given, when the site's certificate was refused); with `only local`,
// instead of every remote page (links on it included), which then never
// loads. While it shows, the address is still the requested one. An empty
// text removes it.
void htmlViewerSetLocalPage(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

// The address the view shows or is loading, as GBK text (for tests and handlers).
void htmlViewerAddress(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

}  // namespace zelvo::components
