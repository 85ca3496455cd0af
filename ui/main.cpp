// SPDX-License-Identifier: MIT
#include "baroalt/ui/application.h"
#include "baroalt/ui/tform1.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  // Failing to start is shown like any other error; the program then ends.
  const bool started = Guard([&application] {
    application.Initialize();
    application.CreateForm(Form1);
  });
  return started ? application.Run() : 0;
}
