// SPDX-License-Identifier: MIT
// Runs the companion in-process on temporary files, as main does with the
// words after the program's name: one harness for every companion test.
#pragma once

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "baroalt/cli/cli.h"
#include "baroalt/core/platform.h"

namespace baroalt::cli::harness {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Everything written to `file`, which it closes.
inline std::string Slurp(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// While it lives, the companion's messages are in the language of the
// messages locale `locale` (as main sets it from the environment), from the
// build's catalogues; LANGUAGE is set aside meanwhile. `Set()` is false where
// the locale is not installed: the messages stay English.
class MessagesIn {
 public:
  explicit MessagesIn(const char* locale) : before_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* language = std::getenv("LANGUAGE")) language_ = language;
    unsetenv("LANGUAGE");
    set_ = std::setlocale(LC_MESSAGES, locale) != nullptr;
    bindtextdomain("baroalt-cli", BAROALT_BUILD_LOCALEDIR);
    bind_textdomain_codeset("baroalt-cli", "UTF-8");
  }
  MessagesIn(const MessagesIn&) = delete;
  MessagesIn& operator=(const MessagesIn&) = delete;
  ~MessagesIn() {
    std::setlocale(LC_MESSAGES, before_.c_str());
    if (language_) setenv("LANGUAGE", language_->c_str(), 1);
  }
  bool Set() const { return set_; }

 private:
  std::string before_;
  std::optional<std::string> language_;
  bool set_ = false;
};

// Runs the companion on the given streams; closes `in`.
inline int RunOn(std::vector<const char*> words, std::FILE* in, std::FILE* out, std::FILE* err,
                 const std::string& separator = ".") {
  words.insert(words.begin(), "baroalt-cli");
  const int status =
      Run(PrepareArguments(static_cast<int>(words.size()), words.data()), DecimalSeparator(separator), in, out, err);
  std::fclose(in);
  return status;
}

// Runs the companion; without `input`, stdin is /dev/null, as at a prompt
// with nothing piped in.
inline Outcome RunCompanion(std::vector<const char*> words, const std::optional<std::string>& input,
                            const std::string& separator) {
  std::FILE* in = input ? std::tmpfile() : std::fopen("/dev/null", "r");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (input) {
    std::fwrite(input->data(), 1, input->size(), in);
    std::rewind(in);
  }
  const int status = RunOn(std::move(words), in, out, err, separator);
  return {status, Slurp(out), Slurp(err)};
}

// The companion as the tests call it: words, stdin's text, the separator.
inline Outcome Companion(std::vector<const char*> words, const std::optional<std::string>& input = std::nullopt,
                         const char* separator = ".") {
  return RunCompanion(std::move(words), input, separator);
}

// An unrounded value as --explain shows it in this machine's long double:
// x87 extended, quad, or double itself.
inline std::string InThisLongDouble(const char* x87, const char* quad, const char* narrow) {
  if (kLongDoubleFormat == LongDoubleFormat::X87Extended) return x87;
  return kLongDoubleFormat == LongDoubleFormat::Quad ? quad : narrow;
}

}  // namespace baroalt::cli::harness
