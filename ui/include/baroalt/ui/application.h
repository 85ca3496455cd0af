// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <memory>
#include <string>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/number_text.h"

class TForm1;

// The application object: initialise, create the main form, run the loop, and
// show what went wrong.
class TApplication : public QObject {
  Q_OBJECT

 public:
  // Qt's own options are not read either: the program takes no command line.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void Initialize();
  void CreateForm();
  // Runs the loop until the main form closes; always 0.
  int Run();

  // The error display, for the exception being handled (call it inside a catch).
  void HandleException();
  // `field`, a field's caption, is what the error is about: screen readers
  // hear it after the message; the box shows the message alone.
  void ShowException(const baroalt::Exception& error, const QString& field = {});
  // The field the error about to be raised is about, for the next error display.
  void SetErrorField(const QString& field) { errorField_ = field; }
  // The power function's own box; the computation goes on after OK.
  void ShowPowerError(const std::string& text);

  // The executable's name up to the first ".", lower case after the first character.
  QString Title() const;
  // The executable's file name, extension included.
  QString ExeName() const;

  // The user's decimal separator, read once by Initialize.
  const baroalt::DecimalSeparator& DecimalSeparator() const { return separator_; }

 private:
  QApplication qt_;
  baroalt::DecimalSeparator separator_;
  std::unique_ptr<TForm1> mainForm_;
  QString errorField_;
};

extern TApplication* Application;

// The font the window was laid out for, "ＭＳ Ｐゴシック" at 12 pixels, or one of
// the same metrics; the message boxes use it too.
QFont DesignFont();

// The application title for an executable's file name: cut at the first ".",
// everything after the first character in lower case ("ALT.CALC.EXE" gives "Alt").
QString ApplicationTitle(const QString& fileName);

// Every handler of the form runs through here: an exception ends the handler,
// goes to the error display, and the event loop goes on.
template <class Handler>
void Guard(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    Application->HandleException();
  }
}
