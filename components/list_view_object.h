#pragma once
// The list view's live object: the frame with its item view over one model of
// items, the settings they follow, and the events they raise. The kind's
// property access and commands (list_view.cpp) work through it.
#include "components/kind_support.h"
#include "components/list_view.h"
#include "components/list_view_images.h"
#include "components/list_view_item_view.h"
#include "templates/kind_data.h"

#include <QPointer>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QListView;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace zelvo::components::listView {

enum ViewType : std::uint32_t { kLargeIcons = 0, kSmallIcons = 1, kListMode = 2, kReport = 3 };
enum SortOrder : std::uint32_t { kUnsorted = 0, kAscending = 1, kDescending = 2 };

class ListViewObject final : public KindObject, public ListViewOwner {
 public:
  // Null when the saved state does not read (a newer format version).
  static host::ComponentObject* create(const host::CreateParams& params);
  ListViewObject(const host::CreateParams& params, templates::ListViewData data);
  ~ListViewObject() override;

  QAbstractItemView* view() const override { return view_; }
  // Commands name no list view whose item view is gone.
  bool live() const { return view_ != nullptr; }

  // Commands.
  int itemCount() const;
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

  // What the delegate paints by.
  bool showsSelectionWithoutFocus() const override { return on(data_.alwaysShowSelection); }
  bool isReport() const override { return viewType() == kReport; }
  Qt::Alignment columnAlignment(int column) const override;
  QColor textBackground() const override;
  const templates::ListViewData& settings() const override { return data_; }
  int imageWidth() const override { return smallImages_.imageSize.width(); }
  std::optional<QString> endLabelEdit(int item, const QString& text) override;

  // What the item view reports.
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

  void connectModel();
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
  void applyEditTriggers();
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

  templates::ListViewData data_;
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

}  // namespace zelvo::components::listView
