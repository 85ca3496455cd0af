// SPDX-License-Identifier: MIT
#include <cstdio>

#include "baroalt/cli/cli.h"
#include "baroalt/locale/system_separator.h"

int main(int argc, char** argv) {
  const auto args = baroalt::cli::PrepareArguments(argc, argv);
  const int status = baroalt::cli::Run(args, baroalt::SystemDecimalSeparator(), stdin, stdout, stderr);
  return baroalt::cli::CloseOutput(status, stdout, stderr);
}
