// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "baroalt/core/version.h"
#include "error_label.h"
#include "options.h"
#include "request.h"
#include "session.h"
#include "streams.h"

namespace baroalt::cli {

namespace {

constexpr const char* kTryHelp = "Try 'baroalt-cli --help' for more information.\n";

// Every line of the input as the input field's text; numbers the lines on
// from `lineNumber`. False when any failed.
bool ComputeLines(Session& session, LineReader& reader, unsigned long long& lineNumber) {
  bool allComputed = true;
  std::string line;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    const Label label{"line", ++lineNumber};
    if (tooLong) {
      session.Fail(label, "line longer than " + std::to_string(kMaxLine) + " bytes");
      allComputed = false;
    } else if (!session.Compute(&line, label, true)) {
      allComputed = false;
    }
  }
  return allComputed;
}

// Standard input holds texts to read: a pipe, a file or the like, but not a
// terminal, /dev/null or a closed descriptor.
bool InputWaiting(std::FILE* in) {
  const int fd = fileno(in);
  struct stat given {};
  if (fd < 0 || fstat(fd, &given) != 0 || isatty(fd)) return false;
  struct stat null {};
  return !(S_ISCHR(given.st_mode) && stat("/dev/null", &null) == 0 && null.st_rdev == given.st_rdev);
}

int UsageError(std::FILE* err, const std::string& message) {
  std::string line = "baroalt-cli: ";
  AppendEscaped(line, message);
  line += '\n';
  line += kTryHelp;
  std::fputs(line.c_str(), err);
  return 2;
}

int RunChecked(const std::vector<std::string>& words, const DecimalSeparator& separator, std::FILE* in,
               std::FILE* out, std::FILE* err) {
  Request request;
  request.pressure = InitialPressureText(separator);
  request.seaLevelPressure = InitialPressureText(separator);
  const Parsed parsed = ParseWords(words, request);
  if (!parsed.error.empty()) return UsageError(err, parsed.error);

  Output output(out, err);
  if (parsed.asked == Asked::Help) {
    output.Text(HelpText(parsed.command, request));
    output.Flush();
    return 0;
  }
  if (parsed.asked == Asked::Version) {
    output.Text(
        "baroalt-cli " BAROALT_FILE_VERSION
        "\nCopyright (C) 2026 The baroalt developers"
        "\nLicense MIT: <https://opensource.org/licenses/MIT>."
        "\nThis is free software: you are free to change and redistribute it."
        "\nThere is NO WARRANTY, to the extent permitted by law.\n");
    output.Flush();
    return 0;
  }

  Session session(request, separator, output);
  bool computed = true;
  unsigned long long lineNumber = 0;
  if (!request.operands.empty()) {
    const bool labelled = request.operands.size() > 1;
    LineReader reader(in, output);
    for (std::size_t k = 0; k < request.operands.size(); ++k) {
      const std::string& text = request.operands[k];
      if (text == "-") {
        computed &= ComputeLines(session, reader, lineNumber);
      } else {
        computed &= session.Compute(&text, labelled ? Label{"operand", k + 1} : Label{}, true);
      }
    }
  } else if (request.batch || (!request.inputGiven && InputWaiting(in))) {
    LineReader reader(in, output);
    computed = ComputeLines(session, reader, lineNumber);
  } else {
    computed = session.Compute(nullptr, Label{}, false);
  }
  output.Flush();
  return computed ? 0 : 1;
}

}  // namespace

std::vector<std::string> PrepareArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
}

int Run(const std::vector<std::string>& args, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
        std::FILE* err) {
  try {
    return RunChecked(args, separator, in, out, err);
  } catch (const StreamFailure& failure) {
    std::fprintf(err, "baroalt-cli: %s: %s\n", failure.what, std::strerror(failure.error));
    return 1;
  }
}

int CloseOutput(int status, std::FILE* out, std::FILE* err) {
  // A write error was reported where it happened; a descriptor that was
  // closed from the start and never written to is no error.
  const bool reported = std::ferror(out) != 0;
  errno = 0;
  if (std::fclose(out) != 0 && !reported && errno != EBADF) {
    std::fprintf(err, "baroalt-cli: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace baroalt::cli
