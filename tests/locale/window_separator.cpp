// SPDX-License-Identifier: MIT
// Prints the window's decimal separator for each locale name given, one a
// line: LC_ALL set to it, then the application's own start-up reading, so
// that one process serves every locale.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "baroalt/ui/application.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int qtArgc = 1;
  TApplication application(qtArgc, argv);
  for (int i = 1; i < argc; ++i) {
    setenv("LC_ALL", argv[i], 1);
    application.Initialize();
    const std::string_view separator = application.DecimalSeparator().View();
    std::printf("%s %.*s\n", argv[i], static_cast<int>(separator.size()), separator.data());
  }
  return 0;
}
