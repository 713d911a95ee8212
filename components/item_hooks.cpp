/*
 * Keeps the hooks an application registers for list items and delivers them through an event
 * filter on each watched view. setItemHooks stores or erases an entry in one process-wide map
 * keyed by window and component. ItemHookFilter looks that entry up on every event, so hooks
 * registered after watchItemHooks still take effect. The filter never consumes key presses or
 * double-clicks; it consumes only the tooltip events that the tip hook answers.
 */
#include "components/item_hooks.h"

#include "platform/qtext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <map>
#include <utility>

namespace zelvo::components {
namespace {

std::map<std::pair<host::WindowId, host::ComponentId>, ItemHooks>& registry() {
  static std::map<std::pair<host::WindowId, host::ComponentId>, ItemHooks> hooks;
  return hooks;
}

const ItemHooks* hooksOf(host::WindowId window, host::ComponentId component) {
  const auto it = registry().find({window, component});
  return it == registry().end() ? nullptr : &it->second;
}

bool isActivationKey(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Sits on the item view and its viewport, ahead of the view's own handling:
// the mouse reaches the viewport, the keys the view.
class ItemHookFilter final : public QObject {
 public:
  ItemHookFilter(QAbstractItemView* view, host::WindowId window, host::ComponentId component)
      : QObject(view), view_(view), window_(window), component_(component) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == view_) {
      // While a label is edited the keys go to the editor, not here.
      if (isActivationKey(e)) activated(view_->currentIndex());
      // Returning false leaves Return and Enter to the view's own handling as well.
      return false;
    }
    if (e->type() == QEvent::ToolTip) return showTip(static_cast<QHelpEvent*>(e));
    if (e->type() == QEvent::MouseButtonDblClick) {
      const auto* m = static_cast<QMouseEvent*>(e);
      // Only the left button counts, and only over an item: a double-click on empty space gives an
      // invalid index, and nothing is called.
      if (m->button() == Qt::LeftButton) activated(view_->indexAt(m->position().toPoint()));
    }
    return false;
  }

 private:
  void activated(const QModelIndex& index) {
    const ItemHooks* h = hooksOf(window_, component_);
    // The text sent is that of column 0 in the item's row, whichever column was hit.
    if (index.isValid() && h != nullptr && h->activated)
      h->activated(platform::toGbk(index.siblingAtColumn(0).data(Qt::DisplayRole).toString()));
  }

  // An item's own tip wins; the view shows it as usual.
  bool showTip(QHelpEvent* e) {
    const QModelIndex index = view_->indexAt(e->pos());
    const ItemHooks* h = hooksOf(window_, component_);
    if (!index.isValid() || h == nullptr || !h->tip || !index.data(Qt::ToolTipRole).toString().isEmpty())
      return false;
    const std::string tip = h->tip(platform::toGbk(index.siblingAtColumn(0).data(Qt::DisplayRole).toString()));
    if (tip.empty()) {
      // An empty answer hides any tip already showing and still consumes the event, so the view
      // shows none either.
      QToolTip::hideText();
      return true;
    }
    // The form's font, whatever the desktop gives tips.
    QToolTip::setFont(QApplication::font());
    // Passing the item's rectangle makes the tip go away once the pointer leaves the item.
    QToolTip::showText(e->globalPos(), QString::fromStdString(tip), view_->viewport(), view_->visualRect(index));
    return true;
  }

  QAbstractItemView* view_;
  host::WindowId window_;
  host::ComponentId component_;
};

}  // namespace

void setItemHooks(host::WindowId window, host::ComponentId component, ItemHooks hooks) {
  if (!hooks.tip && !hooks.activated)
    registry().erase({window, component});
  else
    registry()[{window, component}] = std::move(hooks);
}

void watchItemHooks(QAbstractItemView* view, host::WindowId window, host::ComponentId component) {
  // The filter is parented to the view and deleted with it; one filter watches both the view and
  // its viewport.
  auto* filter = new ItemHookFilter(view, window, component);
  view->installEventFilter(filter);
  view->viewport()->installEventFilter(filter);
}

}  // namespace zelvo::components
