// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cstdio>
#include <string>

#include "baroalt/cli/cli.h"
#include "baroalt/locale/system_separator.h"

namespace {

// The catalogues beside the program, where it was installed or built
// (BIN/../share/locale), so that a moved install tree and the build tree
// find their own; the configured folder when the program's path is unknown.
std::string CatalogueFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof path) return BAROALT_LOCALEDIR;
  std::string folder(path, static_cast<std::size_t>(length));
  folder.resize(folder.rfind('/') + 1);
  return folder + BAROALT_LOCALEDIR_FROM_BINDIR;
}

}  // namespace

int main(int argc, char** argv) {
  baroalt::cli::UseUserLanguage(CatalogueFolder().c_str());
  const auto args = baroalt::cli::PrepareArguments(argc, argv);
  const int status = baroalt::cli::Run(args, baroalt::SystemDecimalSeparator(), stdin, stdout, stderr);
  return baroalt::cli::CloseOutput(status, stdout, stderr);
}
