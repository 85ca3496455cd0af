// SPDX-License-Identifier: MIT
#include "baroalt/ui/application.h"
#include "baroalt/ui/tform1.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  try {
    application.Initialize();
    application.CreateForm();
  } catch (...) {
    // Failing to start is shown like any other error; the program then ends.
    application.HandleException();
    return 0;
  }
  return application.Run();
}
