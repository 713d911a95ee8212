// The list view's item views on Qt.
#include "components/list_view_item_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <type_traits>

namespace zelvo::components::listView {

controls::Border listViewBorder(std::uint32_t word) {
  using controls::Border;
  switch (word) {
    case 1: return Border::kSunken;
    case 2: return Border::kModalFrame;
    case 3: return Border::kThinSunken;
    case 4: return Border::kSunkenInModalFrame;
    case 5: return Border::kPlain;
    default: return Border::kNone;
  }
}

ListViewOwner* ownerFor(const ListViewFrame* frame, const QAbstractItemView* view) {
  ListViewOwner* o = frame->owner;
  return o != nullptr && o->view() == view ? o : nullptr;
}

namespace {

// An item view's way back to the object: only the frame's current item view
// reports.
class ViewLink {
 public:
  explicit ViewLink(ListViewFrame* frame) : frame_(frame) {}
  virtual ~ViewLink() = default;

 protected:
  ListViewOwner* events() const { return ownerFor(frame_, dynamic_cast<const QAbstractItemView*>(this)); }

 private:
  ListViewFrame* frame_;
};

// What places the items of a small-icon or list view besides their rows.
// Unchanged over a layout that only added rows at the end, every earlier
// item stays where it was drawn.
struct ListPlacement {
  QSize grid, viewport, icons;
  QFont font;
  QListView::Flow flow = QListView::LeftToRight;
  QListView::ViewMode mode = QListView::ListMode;
  bool wrapping = false, wordWrap = false, uniform = false;
  int spacing = 0, modelColumn = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QPoint scrolled;  // a scroll between two layouts moves what is drawn along
  bool operator==(const ListPlacement&) const = default;
  bool sameLayout(ListPlacement other) const {
    other.scrolled = scrolled;
    return *this == other;
  }
};

// The behaviour the two item views share, over QListView or QTreeView.
template <class Base>
class ItemView final : public Base, public ViewLink {
 public:
  explicit ItemView(ListViewFrame* frame) : Base(frame), ViewLink(frame) {}
  using Base::edit;

  // A layout repaints the whole list. When rows were only appended and
  // nothing that places the items changed, the earlier items are drawn as
  // they are: only the new rows are painted.
  void doItemsLayout() override {
    if constexpr (std::is_same_v<Base, QListView>) {
      const int rows = this->model() != nullptr ? this->model()->rowCount(this->rootIndex()) : 0;
      QWidget* port = this->viewport();
      const ListPlacement now = placement();
      const bool appendedOnly = laidOut_ && !relayoutAll_ && rows > laidOutRows_ &&
                                this->viewMode() == QListView::ListMode && this->gridSize().isValid() &&
                                port->isVisible() && port->updatesEnabled() && now.sameLayout(*laidOut_);
      const int first = laidOutRows_;
      // Only the layout's own repaint is held back (setUpdatesEnabled would
      // repaint everything when turned on again); a scroll it caused shows
      // in the placement and repaints everything below.
      if (appendedOnly) port->setAttribute(Qt::WA_UpdatesDisabled, true);
      Base::doItemsLayout();
      if (appendedOnly) port->setAttribute(Qt::WA_UpdatesDisabled, false);
      const ListPlacement after = placement();
      if (appendedOnly && after == now) {
        for (int r = first; r < rows; ++r) {
          const QRect item = this->visualRect(this->model()->index(r, this->modelColumn(), this->rootIndex()));
          port->update(item.united(QRect(item.topLeft(), this->gridSize())));
        }
      } else if (appendedOnly) {
        port->update();
      }
      laidOut_ = after;
      laidOutRows_ = rows;
      relayoutAll_ = false;
    } else {
      Base::doItemsLayout();
    }
  }

 protected:
  // Anything but rows added at the end may move items or change what an
  // item shows while the layout is pending (the views then leave the
  // repainting to the layout): the next layout repaints everything.
  void rowsInserted(const QModelIndex& parent, int start, int end) override {
    if (parent != this->rootIndex() || this->model()->rowCount(parent) != end + 1) relayoutAll_ = true;
    Base::rowsInserted(parent, start, end);
  }
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override {
    relayoutAll_ = true;
    Base::rowsAboutToBeRemoved(parent, start, end);
  }
  void dataChanged(const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) override {
    relayoutAll_ = true;
    Base::dataChanged(from, to, roles);
  }
  void reset() override {
    relayoutAll_ = true;
    Base::reset();
  }
  void setRootIndex(const QModelIndex& index) override {
    relayoutAll_ = true;
    Base::setRootIndex(index);
  }
  void setModel(QAbstractItemModel* model) override {
    relayoutAll_ = true;
    if (model != nullptr && model != this->model()) {
      const auto all = [this] { relayoutAll_ = true; };
      QObject::connect(model, &QAbstractItemModel::layoutChanged, this, all);
      QObject::connect(model, &QAbstractItemModel::rowsMoved, this, all);
      QObject::connect(model, &QAbstractItemModel::columnsInserted, this, all);
      QObject::connect(model, &QAbstractItemModel::columnsRemoved, this, all);
      QObject::connect(model, &QAbstractItemModel::columnsMoved, this, all);
      QObject::connect(model, &QAbstractItemModel::modelReset, this, all);
    }
    Base::setModel(model);
  }

  void mousePressEvent(QMouseEvent* e) override {
    // Qt hands a double-click on empty space back here as a press: that is
    // still the press of the double-click, no click of its own.
    if (!inDoubleClick_) {
      if (e->button() == Qt::LeftButton) leftDown_ = true;
      if (e->button() == Qt::RightButton) rightDown_ = true;
    }
    Base::mousePressEvent(e);
  }

  // Clicks count on release, as the platform's control reports them.
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool click = (e->button() == Qt::LeftButton && leftDown_) || (e->button() == Qt::RightButton && rightDown_);
    if (e->button() == Qt::LeftButton) leftDown_ = false;
    if (e->button() == Qt::RightButton) rightDown_ = false;
    const QPersistentModelIndex index = this->indexAt(e->position().toPoint());
    QPointer<QWidget> alive(this);
    Base::mouseReleaseEvent(e);
    if (!click || !alive) return;
    if (ListViewOwner* ev = events()) ev->clicked(e->button(), index);
  }

  // The press that brought the double-click is no click of its own.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) leftDown_ = false;
    if (e->button() == Qt::RightButton) rightDown_ = false;
    QPointer<QWidget> alive(this);
    inDoubleClick_ = true;
    Base::mouseDoubleClickEvent(e);
    if (!alive) return;
    inDoubleClick_ = false;
    if (e->button() != Qt::LeftButton) return;
    if (ListViewOwner* ev = events()) ev->doubleClicked();
  }

  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && this->state() != QAbstractItemView::EditingState &&
        events() != nullptr && events()->enterPressed()) {
      e->accept();
      return;
    }
    Base::keyPressEvent(e);
  }

  // The platform's control does not make an item the focused one just
  // because the control gains the focus: skip the item view's own focus-in.
  void focusInEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusInEvent(e);
    this->viewport()->update();
    if (ListViewOwner* ev = events()) ev->focusChanged(true);
  }

  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    this->viewport()->update();
    if (ListViewOwner* ev = events()) ev->focusChanged(false);
  }

  // Event 6 comes when a label editor is about to open (only labels, the
  // items of column 0, are editable, and only with field 19). A
  // selected-click only schedules the edit; the scheduled call comes back
  // here with every trigger. Everything else (a click on a check box, say)
  // goes on to the item view as it is.
  bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override {
    const bool opens = index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
                       this->state() != QAbstractItemView::EditingState &&
                       trigger != QAbstractItemView::SelectedClicked &&
                       (trigger == QAbstractItemView::AllEditTriggers || (this->editTriggers() & trigger));
    if (opens) {
      ListViewOwner* ev = events();
      if (ev == nullptr || index.column() != 0) return false;
      QPointer<QWidget> alive(this);
      const bool allowed = ev->beginLabelEdit(index.row());
      if (!alive || !allowed) return false;
    }
    return Base::edit(index, trigger, event);
  }

 private:
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool inDoubleClick_ = false;
  std::optional<ListPlacement> laidOut_;  // as the last layout left the items
  int laidOutRows_ = 0;
  bool relayoutAll_ = true;

  ListPlacement placement() const {
    ListPlacement p;
    if constexpr (std::is_same_v<Base, QListView>) {
      p = {this->gridSize(), this->viewport()->size(), this->iconSize(), this->font(), this->flow(),
           this->viewMode(), this->isWrapping(), this->wordWrap(), this->uniformItemSizes(), this->spacing(),
           this->modelColumn(), this->layoutDirection(),
           QPoint(this->horizontalScrollBar()->value(), this->verticalScrollBar()->value())};
    }
    return p;
  }
};


}  // namespace

QListView* newIconView(ListViewFrame* frame) { return new ItemView<QListView>(frame); }
QTreeView* newReportView(ListViewFrame* frame) { return new ItemView<QTreeView>(frame); }

}  // namespace zelvo::components::listView
