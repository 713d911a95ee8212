#pragma once
// The list view component kind (超级列表框, `ListView`): the only type of
// library 3. On Qt its live widget is a frame that draws the kind's border
// around an item view: a QListView for the icon, small-icon and list views, a
// QTreeView for the report view. Items live in a
// QStandardItemModel whose column 0 carries the item's text, its 32-bit data
// word (a user role), image, indent, check state and tip.
#include "host/component.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <cstdint>

class QAbstractItemView;

namespace zelvo::components {

using templates::kListViewType;

const host::ComponentType& listViewType();

// Own properties by host property number (own index + 8): 31 of them.
enum ListViewProperty : std::int32_t {
  kLvBorder = 8,                // pick: 0 none, 1 client edge, 2 modal frame, 3 static edge, 4 1+2, 5 plain
  kLvTextColour = 9,            // word, 0x00BBGGRR
  kLvTextBackgroundColour = 10, // word; 0xFF000000 the button face
  kLvBackgroundColour = 11,     // word; 0xFF000000 the button face
  kLvFont = 12,                 // font (60-byte LOGFONT)
  kLvViewType = 13,             // pick: 0 large icons, 1 small icons, 2 list, 3 report
  kLvAlignLeft = 14,            // logical
  kLvAutoArrange = 15,          // logical
  kLvWrapLabels = 16,           // logical
  kLvColumns = 17,              // byte set: column definition records
  kLvNoColumnHeader = 18,       // logical
  kLvHeaderImages = 19,         // byte set: "MITL" image list
  kLvHeaderButtons = 20,        // logical
  kLvFullRowSelection = 21,     // logical
  kLvGridLines = 22,            // logical
  kLvColumnDragDrop = 23,       // logical
  kLvLargeImages = 24,          // byte set: "MITL" image list
  kLvSmallImages = 25,          // byte set: "MITL" image list
  kLvHotTracking = 26,          // logical
  kLvHandCursor = 27,           // logical
  kLvUnderlineCold = 28,        // logical
  kLvUnderlineHot = 29,         // logical
  kLvEditLabels = 30,           // logical
  kLvSort = 31,                 // pick: 0 none, 1 ascending, 2 descending
  kLvCheckBoxes = 32,           // logical
  kLvFlatScrollBars = 33,       // logical
  kLvSingleSelection = 34,      // logical
  kLvCurrentItem = 35,          // kind 1001: first selected item, -1 when none
  kLvAlwaysShowSelection = 36,  // logical
  kLvItems = 37,                // byte set: item records (initial items; reads the live items)
  kLvEditedText = 38,           // text: the new label while event 7 runs
};
inline constexpr std::uint32_t kListViewPropertyCount = 39;  // 8 common + 31 own

// Events raised through HostService 2008.
enum ListViewEvent : std::int32_t {
  kLvFocusedItemChanged = 0,
  kLvActivated = 1,        // double-click anywhere in the control; Enter over an item
  kLvHeaderClicked = 2,    // (column)
  kLvHotTrack = 3,         // (item)
  kLvLeftClick = 4,
  kLvRightClick = 5,
  kLvBeginLabelEdit = 6,   // (item); has-result 1, result 0 cancels
  kLvEndLabelEdit = 7,     // (item); has-result 1, result 0 rejects the new label
  kLvCheckChanged = 8,     // (item, new check state 0/1)
  kLvGotFocus = -7,
  kLvLostFocus = -8,
};

// The commands this application calls. Argument 0 is the component
// reference; a reference that names no live list view is the run-time error
// "指定窗口或窗口组件不存在或尚未载入". An omitted argument has tag 0.
//   get item text   (item, [column = 0])                      -> text, null when empty
//   get item data   (item)                                    -> integer, 0 for no such item
//   item count      ()                                        -> integer
//   insert item     ([index], [text], [image], [state image], [indent], [item data])
//                                                             -> integer, -1 on failure
//   delete all      ()
//   ensure visible  (item)
void listViewGetItemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void listViewGetItemData(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void listViewItemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void listViewInsertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void listViewDeleteAll(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);
void listViewEnsureVisible(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

// The item view inside a live list view (for tests and tools), or null when
// the object is not a list view. It changes when the view type moves between
// the report view and the others.
QAbstractItemView* listViewItemView(host::ComponentObject* object);

}  // namespace zelvo::components
