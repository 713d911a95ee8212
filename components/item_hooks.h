#pragma once
// What an application may add to the items of the list kinds (the list view
// and the list box) without a template event: a tip for an item that has
// none of its own, and word of the item the user activates. Hooks are
// registered by window and component id, before or after the component
// exists; the kinds ask for them at the moment they need them.
#include "host/values.h"

#include <functional>
#include <string>
#include <string_view>

class QAbstractItemView;

namespace zelvo::components {

struct ItemHooks {
  // Rich text (UTF-8) for the item with this GBK text; empty: no tip.
  std::function<std::string(std::string_view gbkText)> tip;
  // The item with this GBK text was activated (double-clicked, or Return or
  // Enter while it is the current item); called before the kind raises its
  // event, so the handler of that event can use it.
  std::function<void(std::string_view gbkText)> activated;
};

// Empty hooks remove the component's entry.
void setItemHooks(host::WindowId window, host::ComponentId component, ItemHooks hooks);

// For the list kinds: watches `view` for the hooks of (window, component).
void watchItemHooks(QAbstractItemView* view, host::WindowId window, host::ComponentId component);

}  // namespace zelvo::components
