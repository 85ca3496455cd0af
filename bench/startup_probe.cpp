// SPDX-License-Identifier: MIT
// One start of the program, up to the moment its window is exposed: either the
// real application and form, or a bare QDialog built from the same layout.
#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <cstring>

#ifdef BAROALT_BARE_DIALOG
#include "ui_tform1.h"
#else
#include "baroalt/ui/application.h"
#include "baroalt/ui/tform1.h"
#endif

namespace {

int ShowUntilExposed(QWidget& window) {
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QCoreApplication::processEvents();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef BAROALT_BARE_DIALOG
  QApplication application(argc, argv);
  QDialog dialog;
  Ui::TForm1 layout;
  layout.setupUi(&dialog);
  return ShowUntilExposed(dialog);
#else
  TApplication application(argc, argv);
  application.Initialize();
  application.CreateForm(Form1);
  return ShowUntilExposed(*Form1);
#endif
}
