// The list view component kind on Qt.
//
// The live widget is a ListViewFrame: it paints the kind's border and holds
// the item view, a QListView for the large-icon, small-icon and list views
// and a QTreeView for the report view. Changing the view type swaps the item
// view in place over the same model, so every property change shows without
// re-creating the component (operation 4 never asks for it).
#include "components/list_view.h"

#include "components/item_hooks.h"
#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/list_view_images.h"
#include "host/host_service.h"
#include "host/runtime_error.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <qdrawutil.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>

namespace zelvo::components {
namespace {

using templates::ListViewData;

// ---------------------------------------------------------------------------
// Settings

enum ViewType : std::uint32_t { kLargeIcons = 0, kSmallIcons = 1, kListMode = 2, kReport = 3 };
enum SortOrder : std::uint32_t { kUnsorted = 0, kAscending = 1, kDescending = 2 };

// What each item of column 0 carries besides its text.
enum ItemRole : int {
  kDataRole = Qt::UserRole,            // the 32-bit item data word
  kImageRole = Qt::UserRole + 1,       // image index, -1 none
  kStateImageRole = Qt::UserRole + 2,  // state-image index as inserted
  kIndentRole = Qt::UserRole + 3,      // indent in image widths
  kReportedCheckRole = Qt::UserRole + 4,  // the check state event 8 last reported
};

// Border widths: 1 client edge, 2 modal frame, 3 static edge, 4 both 1 and 2, 5 plain.
int borderWidth(std::uint32_t border) {
  switch (border) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    case 4: return 5;
    case 5: return 1;
    default: return 0;
  }
}

// Draws the ring of borderWidth(border) pixels inside `r`, as the platform's edges look.
void paintBorder(QPainter& p, QRect r, std::uint32_t border, const QPalette& pal) {
  const auto clientEdge = [&](QRect rect) { qDrawWinPanel(&p, rect, pal, true); };
  const auto modalFrame = [&](QRect rect) {
    qDrawWinPanel(&p, rect, pal, false);
    p.setPen(pal.color(QPalette::Button));
    p.drawRect(rect.adjusted(2, 2, -3, -3));
  };
  switch (border) {
    case 1: clientEdge(r); break;
    case 2: modalFrame(r); break;
    case 3: qDrawShadePanel(&p, r, pal, true, 1); break;
    case 4:
      modalFrame(r);
      clientEdge(r.adjusted(3, 3, -3, -3));
      break;
    case 5: qDrawPlainRect(&p, r, pal.color(QPalette::WindowText), 1); break;
    default: break;
  }
}

QColor buttonFaceOr(std::uint32_t colour) {
  return colour == kDefaultColour ? QApplication::palette().color(QPalette::Button) : colourFrom(colour);
}

// GBK for the item records: a text cannot hold a zero byte there.
std::string recordText(const QString& text) {
  std::string gbk = platform::toGbk(text);
  if (const auto nul = gbk.find('\0'); nul != std::string::npos) gbk.resize(nul);
  return gbk;
}

bool on(std::uint32_t field) { return field != 0; }

class ListViewObject;

// ---------------------------------------------------------------------------
// Widgets

// The component's widget: the border, and the item view inside it.
class ListViewFrame final : public QWidget {
 public:
  explicit ListViewFrame(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  ~ListViewFrame() override { owner = nullptr; }
  ListViewFrame(const ListViewFrame&) = delete;
  ListViewFrame& operator=(const ListViewFrame&) = delete;

  // Cleared when either goes first: nothing below calls into a dead object.
  ListViewObject* owner = nullptr;

  void setBorder(std::uint32_t border) {
    border_ = border;
    const int w = borderWidth(border);
    setContentsMargins(w, w, w, w);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintBorder(p, rect(), border_, palette());
  }

 private:
  std::uint32_t border_ = 0;
};

// What the item views report to the object.
class ViewEvents {
 public:
  virtual ~ViewEvents() = default;
  virtual void clicked(Qt::MouseButton button, const QModelIndex& index) = 0;
  virtual void doubleClicked() = 0;
  virtual bool enterPressed() = 0;
  virtual void focusChanged(bool in) = 0;
  virtual bool beginLabelEdit(int item) = 0;  // false: refused
};

// An item view's way back to the object: only the frame's current item view
// reports (a replaced one lingers until deleted later, hidden and silent).
class ViewLink {
 public:
  explicit ViewLink(ListViewFrame* frame) : frame_(frame) {}
  virtual ~ViewLink() = default;

 protected:
  ViewEvents* events() const;

 private:
  ListViewFrame* frame_;
};

// The behaviour the two item views share, over QListView or QTreeView.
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
    if (ViewEvents* ev = events()) ev->clicked(e->button(), index);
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
    if (ViewEvents* ev = events()) ev->doubleClicked();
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
    if (ViewEvents* ev = events()) ev->focusChanged(true);
  }

  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    this->viewport()->update();
    if (ViewEvents* ev = events()) ev->focusChanged(false);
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
      ViewEvents* ev = events();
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

using IconView = ItemView<QListView>;
using ReportView = ItemView<QTreeView>;

// ---------------------------------------------------------------------------
// The live object

class ListViewObject final : public KindObject, public ViewEvents {
 public:
  // Null when the saved state does not read (a newer format version).
  static host::ComponentObject* create(const host::CreateParams& params);
  ListViewObject(const host::CreateParams& params, ListViewData data);
  ~ListViewObject() override;

  QAbstractItemView* view() const { return view_; }

  // Commands.
  int itemCount() const { return model_->rowCount(); }
  std::optional<QString> itemText(int item, int column) const;
  std::uint32_t itemData(int item) const;
  int insertItem(std::optional<int> index, const QString& text, int image, std::optional<int> stateImage,
                 int indent, std::uint32_t itemData);
  void deleteAll();
  void ensureVisible(int item);

  // Properties by own index, and the saved state.
  int setProperty(int index, std::uint64_t value);
  void getProperty(int index, std::uint64_t* value);
  templates::Bytes save() const;
  int currentItem() const;
  void setCurrentItem(int item);

  // Delegate support.
  bool showsSelectionWithoutFocus() const { return on(data_.alwaysShowSelection); }
  bool isReport() const { return viewType() == kReport; }
  Qt::Alignment columnAlignment(int column) const;
  QColor textBackground() const { return buttonFaceOr(data_.textBackgroundColour); }
  const templates::ListViewData& settings() const { return data_; }
  int imageWidth() const { return smallImages_.imageSize.width(); }
  std::optional<QString> endLabelEdit(int item, const QString& text);

  // ViewEvents.
  void clicked(Qt::MouseButton button, const QModelIndex& index) override;
  void doubleClicked() override { raise(kLvActivated); }
  bool enterPressed() override;
  void focusChanged(bool in) override {
    if (!swapping_) raise(in ? kLvGotFocus : kLvLostFocus);
  }
  bool beginLabelEdit(int item) override { return !raise(kLvBeginLabelEdit, {static_cast<std::uint32_t>(item)}).refused(); }

 private:
  ViewType viewType() const {
    return data_.viewType <= kReport ? static_cast<ViewType>(data_.viewType) : kLargeIcons;
  }
  const ImageList& itemImages() const { return viewType() == kLargeIcons ? largeImages_ : smallImages_; }

  void buildView();
  void configureIconView(QListView* v);
  void configureReportView(QTreeView* v);
  void connectView();
  void applyColours();
  void applyFont();
  void applyColumns();
  void applyImages();
  void applyHotTracking();
  void applyItemFlags();
  void loadItems(std::span<const std::byte> blob);
  std::vector<std::byte> itemsBlob() const;
  void resort();
  int sortedPosition(const QString& text) const;
  void growGrid(int first, int last);
  void resetGrid();
  void applyGrid();
  void checkChanged(QStandardItem* item);
  QStandardItem* newItem(const QString& text, int image, std::optional<int> stateImage, int indent,
                         std::uint32_t itemData) const;

  ListViewData data_;
  QPointer<ListViewFrame> frame_;
  QStandardItemModel* model_ = nullptr;
  QPointer<QAbstractItemView> view_;
  ImageList largeImages_, smallImages_, headerImages_;
  std::vector<templates::ListViewColumn> columns_;
  bool tabStop_ = false;
  bool swapping_ = false;          // the item view is being replaced: no focus events
  QSize cell_;                     // the widest and tallest item so far (small icons, list)
  std::string editedText_;         // own property 30, while event 7 runs
  PropertyScratch scratch_;
};

ViewEvents* ViewLink::events() const {
  ListViewObject* o = frame_->owner;
  return o != nullptr && o->view() == dynamic_cast<const QAbstractItemView*>(this) ? o : nullptr;
}

// The object of a frame, when `v` is its current item view.
ListViewObject* ownerFor(ListViewFrame* frame, const QAbstractItemView* v) {
  ListViewObject* o = frame->owner;
  return o != nullptr && o->view() == v ? o : nullptr;
}

// Paints what the platform's list view paints differently from Qt's views:
// the text background, the selection hidden without focus, the selection in
// column 0 only without full-row selection, hot-item underlines, grid lines
// and indents in the report view.
class ListViewDelegate final : public QStyledItemDelegate {
 public:
  ListViewDelegate(ListViewFrame* frame, QAbstractItemView* view) : QStyledItemDelegate(view), frame_(frame), view_(view) {
    view->installEventFilter(this);
  }

  // The style measures an item by laying out its text, and a list view asks
  // for the same item's size many times (each paint, scroll and layout).
  // The answer is kept for everything the measuring reads.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (const QVariant value = index.data(Qt::SizeHintRole); value.isValid()) return qvariant_cast<QSize>(value);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    // The item's rect bounds only wrapped text.
    const bool wraps = (opt.features & QStyleOptionViewItem::WrapText) != 0;
    HintKey key{opt.text, opt.font, opt.icon.cacheKey(), opt.decorationSize, wraps ? opt.rect.size() : QSize(), style, w,
                static_cast<int>(opt.features), static_cast<int>(opt.checkState),
                static_cast<int>(opt.displayAlignment), static_cast<int>(opt.decorationAlignment),
                static_cast<int>(opt.decorationPosition), static_cast<int>(opt.textElideMode),
                static_cast<int>(opt.direction)};
    if (const auto known = hints_.constFind(key); known != hints_.cend()) return known.value();
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), w);
    if (hints_.size() >= kMaxHints) hints_.clear();
    hints_.insert(std::move(key), size);
    return size;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != view_) return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::StyleChange) hints_.clear();  // a new style may sit where the old one was
    return false;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ListViewObject* o = frame_->owner;
    if (o == nullptr) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (o->isReport() && index.column() == 0) {
      const int indent = index.data(kIndentRole).toInt();
      if (indent > 0) opt.rect.adjust(indent * std::max(o->imageWidth(), 16), 0, 0, 0);
    }
    // The label's background, under the selection panel.
    const QWidget* w = opt.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
    painter->fillRect(textRect, o->textBackground());
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (o->isReport() && on(o->settings().gridLines)) {
      painter->save();
      painter->setPen(opt.palette.color(QPalette::Midlight));
      painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
      painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
      painter->restore();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    ListViewObject* o = frame_->owner;
    if (line == nullptr || o == nullptr || index.column() != 0)
      return QStyledItemDelegate::setModelData(editor, model, index);
    const QPersistentModelIndex target(index);
    const std::optional<QString> accepted = o->endLabelEdit(index.row(), line->text());
    if (accepted && target.isValid()) model->setData(target, *accepted, Qt::EditRole);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const ListViewObject* o = frame_->owner;
    if (o == nullptr) return;
    const ListViewData& s = o->settings();
    if (o->isReport()) {
      option->displayAlignment = o->columnAlignment(index.column()) | Qt::AlignVCenter;
      if (index.column() > 0 && !on(s.fullRowSelection)) option->state &= ~QStyle::State_Selected;
    }
    if (!o->showsSelectionWithoutFocus() && !view_->hasFocus()) option->state &= ~QStyle::State_Selected;
    if (on(s.hotTracking)) {
      const bool hot = (option->state & QStyle::State_MouseOver) != 0;
      option->font.setUnderline(hot ? on(s.underlineHot) : on(s.underlineCold));
    }
    option->backgroundBrush = Qt::NoBrush;  // the label background is ours
  }

 private:
  struct HintKey {
    QString text;
    QFont font;
    qint64 icon;
    QSize decoration, rect;
    const QStyle* style;
    const QWidget* widget;
    int features, check, alignment, decorationAlignment, decorationPosition, elide, direction;
    bool operator==(const HintKey&) const = default;
    friend size_t qHash(const HintKey& k, size_t seed = 0) {
      return qHashMulti(seed, k.text, k.font, k.icon, k.decoration.width(), k.decoration.height(), k.rect.width(),
                        k.rect.height(), k.features, k.check);
    }
  };
  static constexpr qsizetype kMaxHints = 4096;

  ListViewFrame* frame_;
  QAbstractItemView* view_;
  mutable QHash<HintKey, QSize> hints_;
};

// ---------------------------------------------------------------------------

ListViewObject::ListViewObject(const host::CreateParams& params, ListViewData data)
    : KindObject(params), data_(std::move(data)) {
  auto* frame = new ListViewFrame(params.parent);
  frame->owner = this;
  frame_ = frame;
  model_ = new QStandardItemModel(0, 1, frame);
  QObject::connect(model_, &QStandardItemModel::itemChanged, frame,
                   [frame](QStandardItem* item) {
                     if (frame->owner != nullptr) frame->owner->checkChanged(item);
                   });
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, frame, [frame](const QModelIndex&, int first, int last) {
    if (frame->owner != nullptr) frame->owner->growGrid(first, last);
  });
  QObject::connect(model_, &QAbstractItemModel::dataChanged, frame, [frame](const QModelIndex& from, const QModelIndex& to) {
    if (frame->owner != nullptr && from.column() == 0) frame->owner->growGrid(from.row(), to.row());
  });
  QObject::connect(model_, &QAbstractItemModel::modelReset, frame, [frame] {
    if (frame->owner != nullptr) frame->owner->resetGrid();
  });
  frame->setBorder(data_.border);
  tabStop_ = (params.style & host::kStyleTabStop) != 0;
  largeImages_ = readImageList(data_.largeImageList);
  smallImages_ = readImageList(data_.smallImageList);
  headerImages_ = readImageList(data_.headerImageList);
  if (const auto cols = templates::readListViewColumns(data_.columns)) columns_ = cols.value();
  buildView();
  applyColumns();
  loadItems(data_.initialItems);
  // A destroyed widget is reported to the host (service 2000, connected by
  // adopt); the host frees this object with its window.
  adopt(frame, params);
}

ListViewObject::~ListViewObject() {
  if (frame_) frame_->owner = nullptr;
}

// The item view for the view type, over the model; the old one goes.
void ListViewObject::buildView() {
  QAbstractItemView* old = view_;
  const int current = old != nullptr ? old->currentIndex().row() : -1;
  const int selected = old != nullptr ? currentItem() : -1;
  const bool hadFocus = old != nullptr && old->hasFocus();
  QAbstractItemView* v = nullptr;
  if (viewType() == kReport) {
    auto* tree = new ReportView(frame_);
    configureReportView(tree);
    v = tree;
  } else {
    auto* list = new IconView(frame_);
    configureIconView(list);
    v = list;
  }
  view_ = v;
  v->setItemDelegate(new ListViewDelegate(frame_, v));
  v->setFrameShape(QFrame::NoFrame);
  v->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
  v->setSelectionMode(on(data_.singleSelection) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
  v->setEditTriggers(on(data_.editLabels) ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
  frame_->layout()->addWidget(v);
  frame_->setFocusProxy(v);
  markScrollThumbs(v);
  applyColours();
  applyFont();
  applyImages();
  applyHotTracking();
  applyItemFlags();
  // The old view's focused and selected items carry over, before any event is connected.
  if (current >= 0 && current < itemCount())
    v->selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
  if (selected >= 0) setCurrentItem(selected);
  connectView();
  watchItemHooks(v, windowId(), componentId());
  if (old != nullptr) {
    // It may be the one whose event handler is running: it goes later.
    swapping_ = true;
    frame_->layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
    swapping_ = false;
  }
  if (!frame_->isHidden()) v->show();
  if (hadFocus) {
    swapping_ = true;
    v->setFocus();
    swapping_ = false;
  }
}

void ListViewObject::configureIconView(QListView* v) {
  v->setModel(model_);
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setWrapping(true);
  // Auto-arrange lays the items out again whenever the view's size changes.
  // Items are never dragged about: a drag in Qt's views moves model rows.
  v->setResizeMode(on(data_.autoArrange) ? QListView::Adjust : QListView::Fixed);
  v->setMovement(QListView::Static);
  v->setUniformItemSizes(false);
  switch (viewType()) {
    case kLargeIcons:
      // Icons above their labels, in rows (or columns with align-left).
      v->setViewMode(QListView::IconMode);
      v->setMovement(QListView::Static);  // IconMode turns free movement on
      v->setFlow(on(data_.alignLeft) ? QListView::TopToBottom : QListView::LeftToRight);
      v->setWordWrap(on(data_.wrapLabels));
      v->setTextElideMode(Qt::ElideRight);
      break;
    case kSmallIcons:
      // A grid the control arranges: rows left to right, labels on one line.
      v->setViewMode(QListView::ListMode);
      v->setFlow(on(data_.alignLeft) ? QListView::TopToBottom : QListView::LeftToRight);
      v->setWordWrap(false);
      break;
    default:
      // The list view: columns top to bottom, scrolling sideways.
      v->setViewMode(QListView::ListMode);
      v->setFlow(QListView::TopToBottom);
      v->setWordWrap(false);
      break;
  }
}

void ListViewObject::configureReportView(QTreeView* v) {
  v->setModel(model_);
  v->setRootIsDecorated(false);
  v->setItemsExpandable(false);
  v->setUniformRowHeights(true);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setAllColumnsShowFocus(on(data_.fullRowSelection));
  v->setWordWrap(false);
  QHeaderView* header = v->header();
  header->setStretchLastSection(false);
  header->setHidden(on(data_.noColumnHeader));
  header->setSectionsClickable(!on(data_.noColumnHeader) && on(data_.headerButtons));
  header->setSectionsMovable(!on(data_.noColumnHeader) && on(data_.columnDragDrop));
  header->setHighlightSections(false);
}

void ListViewObject::connectView() {
  QAbstractItemView* v = view_;
  ListViewFrame* frame = frame_;
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                   [frame, v](const QModelIndex& current, const QModelIndex&) {
                     if (ListViewObject* o = ownerFor(frame, v); o != nullptr && current.isValid())
                       o->raise(kLvFocusedItemChanged);
                   });
  QObject::connect(v, &QAbstractItemView::entered, v, [frame, v](const QModelIndex& index) {
    ListViewObject* o = ownerFor(frame, v);
    if (o == nullptr || !on(o->settings().hotTracking) || !index.isValid()) return;
    v->viewport()->setCursor(Qt::PointingHandCursor);  // with field 16 or not: we have no hand of our own
    QPointer<QAbstractItemView> alive(v);
    o->raise(kLvHotTrack, {static_cast<std::uint32_t>(index.row())});
    // Track selection: the hot item becomes the selected one.
    if (alive && ownerFor(frame, v) != nullptr)
      v->selectionModel()->setCurrentIndex(index.siblingAtColumn(0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
  });
  QObject::connect(v, &QAbstractItemView::viewportEntered, v, [v] { v->viewport()->unsetCursor(); });
  if (auto* tree = qobject_cast<QTreeView*>(v)) {
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, v, [frame, v](int column) {
      if (ListViewObject* o = ownerFor(frame, v)) o->raise(kLvHeaderClicked, {static_cast<std::uint32_t>(column)});
    });
  }
}

void ListViewObject::applyColours() {
  QPalette pal = view_->palette();
  const QColor text = colourFrom(data_.textColour);
  const QColor background = buttonFaceOr(data_.backgroundColour);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Text, text);
    pal.setColor(group, QPalette::WindowText, text);
    pal.setColor(group, QPalette::Base, background);
  }
  pal.setColor(QPalette::Disabled, QPalette::Base, background);
  view_->setPalette(pal);
  view_->viewport()->update();
}

void ListViewObject::applyFont() {
  view_->setFont(fontFrom(data_.font));
  resetGrid();
}

void ListViewObject::applyImages() {
  const ImageList& images = itemImages();
  if (viewType() == kLargeIcons)
    view_->setIconSize(images.empty() ? QSize(32, 32) : images.imageSize);
  else
    view_->setIconSize(images.empty() ? QSize(0, 0) : images.imageSize);
  for (int r = 0; r < model_->rowCount(); ++r) {
    QStandardItem* item = model_->item(r, 0);
    const QPixmap pixmap = images.at(item->data(kImageRole).toInt());
    item->setData(pixmap.isNull() ? QVariant() : QVariant(QIcon(pixmap)), Qt::DecorationRole);
  }
  resetGrid();
}

void ListViewObject::applyHotTracking() {
  const bool hot = on(data_.hotTracking);
  view_->setMouseTracking(hot);
  view_->viewport()->setMouseTracking(hot);
  view_->viewport()->setAttribute(Qt::WA_Hover, hot);
  if (!hot) view_->viewport()->unsetCursor();
}

// Check boxes on column 0 when field 21 is set; labels editable with field 19.
// No check change is reported for this: the model is quiet meanwhile, and the
// views hear of it afterwards.
void ListViewObject::applyItemFlags() {
  const int rows = model_->rowCount();
  QSignalBlocker block(model_);
  for (int r = 0; r < rows; ++r) {
    QStandardItem* item = model_->item(r, 0);
    item->setCheckable(on(data_.checkBoxes));
    if (!on(data_.checkBoxes)) item->setData(QVariant(), Qt::CheckStateRole);
    else if (!item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
    item->setData(item->data(Qt::CheckStateRole), kReportedCheckRole);
    item->setEditable(on(data_.editLabels));
  }
  block.unblock();
  if (rows > 0) emit model_->dataChanged(model_->index(0, 0), model_->index(rows - 1, 0));
}

// Columns (blob 29): titles, alignment, widths and header images; shown in the report view.
void ListViewObject::applyColumns() {
  const int count = std::max<int>(1, static_cast<int>(columns_.size()));
  model_->setColumnCount(count);
  for (int c = 0; c < count; ++c) {
    const templates::ListViewColumn* def =
        c < static_cast<int>(columns_.size()) ? &columns_[static_cast<std::size_t>(c)] : nullptr;
    auto* header = new QStandardItem(def != nullptr ? platform::fromGbk(def->title) : QString());
    header->setTextAlignment(columnAlignment(c) | Qt::AlignVCenter);
    if (def != nullptr)
      if (const QPixmap image = headerImages_.at(def->image); !image.isNull()) header->setIcon(QIcon(image));
    model_->setHorizontalHeaderItem(c, header);
  }
  if (auto* tree = qobject_cast<QTreeView*>(view_.data()))
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c)
      tree->header()->resizeSection(c, std::max(0, columns_[static_cast<std::size_t>(c)].width));
}

Qt::Alignment ListViewObject::columnAlignment(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return Qt::AlignLeft;
  switch (columns_[static_cast<std::size_t>(column)].alignment) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

QStandardItem* ListViewObject::newItem(const QString& text, int image, std::optional<int> stateImage, int indent,
                                       std::uint32_t itemData) const {
  auto* item = new QStandardItem(text);
  item->setData(itemData, kDataRole);
  item->setData(image, kImageRole);
  item->setData(stateImage.value_or(0), kStateImageRole);
  item->setData(indent, kIndentRole);
  if (const QPixmap pixmap = itemImages().at(image); !pixmap.isNull()) item->setIcon(QIcon(pixmap));
  item->setEditable(on(data_.editLabels));
  if (on(data_.checkBoxes)) {
    // The state image of a checked box is 2 (1 unchecked), as on the platform.
    item->setCheckable(true);
    item->setCheckState(stateImage == 2 ? Qt::Checked : Qt::Unchecked);
    item->setData(item->data(Qt::CheckStateRole), kReportedCheckRole);
  }
  return item;
}

// A later column's text: only labels are edited.
QStandardItem* newSubItem(const QString& text) {
  auto* cell = new QStandardItem(text);
  cell->setEditable(false);
  return cell;
}

int ListViewObject::sortedPosition(const QString& text) const {
  const int n = model_->rowCount();
  for (int r = 0; r < n; ++r) {
    const int cmp = QString::compare(text, model_->item(r, 0)->text(), Qt::CaseInsensitive);
    if ((data_.sort == kAscending && cmp < 0) || (data_.sort == kDescending && cmp > 0)) return r;
  }
  return n;
}

int ListViewObject::insertItem(std::optional<int> index, const QString& text, int image,
                               std::optional<int> stateImage, int indent, std::uint32_t itemData) {
  const int n = model_->rowCount();
  if (n == std::numeric_limits<int>::max()) return -1;
  int row = (!index || *index < 0 || *index > n) ? n : *index;
  if (data_.sort == kAscending || data_.sort == kDescending) row = sortedPosition(text);
  QList<QStandardItem*> cells{newItem(text, image, stateImage, indent, itemData)};
  for (int c = 1; c < model_->columnCount(); ++c) cells.append(newSubItem(QString()));
  model_->insertRow(row, cells);
  return model_->item(row, 0) == cells.front() ? row : -1;
}

void ListViewObject::deleteAll() {
  model_->removeRows(0, model_->rowCount());
  resetGrid();
}

void ListViewObject::ensureVisible(int item) {
  if (item < 0 || item >= itemCount()) return;
  view_->scrollTo(model_->index(item, 0), QAbstractItemView::EnsureVisible);
}

std::optional<QString> ListViewObject::itemText(int item, int column) const {
  const QStandardItem* cell = (item < 0 || column < 0) ? nullptr : model_->item(item, column);
  if (cell == nullptr || cell->text().isEmpty()) return std::nullopt;
  return cell->text();
}

std::uint32_t ListViewObject::itemData(int item) const {
  const QStandardItem* cell = item < 0 ? nullptr : model_->item(item, 0);
  return cell == nullptr ? 0 : cell->data(kDataRole).toUInt();
}

int ListViewObject::currentItem() const {
  if (!view_) return -1;
  int first = -1;
  for (const QModelIndex& i : view_->selectionModel()->selectedIndexes())
    if (first < 0 || i.row() < first) first = i.row();
  return first;
}

void ListViewObject::setCurrentItem(int item) {
  QItemSelectionModel* s = view_->selectionModel();
  if (item < 0 || item >= itemCount()) {
    s->clearSelection();
    return;
  }
  const QModelIndex index = model_->index(item, 0);
  s->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
}

// Initial items (blob 31): all items go, then the records' items come in order.
void ListViewObject::loadItems(std::span<const std::byte> blob) {
  model_->removeRows(0, model_->rowCount());
  const auto records = templates::readListViewItems(blob);
  if (!records) return;
  int row = -1;
  int column = 0;
  for (const templates::ListViewItemRecord& r : records.value()) {
    const QString text = platform::fromGbk(r.text);
    if (r.nextColumn == 0) {
      row = insertItem(std::nullopt, text, r.image, r.stateImage, std::max(0, r.indent), r.itemData);
      column = 0;
      if (row >= 0 && !r.tip.empty()) model_->item(row, 0)->setToolTip(platform::fromGbk(r.tip));
      continue;
    }
    if (row < 0) continue;
    ++column;
    if (column >= model_->columnCount()) model_->setColumnCount(column + 1);
    QStandardItem* cell = newSubItem(text);
    if (!r.tip.empty()) cell->setToolTip(platform::fromGbk(r.tip));
    model_->setItem(row, column, cell);
  }
}

// The live items as item records: column 0, then every later column up to
// the last one with a text.
std::vector<std::byte> ListViewObject::itemsBlob() const {
  std::vector<templates::ListViewItemRecord> records;
  for (int r = 0; r < model_->rowCount(); ++r) {
    const QStandardItem* item = model_->item(r, 0);
    templates::ListViewItemRecord rec;
    rec.image = item->data(kImageRole).toInt();
    rec.stateImage = item->data(kStateImageRole).toInt();
    if (item->isCheckable()) rec.stateImage = item->checkState() == Qt::Checked ? 2 : 1;
    rec.indent = item->data(kIndentRole).toInt();
    rec.itemData = item->data(kDataRole).toUInt();
    rec.text = recordText(item->text());
    rec.tip = recordText(item->toolTip());
    records.push_back(std::move(rec));
    int last = 0;
    for (int c = 1; c < model_->columnCount(); ++c)
      if (const QStandardItem* cell = model_->item(r, c); cell != nullptr && !cell->text().isEmpty()) last = c;
    for (int c = 1; c <= last; ++c) {
      const QStandardItem* cell = model_->item(r, c);
      templates::ListViewItemRecord sub;
      sub.nextColumn = 1;
      if (cell != nullptr) {
        sub.text = recordText(cell->text());
        sub.tip = recordText(cell->toolTip());
      }
      records.push_back(std::move(sub));
    }
  }
  return templates::writeListViewItems(records);
}

void ListViewObject::resort() {
  if (data_.sort != kAscending && data_.sort != kDescending) return;
  std::vector<QList<QStandardItem*>> rows;
  while (model_->rowCount() > 0) rows.push_back(model_->takeRow(0));
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
    const int cmp = QString::compare(a.front()->text(), b.front()->text(), Qt::CaseInsensitive);
    return data_.sort == kAscending ? cmp < 0 : cmp > 0;
  });
  for (auto& row : rows) model_->appendRow(row);
}

// Small-icon and list views: a grid of equal cells as wide as the widest item.
void ListViewObject::growGrid(int first, int last) {
  if (!view_ || viewType() == kReport || viewType() == kLargeIcons) return;
  for (int r = first; r <= last; ++r) cell_ = cell_.expandedTo(view_->sizeHintForIndex(model_->index(r, 0)));
  applyGrid();
}

void ListViewObject::resetGrid() {
  cell_ = QSize();
  if (view_ && model_->rowCount() > 0) return growGrid(0, model_->rowCount() - 1);
  applyGrid();
}

void ListViewObject::applyGrid() {
  auto* list = qobject_cast<QListView*>(view_.data());
  if (list == nullptr) return;
  if (viewType() == kLargeIcons) {
    // Cells of the platform's icon spacing, taller when labels may wrap to two lines.
    const QFontMetrics fm(list->font());
    const int lines = on(data_.wrapLabels) ? 2 : 1;
    const QSize icon = list->iconSize();
    list->setGridSize(QSize(std::max(75, icon.width() + 32), icon.height() + lines * fm.lineSpacing() + 12));
    return;
  }
  const int spacing = 4;
  list->setGridSize(cell_.isEmpty() ? QSize() : QSize(cell_.width() + spacing, cell_.height()));
}

void ListViewObject::checkChanged(QStandardItem* item) {
  if (item == nullptr || item->column() != 0 || !item->isCheckable()) return;
  const QVariant now = item->data(Qt::CheckStateRole);
  if (now == item->data(kReportedCheckRole)) return;
  {
    QSignalBlocker block(model_);
    item->setData(now, kReportedCheckRole);
  }
  raise(kLvCheckChanged, {static_cast<std::uint32_t>(item->row()), item->checkState() == Qt::Checked ? 1u : 0u});
}

void ListViewObject::clicked(Qt::MouseButton button, const QModelIndex& index) {
  if (button == Qt::RightButton) {
    raise(kLvRightClick);
    return;
  }
  if (button != Qt::LeftButton) return;
  QPointer<ListViewFrame> alive(frame_);
  raise(kLvLeftClick);
  // Hot tracking activates an item with one click.
  if (alive && frame_->owner == this && on(data_.hotTracking) && index.isValid()) raise(kLvActivated);
}

bool ListViewObject::enterPressed() {
  if (!view_ || !view_->currentIndex().isValid()) return false;
  raise(kLvActivated);
  return true;
}

std::optional<QString> ListViewObject::endLabelEdit(int item, const QString& text) {
  editedText_ = platform::toGbk(text);
  QPointer<ListViewFrame> alive(frame_);
  const EventOutcome outcome = raise(kLvEndLabelEdit, {static_cast<std::uint32_t>(item)});
  if (!alive || frame_->owner != this) return std::nullopt;
  // A handler may have written property 30: that text is the new label.
  const QString label = platform::fromGbk(editedText_);
  editedText_.clear();
  if (outcome.refused()) return std::nullopt;
  return label;
}

// ---------------------------------------------------------------------------
// Properties: own index = host number - 8.

enum Own : int {
  kOwnBorder, kOwnTextColour, kOwnTextBackground, kOwnBackground, kOwnFont, kOwnViewType, kOwnAlignLeft,
  kOwnAutoArrange, kOwnWrapLabels, kOwnColumns, kOwnNoHeader, kOwnHeaderImages, kOwnHeaderButtons, kOwnFullRow,
  kOwnGridLines, kOwnColumnDrag, kOwnLargeImages, kOwnSmallImages, kOwnHotTracking, kOwnHandCursor,
  kOwnUnderlineCold, kOwnUnderlineHot, kOwnEditLabels, kOwnSort, kOwnCheckBoxes, kOwnFlatScrollBars,
  kOwnSingleSelection, kOwnCurrentItem, kOwnAlwaysShowSelection, kOwnItems, kOwnEditedText, kOwnCount,
};
static_assert(kOwnCount == 31);
static_assert(kLvEditedText - 8 == kOwnEditedText && kLvCurrentItem - 8 == kOwnCurrentItem);

// The word fields by own index: those whose change needs no more than a fresh look.
std::uint32_t* wordField(ListViewData& d, int index) {
  switch (index) {
    case kOwnBorder: return &d.border;
    case kOwnTextColour: return &d.textColour;
    case kOwnTextBackground: return &d.textBackgroundColour;
    case kOwnBackground: return &d.backgroundColour;
    case kOwnViewType: return &d.viewType;
    case kOwnAlignLeft: return &d.alignLeft;
    case kOwnAutoArrange: return &d.autoArrange;
    case kOwnWrapLabels: return &d.wrapLabels;
    case kOwnNoHeader: return &d.noColumnHeader;
    case kOwnHeaderButtons: return &d.headerButtons;
    case kOwnFullRow: return &d.fullRowSelection;
    case kOwnGridLines: return &d.gridLines;
    case kOwnColumnDrag: return &d.columnDragDrop;
    case kOwnHotTracking: return &d.hotTracking;
    case kOwnHandCursor: return &d.handCursor;
    case kOwnUnderlineCold: return &d.underlineCold;
    case kOwnUnderlineHot: return &d.underlineHot;
    case kOwnEditLabels: return &d.editLabels;
    case kOwnSort: return &d.sort;
    case kOwnCheckBoxes: return &d.checkBoxes;
    case kOwnFlatScrollBars: return &d.flatScrollBars;
    case kOwnSingleSelection: return &d.singleSelection;
    case kOwnAlwaysShowSelection: return &d.alwaysShowSelection;
    default: return nullptr;
  }
}

templates::Bytes* blobField(ListViewData& d, int index) {
  switch (index) {
    case kOwnColumns: return &d.columns;
    case kOwnHeaderImages: return &d.headerImageList;
    case kOwnLargeImages: return &d.largeImageList;
    case kOwnSmallImages: return &d.smallImageList;
    default: return nullptr;
  }
}

int ListViewObject::setProperty(int index, std::uint64_t value) {
  if (!view_) return 0;
  const std::uint32_t word = host::lowWord(value);
  if (std::uint32_t* field = wordField(data_, index)) {
    *field = word;
    switch (index) {
      case kOwnBorder: frame_->setBorder(word); break;
      case kOwnTextColour: case kOwnTextBackground: case kOwnBackground: applyColours(); break;
      case kOwnSort: resort(); break;
      case kOwnCheckBoxes: case kOwnEditLabels:
        applyItemFlags();
        view_->setEditTriggers(on(data_.editLabels) ? QAbstractItemView::SelectedClicked |
                                                          QAbstractItemView::EditKeyPressed
                                                    : QAbstractItemView::NoEditTriggers);
        break;
      case kOwnHotTracking: case kOwnUnderlineCold: case kOwnUnderlineHot: case kOwnHandCursor:
        applyHotTracking();
        view_->viewport()->update();
        break;
      case kOwnFlatScrollBars: break;  // no flat scroll bars on Qt: kept for the saved state
      default: buildView(); applyColumns(); break;  // the item view's own settings
    }
    return 0;
  }
  if (templates::Bytes* blob = blobField(data_, index)) {
    const std::span<const std::byte> bytes = byteSetArgument(value);
    blob->assign(bytes.begin(), bytes.end());
    if (index == kOwnColumns) {
      const auto cols = templates::readListViewColumns(data_.columns);
      columns_ = cols ? cols.value() : std::vector<templates::ListViewColumn>{};
    } else if (index == kOwnLargeImages) {
      largeImages_ = readImageList(data_.largeImageList);
    } else if (index == kOwnSmallImages) {
      smallImages_ = readImageList(data_.smallImageList);
    } else {
      headerImages_ = readImageList(data_.headerImageList);
    }
    applyImages();
    applyColumns();
    return 0;
  }
  switch (index) {
    case kOwnFont: {
      const auto font = templates::readLogFont(byteSetArgument(value));
      data_.font = font ? templates::Font(font.value()) : std::nullopt;
      applyFont();
      return 0;
    }
    case kOwnCurrentItem: setCurrentItem(static_cast<std::int32_t>(word)); return 0;
    case kOwnItems: {
      const std::span<const std::byte> bytes = byteSetArgument(value);
      data_.initialItems.assign(bytes.begin(), bytes.end());
      loadItems(bytes);
      return 0;
    }
    case kOwnEditedText: editedText_ = std::string(textArgument(value)); return 0;
    default: return 0;
  }
}

void ListViewObject::getProperty(int index, std::uint64_t* value) {
  *value = 0;
  if (const std::uint32_t* field = wordField(data_, index)) {
    *value = *field;
    return;
  }
  if (const templates::Bytes* blob = blobField(data_, index)) {
    *value = scratch_.byteSet(*blob);
    return;
  }
  switch (index) {
    case kOwnFont:
      if (data_.font) *value = scratch_.byteSet(templates::writeLogFont(*data_.font));
      return;
    case kOwnCurrentItem: *value = static_cast<std::uint32_t>(currentItem()); return;
    case kOwnItems: *value = scratch_.byteSet(itemsBlob()); return;
    case kOwnEditedText: *value = scratch_.text(editedText_); return;
    default: return;
  }
}

// The saved state for re-creation: the settings as they are, and the live
// items as the initial items.
templates::Bytes ListViewObject::save() const {
  ListViewData d = data_;
  d.version = ListViewData::kHighestVersion;
  d.initialItems = itemsBlob();
  return templates::writeListViewData(d);
}

// ---------------------------------------------------------------------------
// ComponentInterface

ListViewObject* asListView(host::ComponentObject* object) { return dynamic_cast<ListViewObject*>(object); }

host::ComponentObject* ListViewObject::create(const host::CreateParams& params) {
  auto data = templates::readListViewData(params.data);
  if (!data) return nullptr;  // a newer format version, or a block cut short
  return new ListViewObject(params, std::move(data).value());
}

constexpr std::uint32_t kPick = host::kPickKind;
constexpr std::uint32_t kBool = host::kLogicalKind;
constexpr std::uint32_t kWord = host::kWordKind;
constexpr std::uint32_t kBlob = host::kBlobKind;
constexpr std::uint32_t kImages = host::kBlobKind2;

constexpr host::PropertyRow kOwnProperties[] = {
    {"边框", "Border", "", kPick, nullptr},
    {"文本颜色", "TextColor", "", kWord, nullptr},
    {"文本背景颜色", "TextBkColor", "", kWord, nullptr},
    {"背景颜色", "BkColor", "", kWord, nullptr},
    {"字体", "Font", "", host::kFontKind, nullptr},
    {"类型", "Type", "0 large icons, 1 small icons, 2 list, 3 report", kPick, nullptr},
    {"左对齐", "AlignLeft", "", kBool, nullptr},
    {"自动排列", "AutoArrange", "", kBool, nullptr},
    {"标签换行", "WrapLabels", "", kBool, nullptr},
    {"列定义", "Columns", "report view", kBlob, nullptr},
    {"无列表头", "NoColumnHeader", "report view", kBool, nullptr},
    {"表头图片组", "HeaderImages", "report view", kImages, nullptr},
    {"表头按钮", "HeaderButtons", "report view", kBool, nullptr},
    {"整行选择", "FullRowSelect", "report view", kBool, nullptr},
    {"显示表格线", "GridLines", "report view", kBool, nullptr},
    {"允许拖动表头", "ColumnDragDrop", "report view", kBool, nullptr},
    {"图片组", "LargeImages", "", kImages, nullptr},
    {"小图片组", "SmallImages", "", kImages, nullptr},
    {"热点跟踪", "HotTracking", "", kBool, nullptr},
    {"手形光标", "HandCursor", "", kBool, nullptr},
    {"冷点下划线", "UnderlineCold", "", kBool, nullptr},
    {"热点下划线", "UnderlineHot", "", kBool, nullptr},
    {"编辑标签", "EditLabels", "", kBool, nullptr},
    {"排序方式", "Sort", "0 none, 1 ascending, 2 descending", kPick, nullptr},
    {"检查框", "CheckBoxes", "", kBool, nullptr},
    {"平面滚动条", "FlatScrollBars", "", kBool, nullptr},
    {"单一选择", "SingleSelection", "", kBool, nullptr},
    {"现行选中项", "CurrentItem", "-1: none", host::kWordKind2, nullptr},
    {"始终显示选择项", "AlwaysShowSelection", "", kBool, nullptr},
    {"表项", "Items", "", kBlob, nullptr},
    {"编辑文本", "EditedText", "the new label while event 7 runs", host::kTextKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);
static_assert(kProperties.size() == kListViewPropertyCount);

// A type number this program has no kind for: creating it fails.
host::AnyOperation noOperations(host::InterfaceCode) { return nullptr; }
constexpr host::ComponentType kUnusedType = {"", "", "", 0, 0, nullptr, noOperations};

// ---------------------------------------------------------------------------
// Commands

// The list view a command's argument 0 names; anything else is the run-time error.
ListViewObject* target(std::uint32_t count, host::CommandArg* args) {
  const std::span<const host::CommandArg> a(args, count);
  if (ListViewObject* o = asListView(commandTarget(a)); o != nullptr && o->view() != nullptr) return o;
  const std::string message = host::gbk(host::msg::kNoSuchWindowOrComponent);
  callHost(host::kServiceRuntimeError, reinterpret_cast<std::uintptr_t>(message.c_str()));
  std::abort();  // the service does not return
}

// An argument that was passed: within the count and with a tag.
std::optional<std::int32_t> given(std::uint32_t count, host::CommandArg* args, std::uint32_t i) {
  if (i >= count || args[i].tag == host::tag::kNone) return std::nullopt;
  return host::argInt(std::span<const host::CommandArg>(args, count), i);
}

void intResult(host::CommandResult* result, std::int32_t value) {
  result->value = static_cast<std::uint32_t>(value);
  result->tag = host::tag::kInt;
}

}  // namespace

const host::ComponentType& listViewType() {
  static const host::ComponentType type = {
      "超级列表框", "ListView", "A list of items in icon, small-icon, list or report view",
      host::kTypeRaisesEvents, kListViewPropertyCount, kProperties.data(), kindOperations<ListViewObject>};
  return type;
}

const host::SupportLibrary& listViewLibrary() {
  static const std::array<host::ComponentType, kListViewTypeNumber> types = [] {
    std::array<host::ComponentType, kListViewTypeNumber> t;
    t.fill(kUnusedType);
    t[kListViewTypeNumber - 1] = listViewType();
    return t;
  }();
  static const host::SupportLibrary library = {static_cast<std::uint32_t>(types.size()), types.data(),
                                               notifyLibrary};
  return library;
}

QAbstractItemView* listViewItemView(host::ComponentObject* object) {
  ListViewObject* o = asListView(object);
  return o == nullptr ? nullptr : o->view();
}

void listViewGetItemText(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  ListViewObject* o = target(count, args);
  const std::optional<QString> text = o->itemText(given(count, args, 1).value_or(-1), given(count, args, 2).value_or(0));
  result->value = host::fromPointer(text ? newHostText(platform::toGbk(*text)) : nullptr);
  result->tag = host::tag::kText;
}

void listViewGetItemData(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  ListViewObject* o = target(count, args);
  intResult(result, static_cast<std::int32_t>(o->itemData(given(count, args, 1).value_or(-1))));
}

void listViewItemCount(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  intResult(result, target(count, args)->itemCount());
}

void listViewInsertItem(host::CommandResult* result, std::uint32_t count, host::CommandArg* args) {
  ListViewObject* o = target(count, args);
  const std::span<const host::CommandArg> a(args, count);
  const std::optional<std::int32_t> index = given(count, args, 1);
  const QString text = count > 2 && args[2].tag != host::tag::kNone ? platform::fromGbk(host::argText(a, 2)) : QString();
  const std::int32_t image = std::max(given(count, args, 3).value_or(-1), -1);
  const std::optional<std::int32_t> stateImage = given(count, args, 4);
  const std::int32_t indent = std::max(given(count, args, 5).value_or(0), 0);
  const auto itemData = static_cast<std::uint32_t>(given(count, args, 6).value_or(0));
  intResult(result, o->insertItem(index, text, image, stateImage, indent, itemData));
}

void listViewDeleteAll(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  target(count, args)->deleteAll();
}

void listViewEnsureVisible(host::CommandResult*, std::uint32_t count, host::CommandArg* args) {
  ListViewObject* o = target(count, args);
  o->ensureVisible(given(count, args, 1).value_or(-1));
}

}  // namespace zelvo::components
