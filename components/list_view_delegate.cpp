// The list view's item delegate on Qt.
#include "components/list_view_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace zelvo::components::listView {

// The view is the delegate's Qt parent. The filter lets the delegate see the view's style changes.
ListViewDelegate::ListViewDelegate(ListViewFrame* frame, QAbstractItemView* view)
    : QStyledItemDelegate(view), frame_(frame), view_(view) {
  view->installEventFilter(this);
}

QSize ListViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // An explicit SizeHintRole value wins and is never cached.
  if (const QVariant value = index.data(Qt::SizeHintRole); value.isValid()) return qvariant_cast<QSize>(value);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* w = opt.widget;
  QStyle* style = w != nullptr ? w->style() : QApplication::style();
  // The item's rect bounds only wrapped text.
  const bool wraps = (opt.features & QStyleOptionViewItem::WrapText) != 0;
  // The rect is part of the key only when text wraps, so non-wrapping items with equal content
  // share one entry wherever they sit; for wrapping items an empty size stands in for no rect.
  HintKey key{opt.text, opt.font, opt.icon.cacheKey(), opt.decorationSize, wraps ? opt.rect.size() : QSize(), style, w,
              static_cast<int>(opt.features), static_cast<int>(opt.checkState),
              static_cast<int>(opt.displayAlignment), static_cast<int>(opt.decorationAlignment),
              static_cast<int>(opt.decorationPosition), static_cast<int>(opt.textElideMode),
              static_cast<int>(opt.direction)};
  if (const auto known = hints_.constFind(key); known != hints_.cend()) return known.value();
  const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), w);
  // At 4096 entries the whole cache is cleared, not trimmed, so memory stays bounded.
  if (hints_.size() >= kMaxHints) hints_.clear();
  hints_.insert(std::move(key), size);
  return size;
}

bool ListViewDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_) return QStyledItemDelegate::eventFilter(watched, event);
  if (event->type() == QEvent::StyleChange) hints_.clear();  // a new style may sit where the old one was
  // Returning false lets the view go on handling every event itself.
  return false;
}

void ListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Without an owner the item is painted as plain Qt would paint it.
  const ListViewOwner* o = frame_->owner;
  if (o == nullptr) return QStyledItemDelegate::paint(painter, option, index);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (o->isReport() && index.column() == 0) {
    const int indent = index.data(kIndentRole).toInt();
    // In report column 0, the left edge moves by indent times the image width, at least 16: indent
    // 2 with 12-pixel images moves it 32 pixels.
    if (indent > 0) opt.rect.adjust(indent * std::max(o->imageWidth(), 16), 0, 0, 0);
  }
  // The label's background, under the selection panel.
  const QWidget* w = opt.widget;
  QStyle* style = w != nullptr ? w->style() : QApplication::style();
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
  // The text background is filled before drawControl, so the selection panel is drawn on top of
  // it.
  painter->fillRect(textRect, o->textBackground());
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  // Grid lines use the original, unindented option.rect: the bottom edge and right edge of each
  // cell.
  if (o->isReport() && on(o->settings().gridLines)) {
    painter->save();
    painter->setPen(opt.palette.color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
}

void ListViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  ListViewOwner* o = frame_->owner;
  // Only a line editor in column 0 with an owner goes through the owner; anything else uses Qt's
  // default.
  if (line == nullptr || o == nullptr || index.column() != 0)
    return QStyledItemDelegate::setModelData(editor, model, index);
  // A persistent index follows the row while endLabelEdit runs; if the row is gone it turns
  // invalid and nothing is written. A nullopt answer also leaves the label unchanged.
  const QPersistentModelIndex target(index);
  const std::optional<QString> accepted = o->endLabelEdit(index.row(), line->text());
  if (accepted && target.isValid()) model->setData(target, *accepted, Qt::EditRole);
}

void ListViewDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const ListViewOwner* o = frame_->owner;
  if (o == nullptr) return;
  const templates::ListViewData& s = o->settings();
  if (o->isReport()) {
    option->displayAlignment = o->columnAlignment(index.column()) | Qt::AlignVCenter;
    // Without full-row selection, only column 0 shows an item as selected.
    if (index.column() > 0 && !on(s.fullRowSelection)) option->state &= ~QStyle::State_Selected;
  }
  // Unless the owner keeps the selection visible, it is hidden whenever the view lacks focus.
  if (!o->showsSelectionWithoutFocus() && !view_->hasFocus()) option->state &= ~QStyle::State_Selected;
  if (on(s.hotTracking)) {
    const bool hot = (option->state & QStyle::State_MouseOver) != 0;
    // Hot tracking picks the hot or the cold underline setting, according to whether the mouse is
    // over the item.
    option->font.setUnderline(hot ? on(s.underlineHot) : on(s.underlineCold));
  }
  // Qt's own background is dropped because paint fills the text background itself.
  option->backgroundBrush = Qt::NoBrush;  // the label background is ours
}

}  // namespace zelvo::components::listView
