#pragma once
// The list view's widgets below the live object: the frame that draws the
// kind's border, and the item views inside it (a QListView for the icon,
// small-icon and list views, a QTreeView for the report view). They reach the
// object only through ListViewOwner, and only while the frame still has one.
#include "components/control_support.h"
#include "templates/kind_data.h"

#include <QColor>
#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <optional>

class QAbstractItemView;
class QListView;
class QTreeView;

namespace zelvo::components::listView {

inline bool on(std::uint32_t field) { return field != 0; }

// What each item of column 0 carries besides its text.
enum ItemRole : int {
  kDataRole = Qt::UserRole,            // the 32-bit item data word
  kImageRole = Qt::UserRole + 1,       // image index, -1 none
  kStateImageRole = Qt::UserRole + 2,  // state-image index as inserted
  kIndentRole = Qt::UserRole + 3,      // indent in image widths
  kReportedCheckRole = Qt::UserRole + 4,  // the check state event 8 last reported
};

// The live object as the item views and their delegate see it.
class ListViewOwner {
 public:
  virtual ~ListViewOwner() = default;
  // The current item view: a replaced one lingers until deleted later,
  // hidden and silent.
  virtual QAbstractItemView* view() const = 0;

  // What the current item view reports.
  virtual void clicked(Qt::MouseButton button, const QModelIndex& index) = 0;
  virtual void doubleClicked() = 0;
  virtual bool enterPressed() = 0;
  virtual void focusChanged(bool in) = 0;
  virtual bool beginLabelEdit(int item) = 0;  // false: refused

  // What the delegate paints by, and the end of a label edit (nullopt: the
  // label stays).
  virtual bool showsSelectionWithoutFocus() const = 0;
  virtual bool isReport() const = 0;
  virtual Qt::Alignment columnAlignment(int column) const = 0;
  virtual QColor textBackground() const = 0;
  virtual const templates::ListViewData& settings() const = 0;
  virtual int imageWidth() const = 0;
  virtual std::optional<QString> endLabelEdit(int item, const QString& text) = 0;
};

// The list view's border word: 1 client edge, 2 modal frame, 3 static edge,
// 4 client edge and modal frame, 5 plain; anything else none.
controls::Border listViewBorder(std::uint32_t word);

// The component's widget: the border, and the item view inside it.
class ListViewFrame final : public controls::BorderFrame {
 public:
  explicit ListViewFrame(QWidget* parent) : BorderFrame(parent) {}
  ~ListViewFrame() override { owner = nullptr; }
  ListViewFrame(const ListViewFrame&) = delete;
  ListViewFrame& operator=(const ListViewFrame&) = delete;

  // Cleared when either goes first: nothing below calls into a dead object.
  ListViewOwner* owner = nullptr;
};

// The frame's owner, when `view` is its current item view.
ListViewOwner* ownerFor(const ListViewFrame* frame, const QAbstractItemView* view);

// New item views in the frame, reporting to its owner while they are its
// current view.
QListView* newIconView(ListViewFrame* frame);
QTreeView* newReportView(ListViewFrame* frame);

}  // namespace zelvo::components::listView
