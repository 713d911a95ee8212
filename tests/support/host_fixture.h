#pragma once
// The host started for a test as a compiled program starts it: on a template
// block built in the test, with the libraries and handlers the test names.
#include "host/runtime_host.h"
#include "templates/template_format.h"

#include <span>

namespace zelvo::testing {

// Forgets all host state, then initialises the host (run mode 3) through the
// initialise primitive. The block and the header, which the host keeps
// pointing into, live until the next start; the libraries and the handlers
// are the caller's to keep alive as long.
void startHost(const templates::TemplateData& data, std::span<const host::SupportLibrary* const> libraries,
               std::span<const host::HandlerEntry> handlers = {});

// A library without kinds, quiet to every notification: it fills the library
// numbers below the one a test's kind lives in.
const host::SupportLibrary* noKindsLibrary();

}  // namespace zelvo::testing
