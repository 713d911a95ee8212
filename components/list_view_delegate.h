#pragma once
// The list view's item delegate: paints what the platform's list view paints
// differently from Qt's views (the text background, the selection hidden
// without focus, the selection in column 0 only without full-row selection,
// hot-item underlines, grid lines and indents in the report view), keeps the
// items' measured sizes, and ends a label edit through the owner.
#include "components/list_view_item_view.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

class QStyle;

namespace zelvo::components::listView {

class ListViewDelegate final : public QStyledItemDelegate {
 public:
  ListViewDelegate(ListViewFrame* frame, QAbstractItemView* view);

  // The style measures an item by laying out its text, and a list view asks
  // for the same item's size many times (each paint, scroll and layout).
  // The answer is kept for everything the measuring reads.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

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

}  // namespace zelvo::components::listView
