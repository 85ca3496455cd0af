// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QWidget;

// The program's own accessible interfaces, for every QLineEdit and Announcer;
// installed once, after the application object.
void InstallAccessibleInterfaces();

// The box that enables a field, as screen readers relate them: the box
// controls the field. (The box's side is the receiver of its toggled signal.)
void SetController(QWidget* field, QAbstractButton* box);

// Writes a field's text for the program. Screen readers hear the new text,
// not the end of the selection that writing clears. A text too long for the
// field is shown from its start, as native fields show a text set for them.
void WriteField(QLineEdit* field, const QString& text);

// Whether a field shows its whole text, wherever its caret is.
bool TextFits(const QLineEdit* field);

// A field's menu, whose items screen readers hear with their shortcuts.
void MarkFieldMenu(QMenu* menu);

// What screen readers hear as a notification each time it announces: the
// window tells every result through it, wherever the focus is, without moving
// the focus or a caret. It stands on its own beside the windows, so that a
// reader speaks the text alone, not the window's title first.
class Announcer final : public QObject {
  Q_OBJECT

 public:
  explicit Announcer(QObject* parent);
  void Announce(const QString& text);
  // The last text announced.
  const QString& Text() const { return text_; }

 signals:
  void Announced(const QString& text);

 private:
  QString text_;
};
