// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fields.h"
#include "baroalt/core/number_text.h"

// The application object: initialise, create the main form, run the loop, and
// show what went wrong.
class TApplication : public QObject {
  Q_OBJECT

 public:
  // Qt's own options are not read either: the program takes no command line.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void Initialize();
  // Creates the main form, of the class `form` points to, and points `form` at it.
  template <class Form>
  void CreateForm(Form*& form) {
    auto created = std::make_unique<Form>();
    form = created.get();
    mainForm_ = std::move(created);
  }
  // Runs the loop until the main form closes; always 0.
  int Run();

  // The error display: drops an EAbort, shows any other exception's message
  // in a box. `field`, a field's caption, is what the error is about: screen
  // readers hear it after the message; the box shows the message alone.
  void ShowException(const baroalt::Exception& error, const QString& field = {});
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
  std::unique_ptr<QWidget> mainForm_;
};

extern TApplication* Application;

// The font the window was laid out for, "ＭＳ Ｐゴシック" at 12 pixels, or one of
// the same metrics; the message boxes use it too.
QFont DesignFont();

// The application title for an executable's file name: cut at the first ".",
// everything after the first character in lower case ("ALT.CALC.EXE" gives "Alt").
QString ApplicationTitle(const QString& fileName);

// Every handler of the form runs through here, and so does the start-up: an
// exception ends it and goes to the error display, and the event loop goes
// on. `caption` names the field an error is about. False when it ended so.
template <class Handler>
bool Guard(Handler&& handler, const std::function<QString(baroalt::Field)>& caption = {}) {
  try {
    handler();
    return true;
  } catch (const baroalt::Exception& error) {
    Application->ShowException(error, caption && error.About() ? caption(*error.About()) : QString());
  } catch (...) {
    // Anything else is shown as an exception without a message.
    Application->ShowException(baroalt::Exception(""));
  }
  return false;
}
