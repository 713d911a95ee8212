#pragma once
// What a screen reader needs beyond Qt's own interfaces: windows that read as
// frames, and form fields named by the labels the form places beside them.
class QWidget;
class QString;

namespace zelvo::components {

// A top-level widget read as a frame (a plain QWidget reads as a filler).
// Before anything asks for the widget's interface.
void readAsFrame(QWidget* window);

// Names every nameless field under `window` the way a reader of the form
// pairs it with the texts around it, and makes each pairing label its
// field's buddy (Qt then reports label-for / labelled-by): the label just
// left of it on its row, else just right of it, else just above it; a check
// box without caption by the labels of its row up to the next check box; a
// field with none of these by the last part of its record's name (after
// the last underscore), where it has parts. Visible
// texts stay as they are.
void labelFields(QWidget* window);

// The field's accessible name taken from a label's text: without the
// trailing colon that the form writes after it.
QString nameFromLabel(const QString& text);

}  // namespace zelvo::components
