#include "components/item_hooks.h"

#include "platform/qtext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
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

// Sits on the item view's viewport, ahead of the view's own handling.
class ItemHookFilter final : public QObject {
 public:
  ItemHookFilter(QAbstractItemView* view, host::WindowId window, host::ComponentId component)
      : QObject(view), view_(view), window_(window), component_(component) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ToolTip) return showTip(static_cast<QHelpEvent*>(e));
    if (e->type() == QEvent::MouseButtonDblClick) {
      const auto* m = static_cast<QMouseEvent*>(e);
      const QModelIndex index = view_->indexAt(m->position().toPoint());
      const ItemHooks* h = hooksOf(window_, component_);
      if (m->button() == Qt::LeftButton && index.isValid() && h != nullptr && h->doubleClicked)
        h->doubleClicked(platform::toGbk(index.siblingAtColumn(0).data(Qt::DisplayRole).toString()));
    }
    return false;
  }

 private:
  // An item's own tip wins; the view shows it as usual.
  bool showTip(QHelpEvent* e) {
    const QModelIndex index = view_->indexAt(e->pos());
    const ItemHooks* h = hooksOf(window_, component_);
    if (!index.isValid() || h == nullptr || !h->tip || !index.data(Qt::ToolTipRole).toString().isEmpty())
      return false;
    const std::string tip = h->tip(platform::toGbk(index.siblingAtColumn(0).data(Qt::DisplayRole).toString()));
    if (tip.empty()) {
      QToolTip::hideText();
      return true;
    }
    // The form's font, whatever the desktop gives tips.
    QToolTip::setFont(QApplication::font());
    QToolTip::showText(e->globalPos(), QString::fromStdString(tip), view_->viewport(), view_->visualRect(index));
    return true;
  }

  QAbstractItemView* view_;
  host::WindowId window_;
  host::ComponentId component_;
};

}  // namespace

void setItemHooks(host::WindowId window, host::ComponentId component, ItemHooks hooks) {
  if (!hooks.tip && !hooks.doubleClicked)
    registry().erase({window, component});
  else
    registry()[{window, component}] = std::move(hooks);
}

void watchItemHooks(QAbstractItemView* view, host::WindowId window, host::ComponentId component) {
  view->viewport()->installEventFilter(new ItemHookFilter(view, window, component));
}

}  // namespace zelvo::components
