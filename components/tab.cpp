// The `Tab` kind: a tab control whose pages hold other components, or, in its
// header-less mode, a plain container that shows one page's members at a time.
#include "components/control_support.h"
#include "components/kind_support.h"
#include "components/standard_kinds.h"
#include "host/host_service.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zelvo::components {
namespace {

using templates::TabData;

// Own property numbers in the host's numbering: setProperty and getProperty switch on index + 8,
// so own index 0 is kTabPosition and own index 7 is kColour.
enum TabProperty : int {
  kTabPosition = 8, kMultiLine = 9, kFont = 10, kPageTitles = 11, kCurrentPage = 12,
  kContainerMode = 13, kOpaque = 14, kColour = 15,
};

// The header-less container: pages are full-size children, one shown.
class PlainContainer : public QWidget {
 public:
  explicit PlainContainer(QWidget* parent) : QWidget(parent) {}
  // The pages that resizeEvent stretches. TabObject's constructor fills this list and hides each
  // page.
  std::vector<QWidget*> pages;

 protected:
  // Every resize gives every page, hidden or not, the container's full rectangle, so whichever
  // page is shown covers the control.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    for (QWidget* page : pages) page->setGeometry(rect());
  }
};

// Stored positions 1, 2 and 3 give south, west and east. 0 and any other value give north. Both
// callers clamp the stored value first.
QTabWidget::TabPosition qtPosition(std::uint32_t position) {
  switch (position) {
    case 1: return QTabWidget::South;
    case 2: return QTabWidget::West;
    case 3: return QTabWidget::East;
    default: return QTabWidget::North;
  }
}

class TabObject : public KindObject {
 public:
  static host::ComponentObject* create(const host::CreateParams& p) {
    return createFrom<TabObject>(p, templates::readTabData);
  }

  TabObject(const host::CreateParams& p, TabData data) : KindObject(p), data_(std::move(data)) {
    // There is always at least one page: with no titles, count is 1. This keeps pages_ non-empty,
    // so the clamp range in setCurrentPage, 0 to size - 1, is never inverted.
    const int count = std::max<int>(1, static_cast<int>(data_.pageTitles.size()));
    // Container mode 1 builds the header-less container. Any other value builds a tab widget.
    if (data_.containerMode == 1) {
      auto* container = new PlainContainer(p.parent);
      for (int k = 0; k < count; ++k) {
        auto* page = new QWidget(container);
        page->hide();
        container->pages.push_back(page);
      }
      // pages_ and the container's list hold the same page widgets, which are Qt children of the
      // container.
      pages_ = container->pages;
      adopt(container, p);
    } else {
      tabs_ = new QTabWidget(p.parent);
      tabs_->setTabPosition(qtPosition(templates::clampedTabPosition(data_)));
      // Scroll buttons are used only while multiLine is 0.
      tabs_->setUsesScrollButtons(data_.multiLine == 0);
      for (int k = 0; k < count; ++k) {
        auto* page = new QWidget;
        // Pages beyond the title list get an empty title.
        const QString title = k < static_cast<int>(data_.pageTitles.size())
                                  ? platform::fromGbk(data_.pageTitles[static_cast<std::size_t>(k)])
                                  : QString();
        tabs_->addTab(page, title);
        pages_.push_back(page);
      }
      adopt(tabs_, p);
      // Keeps current_ in step when the user picks a tab, so currentPage() and save() see that
      // choice.
      QObject::connect(tabs_, &QTabWidget::currentChanged, [this](int index) { current_ = index; });
    }
    widget()->setFont(fontFrom(data_.font));
    applyBackground();
    // This comes last because it needs the pages built. In container mode it is what makes one
    // page visible.
    setCurrentPage(templates::clampedFirstPage(data_));
  }

  QWidget* pageWidget(int page) override {
    // An out-of-range page, such as -1 or the page count, yields the whole control rather than a
    // page.
    if (page < 0 || page >= static_cast<int>(pages_.size())) return widget();
    return pages_[static_cast<std::size_t>(page)];
  }
  int currentPage() const override { return current_; }

  // Clamped to the pages there are; shows that page's members.
  void setCurrentPage(int page) override {
    // With 3 pages, 5 becomes 2 and -1 becomes 0.
    current_ = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
    if (tabs_ != nullptr) {
      tabs_->setCurrentIndex(current_);
      return;
    }
    // Header-less mode: only page current_ is visible, and all the others are hidden.
    for (std::size_t k = 0; k < pages_.size(); ++k) pages_[k]->setVisible(static_cast<int>(k) == current_);
  }

  // Returns 1 when the change needs the control rebuilt (page titles or container mode) and 0
  // otherwise. Number properties use only the low word of value.
  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    switch (index + 8) {
      case kCurrentPage: setCurrentPage(static_cast<std::int32_t>(word)); return 0;
      case kTabPosition:
        data_.tabPosition = word;
        if (tabs_ != nullptr) tabs_->setTabPosition(qtPosition(templates::clampedTabPosition(data_)));
        return 0;
      case kMultiLine: data_.multiLine = word; if (tabs_) tabs_->setUsesScrollButtons(word == 0); return 0;
      case kFont: {
        const auto bytes = byteSetArgument(value);
        // An empty byte set clears the font. Bytes that readLogFont rejects keep the old font. In
        // both cases the resulting font is applied again.
        if (bytes.empty()) {
          data_.font.reset();
        } else if (auto f = templates::readLogFont(bytes)) {
          data_.font = f.value();
        }
        widget()->setFont(fontFrom(data_.font));
        return 0;
      }
      case kPageTitles:
        // Titles are split like item lists, one per line. The visible tabs stay as they are until
        // the control is rebuilt.
        data_.pageTitles = controls::splitItems(textArgument(value));  // one title a line, as item lists
        return 1;  // a new set of pages needs a new control
      case kContainerMode: data_.containerMode = word; return 1;
      case kOpaque: data_.opaqueBackground = word; applyBackground(); return 0;
      case kColour: data_.colour = word; applyBackground(); return 0;
      default: return 0;
    }
  }

  // Font and titles are returned as values made by scratch_. With no font set, the result is 0.
  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case kTabPosition: *value = data_.tabPosition; return;
      case kMultiLine: *value = data_.multiLine; return;
      case kCurrentPage: *value = static_cast<std::uint32_t>(current_); return;
      case kContainerMode: *value = data_.containerMode; return;
      case kOpaque: *value = data_.opaqueBackground; return;
      case kColour: *value = data_.colour; return;
      case kFont: *value = data_.font ? scratch_.byteSet(templates::writeLogFont(*data_.font)) : 0; return;
      case kPageTitles: *value = scratch_.text(controls::joinItems(data_.pageTitles)); return;
      default: *value = 0;
    }
  }

  templates::Bytes save() {
    TabData saved = data_;
    // Saving the current page as firstPage makes the next control start on the page last shown,
    // including one the user clicked.
    saved.firstPage = current_;
    return templates::writeTabData(saved);
  }

 private:
  // The header-less container has a hollow background; the control may be
  // transparent or take a colour.
  void applyBackground() {
    QWidget* w = widget();
    // Filling happens only in tab mode with opaque set, and only with a colour other than
    // kDefaultColour. In every other case the style's own background shows.
    const bool fill = data_.containerMode != 1 && data_.opaqueBackground != 0;
    if (data_.colour != kDefaultColour && fill) {
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, colourFrom(data_.colour));
      w->setPalette(pal);
    }
    w->setAutoFillBackground(fill && data_.colour != kDefaultColour);
  }

  TabData data_;
  QTabWidget* tabs_ = nullptr;
  std::vector<QWidget*> pages_;
  int current_ = 0;
  PropertyScratch scratch_;
};

// Row k describes own index k, so this order has to match TabProperty's numbers 8 to 15.
constexpr host::PropertyRow kOwnProperties[] = {
    {"表头方向", "TabPosition", "", kPickKind, nullptr}, {"多行表头", "MultiLine", "", kLogicalKind, nullptr},
    {"字体", "Font", "", kFontKind, nullptr},          {"子夹管理", "Pages", "", kTextKind, nullptr},
    {"现行子夹", "CurrentPage", "", kWordKind, nullptr}, {"样式", "Style", "", kWordKind, nullptr},
    {"不透明", "Opaque", "", kLogicalKind, nullptr},    {"底色", "BackColor", "", kWordKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);

}  // namespace

const host::ComponentType& tabType() {
  // Built once, on the first call, from the property table and TabObject's operations.
  static const host::ComponentType type = {
      "选择夹", "Tab", "pages of components", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<TabObject>};
  return type;
}

}  // namespace zelvo::components
