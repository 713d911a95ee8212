/*
 * Gives a window's named component widgets accessible names taken from the labels laid out around
 * them. For the window and each widget under it, labelFields collects the direct child labels and
 * focus-taking fields. labelForm then names each still-unnamed field from one of these sources, in
 * turn: the labels to the right of a caption-less check box, a free label to its left, right or
 * above, or the part of its object name after the last underscore. readAsFrame separately
 * registers an interface giving the window the Window role.
 */
#include "components/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

namespace zelvo::components {
namespace {

// How far apart a label and its field may stand, in pixels, and still pair.
constexpr int kBesideGap = 12;
constexpr int kAboveGap = 8;

// Rows match when the vertical overlap is at least half the shorter height: heights 20 and 24
// overlapping by 10 give 20 >= 20, so they pair.
bool sameRow(const QRect& a, const QRect& b) {
  const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
  return overlap * 2 >= std::min(a.height(), b.height());
}

bool sameColumn(const QRect& label, const QRect& field) {
  const int overlap = std::min(label.right(), field.right()) - std::max(label.left(), field.left()) + 1;
  return overlap * 2 >= std::min(label.width(), field.width());
}

// The host names each component's widget after its record; Qt's own parts
// have no name or one of Qt's.
bool isComponent(const QWidget* w) {
  return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

bool takesFocus(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus || w->focusProxy() != nullptr; }

QWidget* focusTaker(QWidget* w) {
  while (w->focusProxy() != nullptr) w = w->focusProxy();
  return w;
}

bool captionless(const QWidget* w) {
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  return button != nullptr && button->text().isEmpty() && button->isCheckable();
}

struct Form {
  std::vector<QLabel*> labels;
  std::vector<QWidget*> fields;
};

Form formUnder(QWidget* container) {
  Form f;
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isWindow() || !isComponent(w)) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (!l->text().isEmpty()) f.labels.push_back(l);
    } else if (takesFocus(w)) {
      f.fields.push_back(w);
    }
  }
  return f;
}

// The nearest free label on the given side within the gap, or null.
QLabel* besideLabel(const Form& f, const QRect& field, bool left) {
  QLabel* best = nullptr;
  int bestGap = kBesideGap + 1;
  for (QLabel* l : f.labels) {
    const QRect r = l->geometry();
    if (!sameRow(r, field) || l->buddy() != nullptr) continue;
    const int gap = left ? field.left() - r.right() - 1 : r.left() - field.right() - 1;
    // A gap down to -2 still pairs, so a label overlapping the field by up to two pixels counts as
    // beside it.
    if (gap >= -2 && gap < bestGap) best = l, bestGap = gap;
  }
  return best;
}

// Returns the first free label in child order that fits, not the closest one.
QLabel* aboveLabel(const Form& f, const QRect& field) {
  for (QLabel* l : f.labels) {
    const QRect r = l->geometry();
    const int gap = field.top() - r.bottom() - 1;
    if (l->buddy() == nullptr && gap >= -2 && gap <= kAboveGap && sameColumn(r, field)) return l;
  }
  return nullptr;
}

// A caption-less check box's row: the labels right of it up to the next one.
QString rowText(const Form& f, QWidget* box) {
  const QRect b = box->geometry();
  // Another caption-less box further right on the same row ends this box's labels, so two boxes in
  // one row don't share text.
  int end = INT_MAX;
  for (QWidget* w : f.fields)
    if (w != box && captionless(w) && sameRow(w->geometry(), b) && w->x() > b.x()) end = std::min(end, w->x());
  std::vector<QLabel*> row;
  for (QLabel* l : f.labels)
    if (sameRow(l->geometry(), b) && l->x() > b.x() && l->x() < end) row.push_back(l);
  std::sort(row.begin(), row.end(), [](QLabel* a, QLabel* b2) { return a->x() < b2->x(); });
  QStringList parts;
  for (QLabel* l : row) parts << nameFromLabel(l->text());
  return parts.join(QLatin1Char(' '));
}

void name(QWidget* field, const QString& text) {
  field->setAccessibleName(text);
  QWidget* taker = focusTaker(field);
  // The widget at the end of the focus-proxy chain gets the name too, unless it already has one.
  if (taker != field && taker->accessibleName().isEmpty()) taker->setAccessibleName(text);
}

void labelForm(const Form& f) {
  for (QWidget* field : f.fields) {
    if (!field->accessibleName().isEmpty()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(field); b != nullptr && !b->text().isEmpty()) continue;
    if (captionless(field)) {
      if (const QString row = rowText(f, field); !row.isEmpty()) {
        name(field, row);
        continue;
      }
    }
    const QRect r = field->geometry();
    QLabel* label = besideLabel(f, r, true);
    if (label == nullptr) label = besideLabel(f, r, false);
    if (label == nullptr) label = aboveLabel(f, r);
    if (label != nullptr) {
      // Setting the buddy marks the label as taken: both label searches skip labels that have a
      // buddy, so each label names at most one field.
      label->setBuddy(field);
      name(field, nameFromLabel(label->text()));
    } else if (field->objectName().contains(QLatin1Char('_'))) {
      // With no label found, an object name such as "form_city" gives "city".
      name(field, field->objectName().section(QLatin1Char('_'), -1));
    }
  }
}

}  // namespace

QString nameFromLabel(const QString& text) {
  QString t = text.trimmed();
  while (t.endsWith(QChar(0xFF1A)) || t.endsWith(QLatin1Char(':'))) t.chop(1);
  return t;
}

void labelFields(QWidget* window) {
  labelForm(formUnder(window));
  // Every descendant, not only the window's direct children, is treated as a container, so fields
  // nested in inner widgets pair with labels in the same parent.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isWindow()) labelForm(formUnder(w));
  }
}

void readAsFrame(QWidget* window) {
  QAccessible::registerAccessibleInterface(new QAccessibleWidget(window, QAccessible::Window));
}

}  // namespace zelvo::components
