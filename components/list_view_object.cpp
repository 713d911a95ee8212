// The list view's live object on Qt.
//
// Changing the view type swaps the item view in place over the same model,
// so every property change shows without re-creating the component
// (operation 4 never asks for it).
#include "components/list_view_object.h"

#include "components/item_hooks.h"
#include "components/list_view_delegate.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <limits>

namespace zelvo::components::listView {
namespace {

using templates::ListViewData;

// The kDefaultColour word falls back to the application palette's button colour; any other word
// goes through colourFrom.
QColor buttonFaceOr(std::uint32_t colour) {
  return colour == kDefaultColour ? QApplication::palette().color(QPalette::Button) : colourFrom(colour);
}

// GBK for the item records: a text cannot hold a zero byte there.
std::string recordText(const QString& text) {
  std::string gbk = platform::toGbk(text);
  // The text is cut at its first zero byte, so "ab", a zero, then "c" is stored as "ab".
  if (const auto nul = gbk.find('\0'); nul != std::string::npos) gbk.resize(nul);
  return gbk;
}

}  // namespace

// The frame and its owner link come first, because the lambdas of the model and the view and the
// delegate reach this object only through frame->owner. Image lists and columns are read before
// buildView, whose applyImages needs them, and items load last so newItem finds the images and the
// final column count.
ListViewObject::ListViewObject(const host::CreateParams& params, ListViewData data)
    : KindObject(params), data_(std::move(data)) {
  auto* frame = new ListViewFrame(params.parent);
  frame->owner = this;
  frame_ = frame;
  model_ = new QStandardItemModel(0, 1, frame);
  connectModel();
  frame->setBorder(listViewBorder(data_.border));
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
  // Once the owner is cleared, each lambda's owner test and each ownerFor call fails, so a frame
  // that outlives this object reaches nothing.
  if (frame_) frame_->owner = nullptr;
}

// The model's changes reach the object while the frame still has it.
void ListViewObject::connectModel() {
  ListViewFrame* frame = frame_;
  // The frame is the context of each connection, so the connection ends with the frame; the owner
  // test covers an object that goes first.
  QObject::connect(model_, &QStandardItemModel::itemChanged, frame, [this, frame](QStandardItem* item) {
    if (frame->owner == this) checkChanged(item);
  });
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, frame,
                   [this, frame](const QModelIndex&, int first, int last) {
                     if (frame->owner == this) growGrid(first, last);
                   });
  QObject::connect(model_, &QAbstractItemModel::dataChanged, frame,
                   [this, frame](const QModelIndex& from, const QModelIndex& to) {
                     // Only column 0 is measured; the single dataChanged that applyItemFlags emits
                     // over all rows regrows the whole grid this way.
                     if (frame->owner == this && from.column() == 0) growGrid(from.row(), to.row());
                   });
  QObject::connect(model_, &QAbstractItemModel::modelReset, frame, [this, frame] {
    if (frame->owner == this) resetGrid();
  });
}

// The item view for the view type, over the model; the old one goes.
void ListViewObject::buildView() {
  QAbstractItemView* old = view_;
  // These are read before view_ changes, since currentItem reads view_'s selection: current is the
  // focused row, selected the lowest selected row.
  const int current = old != nullptr ? old->currentIndex().row() : -1;
  const int selected = old != nullptr ? currentItem() : -1;
  const bool hadFocus = old != nullptr && old->hasFocus();
  QAbstractItemView* v = nullptr;
  if (viewType() == kReport) {
    QTreeView* tree = newReportView(frame_);
    configureReportView(tree);
    v = tree;
  } else {
    QListView* list = newIconView(frame_);
    configureIconView(list);
    v = list;
  }
  // view_ is set before the delegate and the apply calls, which act on view_ rather than on v.
  view_ = v;
  v->setItemDelegate(new ListViewDelegate(frame_, v));
  v->setFrameShape(QFrame::NoFrame);
  v->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
  v->setSelectionMode(on(data_.singleSelection) ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
  applyEditTriggers();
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
  // Once view_ is v, the old view no longer passes ownerFor, so it reports nothing from here on.
  if (old != nullptr) {
    // It may be the one whose event handler is running: it goes later.
    swapping_ = true;
    frame_->layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
    swapping_ = false;
  }
  // isHidden checks only the frame's own hide, so a frame inside a hidden parent still gets a
  // shown view that appears along with it.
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
  // A hidden header is neither clickable nor movable, whatever the header-button and drag fields
  // say.
  header->setSectionsClickable(!on(data_.noColumnHeader) && on(data_.headerButtons));
  header->setSectionsMovable(!on(data_.noColumnHeader) && on(data_.columnDragDrop));
  header->setHighlightSections(false);
}

// The current item view's signals reach the object while it is the frame's
// current view and the frame still has the object.
void ListViewObject::connectView() {
  // Each lambda repeats the ownerFor test because a replaced view lingers until deleteLater; each
  // connection ends when v is deleted.
  QAbstractItemView* v = view_;
  ListViewFrame* frame = frame_;
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                   [this, frame, v](const QModelIndex& current, const QModelIndex&) {
                     // An invalid current index, as when the model empties, raises nothing.
                     if (ownerFor(frame, v) == this && current.isValid()) raise(kLvFocusedItemChanged);
                   });
  QObject::connect(v, &QAbstractItemView::entered, v, [this, frame, v](const QModelIndex& index) {
    if (ownerFor(frame, v) != this || !on(data_.hotTracking) || !index.isValid()) return;
    v->viewport()->setCursor(Qt::PointingHandCursor);  // with field 16 or not: we have no hand of our own
    // The raise may run a handler that replaces or destroys the view, so v's survival and its
    // place as the current view are checked again before the hot item is selected.
    QPointer<QAbstractItemView> alive(v);
    raise(kLvHotTrack, {static_cast<std::uint32_t>(index.row())});
    // Track selection: the hot item becomes the selected one.
    if (alive && ownerFor(frame, v) != nullptr)
      v->selectionModel()->setCurrentIndex(index.siblingAtColumn(0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
  });
  QObject::connect(v, &QAbstractItemView::viewportEntered, v, [v] { v->viewport()->unsetCursor(); });
  if (auto* tree = qobject_cast<QTreeView*>(v)) {
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, v, [this, frame, v](int column) {
      if (ownerFor(frame, v) == this) raise(kLvHeaderClicked, {static_cast<std::uint32_t>(column)});
    });
  }
}

void ListViewObject::applyColours() {
  QPalette pal = view_->palette();
  const QColor text = colourFrom(data_.textColour);
  const QColor background = buttonFaceOr(data_.backgroundColour);
  // Active and inactive groups get the same colours, so the list looks the same when its window
  // loses focus; the disabled group takes only the background.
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
  // A new font changes every item's size hint, so the grid is measured again.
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
    // An image index of -1, or one out of range, gives a null pixmap, which clears the item's
    // decoration.
    const QPixmap pixmap = images.at(item->data(kImageRole).toInt());
    item->setData(pixmap.isNull() ? QVariant() : QVariant(QIcon(pixmap)), Qt::DecorationRole);
  }
  resetGrid();
}

void ListViewObject::applyEditTriggers() {
  // Labels open on a click on an already selected item or on the edit key; with editLabels off, no
  // trigger opens them.
  view_->setEditTriggers(on(data_.editLabels) ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                              : QAbstractItemView::NoEditTriggers);
}

void ListViewObject::applyHotTracking() {
  const bool hot = on(data_.hotTracking);
  // Tracking on both the view and its viewport makes entered fire without a button held; WA_Hover
  // gives the delegate the hovered state.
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
  // The blocker keeps these writes from reaching checkChanged as itemChanged. kReportedCheckRole
  // is synced to the new state, so a later real change is compared against it.
  QSignalBlocker block(model_);
  for (int r = 0; r < rows; ++r) {
    QStandardItem* item = model_->item(r, 0);
    item->setCheckable(on(data_.checkBoxes));
    // With check boxes off the check state is removed, so the reported state becomes invalid too.
    if (!on(data_.checkBoxes)) item->setData(QVariant(), Qt::CheckStateRole);
    else if (!item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
    item->setData(item->data(Qt::CheckStateRole), kReportedCheckRole);
    item->setEditable(on(data_.editLabels));
  }
  block.unblock();
  // One dataChanged over column 0 makes the views repaint and regrows the grid.
  if (rows > 0) emit model_->dataChanged(model_->index(0, 0), model_->index(rows - 1, 0));
}

// Columns (blob 29): titles, alignment, widths and header images; shown in the report view.
void ListViewObject::applyColumns() {
  // At least one column exists even with no definitions, since column 0 holds the labels.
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
  // Widths apply only while the report view is current; a negative width counts as 0.
  if (auto* tree = qobject_cast<QTreeView*>(view_.data()))
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c)
      tree->header()->resizeSection(c, std::max(0, columns_[static_cast<std::size_t>(c)].width));
}

QColor ListViewObject::textBackground() const { return buttonFaceOr(data_.textBackgroundColour); }

Qt::Alignment ListViewObject::columnAlignment(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return Qt::AlignLeft;
  // Alignment word 1 centres and 2 aligns right; any other value, and a column without a
  // definition, aligns left.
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
    // Only state image 2 checks the box; 1, any other value, and none leave it unchecked.
    item->setCheckState(stateImage == 2 ? Qt::Checked : Qt::Unchecked);
    // The reported state starts at the inserted one, so inserting raises no check change.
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
  // Scanning from the top, the item goes before the first row it sorts ahead of, so equal texts
  // follow those already there: ascending rows a, b, b, c take B at row 3.
  for (int r = 0; r < n; ++r) {
    const int cmp = QString::compare(text, model_->item(r, 0)->text(), Qt::CaseInsensitive);
    if ((data_.sort == kAscending && cmp < 0) || (data_.sort == kDescending && cmp > 0)) return r;
  }
  return n;
}

int ListViewObject::insertItem(std::optional<int> index, const QString& text, int image,
                               std::optional<int> stateImage, int indent, std::uint32_t itemData) {
  const int n = model_->rowCount();
  // A model at the int limit cannot take another row.
  if (n == std::numeric_limits<int>::max()) return -1;
  // A missing or out-of-range index appends: with 3 rows, index 7 becomes 3. A sorted list then
  // ignores the index.
  int row = (!index || *index < 0 || *index > n) ? n : *index;
  if (data_.sort == kAscending || data_.sort == kDescending) row = sortedPosition(text);
  QList<QStandardItem*> cells{newItem(text, image, stateImage, indent, itemData)};
  // The row gets an empty cell in every later column, so each row spans all columns.
  for (int c = 1; c < model_->columnCount(); ++c) cells.append(newSubItem(QString()));
  model_->insertRow(row, cells);
  // The row is reported only if the model holds the new label there; otherwise the result is -1.
  return model_->item(row, 0) == cells.front() ? row : -1;
}

int ListViewObject::itemCount() const { return model_->rowCount(); }

void ListViewObject::deleteAll() {
  // removeRows emits no model reset, so the grid is reset here; otherwise the cell would keep the
  // width of the removed items.
  model_->removeRows(0, model_->rowCount());
  resetGrid();
}

void ListViewObject::ensureVisible(int item) {
  if (item < 0 || item >= itemCount()) return;
  view_->scrollTo(model_->index(item, 0), QAbstractItemView::EnsureVisible);
}

std::optional<QString> ListViewObject::itemText(int item, int column) const {
  const QStandardItem* cell = (item < 0 || column < 0) ? nullptr : model_->item(item, column);
  // An empty text reads as no text, the same as a missing row or column.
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
  // The lowest selected row is returned, not the current index. In the report view a selected row
  // lists one cell per column, which the minimum absorbs; with nothing selected the result is -1.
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
  // Rows go before the blob is parsed, so an unreadable blob leaves the list empty.
  model_->removeRows(0, model_->rowCount());
  const auto records = templates::readListViewItems(blob);
  if (!records) return;
  int row = -1;
  int column = 0;
  for (const templates::ListViewItemRecord& r : records.value()) {
    const QString text = platform::fromGbk(r.text);
    // A record with nextColumn 0 starts an item, and each later one fills the next column of that
    // item: records A, a1, a2, B give row A with a1 and a2 in columns 1 and 2, then row B.
    if (r.nextColumn == 0) {
      row = insertItem(std::nullopt, text, r.image, r.stateImage, std::max(0, r.indent), r.itemData);
      column = 0;
      if (row >= 0 && !r.tip.empty()) model_->item(row, 0)->setToolTip(platform::fromGbk(r.tip));
      continue;
    }
    // Sub-item records before any item, or after an item that failed to insert, are dropped.
    if (row < 0) continue;
    ++column;
    // More sub-items than columns widen the model; rows without those cells hold no item there.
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
    // A checkable item writes its check state, 2 checked or 1 unchecked, in place of the inserted
    // state image.
    if (item->isCheckable()) rec.stateImage = item->checkState() == Qt::Checked ? 2 : 1;
    rec.indent = item->data(kIndentRole).toInt();
    rec.itemData = item->data(kDataRole).toUInt();
    rec.text = recordText(item->text());
    rec.tip = recordText(item->toolTip());
    records.push_back(std::move(rec));
    // Trailing empty columns are left out: texts empty, x, empty in columns 1 to 3 give two
    // sub-records, an empty one for column 1 and x for column 2. A missing cell writes an empty
    // record, which keeps later columns in place for loadItems.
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
  // The cell only grows, to the largest size hint seen, so shrinking it takes resetGrid.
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
    // For example, a 32 x 32 icon with a 16-pixel line spacing and wrapping labels gives 75 x 76:
    // the width is at least 75, and the height is the icon plus two lines plus 12.
    list->setGridSize(QSize(std::max(75, icon.width() + 32), icon.height() + lines * fm.lineSpacing() + 12));
    return;
  }
  const int spacing = 4;
  // The widest item plus 4 pixels sets the column width, so a 120 x 18 cell gives a 124 x 18 grid;
  // an empty cell leaves no grid.
  list->setGridSize(cell_.isEmpty() ? QSize() : QSize(cell_.width() + spacing, cell_.height()));
}

void ListViewObject::checkChanged(QStandardItem* item) {
  if (item == nullptr || item->column() != 0 || !item->isCheckable()) return;
  const QVariant now = item->data(Qt::CheckStateRole);
  // itemChanged fires for any data change, so comparing with the last reported state keeps text
  // edits and repeats from raising the event.
  if (now == item->data(kReportedCheckRole)) return;
  {
    // The blocker keeps this write from firing itemChanged and coming back here.
    QSignalBlocker block(model_);
    item->setData(now, kReportedCheckRole);
  }
  raise(kLvCheckChanged, {static_cast<std::uint32_t>(item->row()), item->checkState() == Qt::Checked ? 1u : 0u});
}

void ListViewObject::clicked(Qt::MouseButton button, const QModelIndex& index) {
  // A right click raises only its own event; buttons other than left and right raise nothing.
  if (button == Qt::RightButton) {
    raise(kLvRightClick);
    return;
  }
  if (button != Qt::LeftButton) return;
  // The left-click handler may destroy the frame or detach this object, so both are checked before
  // the activation.
  QPointer<ListViewFrame> alive(frame_);
  raise(kLvLeftClick);
  // Hot tracking activates an item with one click.
  if (alive && frame_->owner == this && on(data_.hotTracking) && index.isValid()) raise(kLvActivated);
}

bool ListViewObject::enterPressed() {
  // Returning false lets the item view handle Enter itself when no item is current.
  if (!view_ || !view_->currentIndex().isValid()) return false;
  raise(kLvActivated);
  return true;
}

std::optional<QString> ListViewObject::endLabelEdit(int item, const QString& text) {
  // The edited text waits in editedText_ as GBK while the event runs.
  editedText_ = platform::toGbk(text);
  QPointer<ListViewFrame> alive(frame_);
  const EventOutcome outcome = raise(kLvEndLabelEdit, {static_cast<std::uint32_t>(item)});
  if (!alive || frame_->owner != this) return std::nullopt;
  // A handler may have written property 30: that text is the new label.
  const QString label = platform::fromGbk(editedText_);
  editedText_.clear();
  // A refused outcome keeps the old label; otherwise the text, possibly rewritten by a handler,
  // becomes the label.
  if (outcome.refused()) return std::nullopt;
  return label;
}

}  // namespace zelvo::components::listView
