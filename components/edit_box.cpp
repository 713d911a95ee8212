// The `EditBox` kind: a single-line edit, or a multi-line one, with the input
// modes that filter what the user types.
#include "components/control_support.h"
#include "components/standard_controls.h"
#include "components/standard_kinds.h"
#include "platform/qtext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <optional>

namespace zelvo::components {
namespace {

using namespace controls;
using templates::EditBoxData;

// Only the modes the code tests by name are named here. The character filters in allowed() use the
// plain numbers 3 to 10.
enum InputMode : std::uint32_t { kAnyText = 0, kReadOnly = 1, kPassword = 2, kDate = 11 };

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Which typed characters a mode lets through; control characters always do.
bool allowed(std::uint32_t mode, char16_t c) {
  if (c < 32) return true;
  switch (mode) {
    case 3: case 6: case 7: case 8: return isDigit(c) || c == u'-';
    case 4: case 9: case 10: return isDigit(c) || c == u'-' || c == u'.';
    case 5: return isDigit(c);
    case kDate: return isDigit(c) || c == u'-' || c == u'/' || c == u'.' || c == u':' || c == u' ';
    // Modes 0, 1 and 2, and any value not listed, let every character through; read-only and
    // password act through the widget instead.
    default: return true;
  }
}

// What typing passes through: the input mode's filter, then case conversion.
struct TypingFilter {
  // The input mode as stored in the kind's data; both restricted() and allowed() read it.
  std::uint32_t mode = 0;
  // 1 lowers each character and 2 raises it; any other value leaves case alone.
  std::uint32_t caseConversion = 0;

  // Password and the character filters: text composed by an input method has
  // no place there (a preedit would replace the selection, then its commit be
  // dropped, leaving the box empty).
  bool restricted() const { return mode >= kPassword && mode <= kDate; }

  // nullopt: the text goes through unchanged.
  std::optional<QString> apply(const QString& typed) const {
    // Keys that carry no text, such as the arrows, reach the widget untouched.
    if (typed.isEmpty()) return std::nullopt;
    QString out;
    for (const QChar c : typed) {
      // Dropped characters are skipped before conversion, so a mode 5 box given "4a" keeps only
      // "4".
      if (!allowed(mode, c.unicode())) continue;
      out += caseConversion == 1 ? c.toLower() : caseConversion == 2 ? c.toUpper() : c;
    }
    // Nullopt also covers the case where nothing changed, letting the caller pass the original
    // event on; an empty result means every character was dropped. For example, in mode 5 with
    // caseConversion 2, typing "7" gives nullopt, while typing "x" gives "" and the key is
    // swallowed.
    if (out == typed) return std::nullopt;
    return out;
  }
};

// The filter for a widget class: key presses and input-method commits both
// go through it, so typed text and composed Chinese text are treated alike.
template <class Base>
class FilteredEdit : public Base {
 public:
  using Base::Base;
  // Set by EditBoxObject::applyMode; until then mode 0 and no conversion let everything through.
  TypingFilter filter;

 protected:
  // The replacement event keeps the key code, modifiers, repeat flag and count, so only the text
  // differs. With caseConversion 2, for example, a press carrying "a" reaches the base widget
  // carrying "A".
  void keyPressEvent(QKeyEvent* e) override {
    const std::optional<QString> text = filter.apply(e->text());
    if (!text) return Base::keyPressEvent(e);
    if (text->isEmpty()) return e->accept();  // swallowed
    QKeyEvent changed(e->type(), e->key(), e->modifiers(), *text, e->isAutoRepeat(),
                      static_cast<quint16>(e->count()));
    Base::keyPressEvent(&changed);
    // Copying the inner acceptance back decides whether the original event goes on to the parent.
    e->setAccepted(changed.isAccepted());
  }
  // The widget answers this query itself, ahead of its input-method
  // attribute; the attribute (set with the mode) decides.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    // Returning false tells the platform this box has no input method while the attribute is off.
    if (query == Qt::ImEnabled && !this->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    return Base::inputMethodQuery(query);
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    if (filter.restricted()) return restrictedInputMethodEvent(e);
    const std::optional<QString> commit = filter.apply(e->commitString());
    if (!commit) return Base::inputMethodEvent(e);
    // Only the commit string is replaced. The preedit, its attributes and the replacement range
    // are kept, so a composition in progress keeps showing.
    QInputMethodEvent changed(e->preeditString(), e->attributes());
    changed.setCommitString(*commit, e->replacementStart(), e->replacementLength());
    Base::inputMethodEvent(&changed);
  }

 private:
  // The input method is off in these modes; should an event still arrive, no
  // preedit is shown and only the commit's allowed characters are inserted.
  void restrictedInputMethodEvent(QInputMethodEvent* e) {
    // The event is accepted first so that it is consumed even when nothing is inserted.
    e->accept();
    // apply() gives nullopt both for an empty commit and for one it leaves as it is, so value_or
    // falls back to the original text in either case.
    const QString commit = filter.apply(e->commitString()).value_or(e->commitString());
    if (commit.isEmpty()) return;
    // A fresh event carries no preedit, so any composition on screen is cleared as the commit is
    // inserted.
    QInputMethodEvent changed;
    changed.setCommitString(commit);
    Base::inputMethodEvent(&changed);
  }
};

// Restricted modes switch the input method off and tell the platform what
// the box takes (an on-screen keyboard shows digits, say).
void applyInputMethod(QWidget& w, const TypingFilter& filter) {
  // Only the hints this function manages are cleared, so others set on the widget survive. For
  // example, mode 5 ends with DigitsOnly, PreferLatin and NoPredictiveText; mode 2 gets only the
  // last two; mode 0 gets none.
  Qt::InputMethodHints hints = w.inputMethodHints() & ~(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDate |
                                                        Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  if (filter.mode == 5) hints |= Qt::ImhDigitsOnly;
  else if (filter.mode == kDate) hints |= Qt::ImhDate | Qt::ImhTime;
  else if (filter.mode >= 3 && filter.mode <= 10) hints |= Qt::ImhFormattedNumbersOnly;
  if (filter.restricted()) hints |= Qt::ImhPreferLatin | Qt::ImhNoPredictiveText;
  w.setInputMethodHints(hints);
  // Set every time: Qt touches it only when read-only changes.
  w.setAttribute(Qt::WA_InputMethodEnabled, !filter.restricted() && filter.mode != kReadOnly);
}

// A single-line edit never holds a line break, NUL or other control
// character: text pasted, dropped or set loses them, as a desktop line
// edit's paste does. (A NUL would also cut the text short in GBK.)
class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Removes every character below U+0020 and moves the cursor back by the number removed before
  // it. For example, "ab\ncd" with the cursor at 5 becomes "abcd" with the cursor at 4. The result
  // is always Acceptable, so input is cleaned, never refused.
  State validate(QString& text, int& cursor) const override {
    qsizetype kept = 0;
    int cursorShift = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i].unicode() < 0x20) {
        if (i < cursor) ++cursorShift;
        continue;
      }
      text[kept++] = text[i];
    }
    text.truncate(kept);
    cursor -= cursorShift;
    return Acceptable;
  }
};

class LineWidget : public FilteredEdit<QLineEdit> {
 public:
  using FilteredEdit<QLineEdit>::FilteredEdit;
  // The native frame is turned off, and margins equal to the border's width keep the text clear of
  // the border that paintEvent draws.
  void setBorder(Border border) {
    border_ = border;
    setFrame(false);
    const int w = borderWidth(border);
    setTextMargins(w, w, w, w);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The border is painted after the line edit's own painting, so it lies on top.
    QLineEdit::paintEvent(e);
    QPainter p(this);
    paintBorder(p, *this, border_);
  }

 private:
  Border border_ = Border::kNone;
};

using AreaWidget = FilteredEdit<BorderedArea<QPlainTextEdit>>;

// 1 centres and 2 right-aligns; 0 and every other value align left.
Qt::Alignment horizontalAlignment(std::uint32_t alignment) {
  switch (alignment) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

// The password character: a single byte, or a GBK double-byte character
// with its lead byte high.
QChar passwordCharacter(std::uint16_t code) {
  // 0 gives '*', and codes below 0x80 are taken as a single character.
  if (code == 0) return u'*';
  if (code < 0x80) return QChar(code);
  // The high byte becomes the first byte of the pair; if decoding yields nothing, '*' is used.
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const QString decoded = platform::fromGbk(std::string_view(bytes, 2));
  return decoded.isEmpty() ? QChar(u'*') : decoded.front();
}

class EditBoxObject : public KindObject {
 public:
  static EditBoxObject* create(const host::CreateParams& p) {
    return createControl<EditBoxObject>(p, templates::readEditBoxData);
  }

  // Exactly one of line_ and area_ is created, chosen by multiLine, and the rest of the class
  // tests line_ to tell which. Properties are applied before the content is set, and the signal is
  // connected last, so building the box raises no content-changed event.
  EditBoxObject(const host::CreateParams& p, EditBoxData data) : KindObject(p), data_(std::move(data)) {
    QWidget* w = nullptr;
    if (data_.multiLine != 0) {
      area_ = new AreaWidget(p.parent);
      area_->setBorder(standardBorder(data_.border));
      area_->setTabChangesFocus(true);  // Tab moves on, as in the other controls
      w = area_;
    } else {
      line_ = new LineWidget(p.parent);
      // Only the single-line widget gets the validator; the multi-line one keeps its line breaks.
      line_->setValidator(new SingleLineValidator(line_));
      line_->setBorder(standardBorder(data_.border));
      w = line_;
    }
    adopt(w, p);
    applyTabStop(w, p);
    w->setFont(fontFrom(data_.font));
    applyColour(w, QPalette::Text, data_.textColour);
    applyColour(w, QPalette::Base, data_.backgroundColour);
    applyMode();
    applyAlignment();
    applyScrollBars();
    // The limit is set before the text because QLineEdit truncates text set beyond maxLength, so
    // stored content longer than the limit is cut on load.
    if (line_ != nullptr) line_->setMaxLength(maximumLength());
    setText(platform::fromGbk(data_.content));
    // setSelection clamps the stored selection to the loaded text.
    setSelection(data_.selectionStart, data_.selectionLength);
    // The connection's context is the widget itself, so the handler goes away with it.
    if (line_ != nullptr)
      QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { raise(kContentChanged); });
    else
      QObject::connect(area_, &QPlainTextEdit::textChanged, area_, [this] { raise(kContentChanged); });
  }

  // The host's index plus 8 is matched against the editBox property numbers; index 19, for
  // example, reaches case 27. The result is always 0 except for a multi-line switch, which returns
  // 1.
  int setProperty(int index, std::uint64_t value) {
    const std::uint32_t word = host::lowWord(value);
    QWidget* w = widget();
    switch (index + 8) {
      case editBox::kContent: setText(platform::fromGbk(textArgument(value))); return 0;
      case editBox::kBorder:
        data_.border = word;
        if (line_ != nullptr) line_->setBorder(standardBorder(word)); else area_->setBorder(standardBorder(word));
        return 0;
      case editBox::kTextColour: data_.textColour = word; applyColour(w, QPalette::Text, word); return 0;
      case editBox::kBackgroundColour: data_.backgroundColour = word; applyColour(w, QPalette::Base, word); return 0;
      case editBox::kFont:
        // A font argument that yields no value leaves both the stored font and the widget as they
        // are.
        if (auto font = fontArgument(value)) {
          data_.font = *font;
          w->setFont(fontFrom(data_.font));
        }
        return 0;
      // Stored only: hide-selection and the spin values are kept for save and getProperty but
      // change nothing on the widget.
      case editBox::kHideSelection: data_.hideSelection = word; return 0;
      case editBox::kMaximumLength:
        data_.maximumLength = word;
        if (line_ != nullptr) {
          // Lowering the limit can truncate the text; blocking signals keeps that from raising a
          // content-changed event.
          const QSignalBlocker quiet(line_);
          line_->setMaxLength(maximumLength());
        }
        return 0;
      case editBox::kMultiLine: {
        // Only a change between zero and nonzero counts; going from 1 to 2 stays multi-line and
        // returns 0.
        const bool changed = (word != 0) != (data_.multiLine != 0);
        data_.multiLine = word;
        return changed ? 1 : 0;  // the other kind of edit is another widget
      }
      case editBox::kScrollBars: data_.scrollBars = word; applyScrollBars(); return 0;
      case editBox::kAlignment: data_.alignment = word; applyAlignment(); return 0;
      case editBox::kInputMode: data_.inputMode = word; applyMode(); return 0;
      case editBox::kPasswordCharacter:
        data_.passwordCharacter = static_cast<std::uint16_t>(word);
        applyMode();
        return 0;
      case editBox::kCaseConversion: data_.caseConversion = word; applyMode(); return 0;
      case editBox::kSpinButtons: data_.spinButtons = word; return 0;
      case editBox::kSpinMinimum: data_.spinMinimum = word; return 0;
      case editBox::kSpinMaximum: data_.spinMaximum = word; return 0;
      // The current length is kept, and setSelection clamps both values. With text of length 4,
      // start 3 and length 2 give a one-character selection.
      case editBox::kSelectionStart: setSelection(word, selection().second); return 0;
      case editBox::kSelectionLength: setSelection(selection().first, word); return 0;
      // Replaces the selection, or inserts at the cursor when nothing is selected, without raising
      // a content-changed event.
      case editBox::kSelectedText: replaceSelection(platform::fromGbk(textArgument(value))); return 0;
      case 27: data_.furtherText27 = std::string(textArgument(value)); return 0;
      case 28: data_.furtherText28 = std::string(textArgument(value)); return 0;
      default: return 0;
    }
  }

  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      // The text is converted to GBK into scratch_, and the returned pointer refers to that buffer
      // until the next scratch call.
      case editBox::kContent: *value = scratch_.text(platform::toGbk(text())); return;
      case editBox::kBorder: *value = data_.border; return;
      case editBox::kTextColour: *value = data_.textColour; return;
      case editBox::kBackgroundColour: *value = data_.backgroundColour; return;
      case editBox::kFont: *value = fontResult(scratch_, data_.font); return;
      case editBox::kHideSelection: *value = data_.hideSelection; return;
      case editBox::kMaximumLength: *value = data_.maximumLength; return;
      case editBox::kMultiLine: *value = data_.multiLine; return;
      case editBox::kScrollBars: *value = data_.scrollBars; return;
      case editBox::kAlignment: *value = data_.alignment; return;
      case editBox::kInputMode: *value = data_.inputMode; return;
      case editBox::kPasswordCharacter: *value = data_.passwordCharacter; return;
      case editBox::kCaseConversion: *value = data_.caseConversion; return;
      case editBox::kSpinButtons: *value = data_.spinButtons; return;
      case editBox::kSpinMinimum: *value = data_.spinMinimum; return;
      case editBox::kSpinMaximum: *value = data_.spinMaximum; return;
      case editBox::kSelectionStart: *value = selection().first; return;
      case editBox::kSelectionLength: *value = selection().second; return;
      case editBox::kSelectedText: *value = scratch_.text(platform::toGbk(selectedText())); return;
      case 27: *value = scratch_.text(data_.furtherText27); return;
      case 28: *value = scratch_.text(data_.furtherText28); return;
      default: return;
    }
  }

  // Content and selection live in the widget, so they are copied into data_ before it is written.
  templates::Bytes save() {
    data_.content = platform::toGbk(text());
    std::tie(data_.selectionStart, data_.selectionLength) = selection();
    return templates::writeEditBoxData(data_);
  }

 private:
  int maximumLength() const {
    // 0 means no limit. Larger values are capped at INT_MAX so the cast to int cannot go negative;
    // 0xFFFFFFFF, for example, becomes INT_MAX.
    return data_.maximumLength == 0 ? INT_MAX : static_cast<int>(std::min<std::uint32_t>(data_.maximumLength, INT_MAX));
  }

  QString text() const { return line_ != nullptr ? line_->text() : area_->toPlainText(); }

  // Written text raises no content-changed event.
  void setText(const QString& text) {
    if (line_ != nullptr) {
      const QSignalBlocker quiet(line_);
      line_->setText(text);
    } else {
      const QSignalBlocker quiet(area_);
      area_->setPlainText(text);
    }
  }

  std::pair<std::uint32_t, std::uint32_t> selection() const {
    if (line_ != nullptr) {
      // A single-line box with no selection reports its cursor position with length 0. The
      // multi-line box gives the same pair, since selectionStart equals the cursor position then.
      if (!line_->hasSelectedText()) return {static_cast<std::uint32_t>(line_->cursorPosition()), 0};
      return {static_cast<std::uint32_t>(line_->selectionStart()), static_cast<std::uint32_t>(line_->selectionLength())};
    }
    const QTextCursor c = area_->textCursor();
    return {static_cast<std::uint32_t>(c.selectionStart()),
            static_cast<std::uint32_t>(c.selectionEnd() - c.selectionStart())};
  }

  // Clamped to the text.
  void setSelection(std::uint32_t start, std::uint32_t length) {
    // For example, with text "hello", start 7 and length 3 become 5 and 0, while start 2 and
    // length 10 become 2 and 3.
    const auto size = static_cast<std::uint32_t>(text().size());
    start = std::min(start, size);
    length = std::min(length, size - start);
    if (line_ != nullptr) {
      line_->setSelection(static_cast<int>(start), static_cast<int>(length));
      return;
    }
    QTextCursor c = area_->textCursor();
    c.setPosition(static_cast<int>(start));
    // The anchor stays at start and the cursor moves to the end, so the caret sits after the
    // selection.
    c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    area_->setTextCursor(c);
  }

  QString selectedText() const {
    if (line_ != nullptr) return line_->selectedText();
    // The document's paragraph separators are line breaks in our texts.
    return area_->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  }

  void replaceSelection(const QString& text) {
    if (line_ != nullptr) {
      const QSignalBlocker quiet(line_);
      line_->insert(text);
      return;
    }
    const QSignalBlocker quiet(area_);
    // textCursor() returns a copy, but inserting through it still edits the document, replacing
    // any selection.
    area_->textCursor().insertText(text);
  }

  // Read-only and password are styles of the widget; the character filters
  // and the case conversion act on typing.
  void applyMode() {
    const TypingFilter filter{data_.inputMode, data_.caseConversion};
    if (line_ != nullptr) {
      // Only the line edit gets an echo mode and a mask; the multi-line box takes just the filter
      // and the read-only state.
      line_->filter = filter;
      line_->setReadOnly(data_.inputMode == kReadOnly);
      const bool password = data_.inputMode == kPassword;
      line_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
      const QChar mask = passwordCharacter(data_.passwordCharacter);
      // The mask character is passed to the style sheet as its code number; outside password mode
      // the style sheet is cleared.
      line_->setStyleSheet(password ? QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(mask.unicode())
                                    : QString());
      applyInputMethod(*line_, filter);
      return;
    }
    area_->filter = filter;
    area_->setReadOnly(data_.inputMode == kReadOnly);
    applyInputMethod(*area_, filter);
  }

  void applyAlignment() {
    const Qt::Alignment h = horizontalAlignment(data_.alignment);
    if (line_ != nullptr) {
      // The single-line box is also centred vertically.
      line_->setAlignment(h | Qt::AlignVCenter);
      return;
    }
    // The alignment goes into the document's default text option, so it applies across the
    // multi-line box's text.
    QTextOption option = area_->document()->defaultTextOption();
    option.setAlignment(h);
    area_->document()->setDefaultTextOption(option);
  }

  // Multi-line only: without a horizontal bar lines wrap at the edge.
  void applyScrollBars() {
    if (area_ == nullptr) return;
    // Bit 1 asks for the horizontal bar and bit 2 for the vertical. For example, 3 gives both, and
    // 0 gives neither and wraps lines.
    const bool horizontal = (data_.scrollBars & 1) != 0;
    const bool vertical = (data_.scrollBars & 2) != 0;
    area_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    area_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }

  // Holds every property as stored; content and selection are refreshed from the widget only in
  // save().
  EditBoxData data_;
  // Exactly one of line_ and area_ is non-null, and which one is fixed when the object is built.
  LineWidget* line_ = nullptr;
  AreaWidget* area_ = nullptr;
  // Backs the text values that getProperty hands out.
  PropertyScratch scratch_;
};

// The 21 rows follow the order of the cases in setProperty and getProperty, ending with the two
// further texts.
constexpr host::PropertyRow kOwnRows[] = {
    {"内容", "Content", "", kTextKind, nullptr},
    {"边框", "Border", "", kPickKind, nullptr},
    {"文本颜色", "TextColor", "", kWordKind, nullptr},
    {"背景颜色", "BackColor", "", kWordKind, nullptr},
    {"字体", "Font", "", kFontKind, nullptr},
    {"隐藏选区", "HideSelection", "", kLogicalKind, nullptr},
    {"长度上限", "MaxLength", "", kWordKind, nullptr},
    {"多行", "MultiLine", "", kLogicalKind, nullptr},
    {"滚动条", "ScrollBars", "", kPickKind, nullptr},
    {"对齐", "Alignment", "", kPickKind, nullptr},
    {"输入限制", "InputMode", "", kPickKind, nullptr},
    {"密码字符", "PasswordChar", "", kWordKind, nullptr},
    {"大小写转换", "CaseConversion", "", kPickKind, nullptr},
    {"微调按钮", "SpinButtons", "", kWordKind, nullptr},
    {"微调下限", "SpinMinimum", "", kWordKind, nullptr},
    {"微调上限", "SpinMaximum", "", kWordKind, nullptr},
    {"选区起点", "SelStart", "", kWordKind, nullptr},
    {"选区长度", "SelLength", "", kWordKind, nullptr},
    {"选中文本", "SelText", "", kTextKind, nullptr},
    {"文本27", "Text27", "", kTextKind, nullptr},
    {"文本28", "Text28", "", kTextKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnRows);

}  // namespace

// Built once, on the first call; its property count comes from kProperties.
const host::ComponentType& editBoxType() {
  static const host::ComponentType type = {
      "编辑框", "EditBox", "text entry field", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<EditBoxObject>};
  return type;
}

}  // namespace zelvo::components
