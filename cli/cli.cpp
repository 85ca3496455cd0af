// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstring>
#include <string_view>

#include "baroalt/core/calculator.h"
#include "baroalt/core/exceptions.h"
#include "baroalt/core/text_fields.h"
#include "baroalt/core/version.h"

namespace baroalt::cli {

namespace {

// Put before every option value so that the parser never sees an empty text
// (which it takes for a missing one); taken off again after parsing.
constexpr char kValueMark = '\x1f';

constexpr std::array<std::string_view, 4> kValueOptions = {"--altitude", "--pressure", "--temperature",
                                                            "--sea-level-pressure"};

TextFields FieldsFor(const Request& request) {
  TextFields fields;
  fields[Edit::Edit1] = request.altitude;
  fields[Edit::Edit2] = request.temperature;
  fields[Edit::Edit3] = request.pressure;
  fields[Edit::Edit4] = request.seaLevelPressure;
  fields.seaLevelPressureGiven = request.seaLevelPressureGiven;
  fields.temperatureGiven = request.temperatureGiven;
  fields.mode = request.mode;
  return fields;
}

// Standard output in large blocks; flushed before anything goes to stderr so
// that a terminal shows both in order.
class Output {
 public:
  explicit Output(std::FILE* out) : out_(out) { buffer_.reserve(kBlock + 256); }
  ~Output() { Flush(); }
  void Line(std::string_view text) {
    buffer_ += text;
    buffer_ += '\n';
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    std::fflush(out_);
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::FILE* out_;
  std::string buffer_;
};

class Session {
 public:
  Session(const Request& request, const DecimalSeparator& separator, std::FILE* out, std::FILE* err)
      : request_(request),
        separator_(separator),
        fields_(FieldsFor(request)),
        output_(out),
        err_(err),
        report_([this](const std::string& text) { Complain(text); }),
        calculator_(fields_, state_, separator_, report_) {
    state_.StoreConstants();
  }

  // One computation with `input` as the input field's text (or the request's
  // own texts when null); false when it failed.
  bool Compute(const std::string* input) {
    const Edit inputField = request_.mode == 0 ? Edit::Edit1 : Edit::Edit3;
    const Edit outputField = request_.mode == 0 ? Edit::Edit3 : Edit::Edit1;
    if (input != nullptr) fields_.SetText(inputField, *input);
    try {
      std::string text;
      if (request_.raw) {
        text = FormatShortest(request_.mode == 0 ? calculator_.CalcPressure() : calculator_.CalcAltitude());
      } else {
        calculator_.Compute();
        text = fields_.Text(outputField);
      }
      output_.Line(text);
      return true;
    } catch (const Exception& error) {
      Complain(WithFullStop(error.Message()));
    }
    if (line_ > 0) output_.Line("");
    return false;
  }

  void StartLine(unsigned long long line) { line_ = line; }

 private:
  void Complain(const std::string& text) {
    output_.Flush();
    std::string message = "baroalt-cli: ";
    if (line_ > 0) message += "line " + std::to_string(line_) + ": ";
    message += text;
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), err_);
    std::fflush(err_);
  }

  const Request& request_;
  DecimalSeparator separator_;
  TextFields fields_;
  CalculationState state_;
  Output output_;
  std::FILE* err_;
  PowerReport report_;
  Calculator calculator_;
  unsigned long long line_ = 0;
};

int RunBatch(Session& session, std::FILE* in) {
  bool anyFailed = false;
  unsigned long long lineNumber = 0;
  std::string line;
  auto process = [&](std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    session.StartLine(++lineNumber);
    if (!session.Compute(&text)) anyFailed = true;
  };
  std::string block(1 << 16, '\0');
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
    std::size_t start = 0;
    while (const void* found = std::memchr(block.data() + start, '\n', got - start)) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
      line.append(block, start, end - start);
      process(line);
      line.clear();
      start = end + 1;
    }
    line.append(block, start, got - start);
  }
  if (!line.empty()) process(line);  // a last line without its newline
  return anyFailed ? 1 : 0;
}

void AddCommonOptions(CLI::App& command, Request& request, CLI::Option*& seaLevel, bool& noTemperature) {
  command.add_option("--temperature", request.temperature,
                     "temperature field, degrees C (default \"15\"; the box is checked)");
  command.add_flag("--no-temperature", noTemperature,
                   "temperature box unchecked (the field is still read, as in the window)");
  seaLevel = command.add_option("--sea-level-pressure", request.seaLevelPressure,
                                "sea-level pressure box checked, with this text (default: unchecked)");
  command.add_flag("--raw", request.raw,
                   "print the unrounded result as the shortest text that reads back as the same double");
  command.add_flag("--batch", request.batch, "read the input field's text from stdin, one line each");
}

}  // namespace

std::vector<std::string> PrepareArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    for (const std::string_view option : kValueOptions) {
      if (i == 0 || arg.compare(0, option.size(), option) != 0) continue;
      if (arg.size() == option.size() && i + 1 < argc) {
        arg = std::string(option) + '=' + kValueMark + argv[++i];
      } else if (arg.size() > option.size() && arg[option.size()] == '=') {
        arg.insert(option.size() + 1, 1, kValueMark);
      }
      break;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

int Run(const std::vector<std::string>& args, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
        std::FILE* err) {
  Request request;
  request.pressure = InitialPressureText(separator);
  request.seaLevelPressure = InitialPressureText(separator);

  CLI::App app{"Converts between altitude above sea level and barometric pressure, as the baroalt window does.",
               "baroalt-cli"};
  app.set_version_flag("--version",
                       "baroalt-cli " BAROALT_FILE_VERSION
                       "\nCopyright (C) 2026 The baroalt developers"
                       "\nLicense MIT: <https://opensource.org/licenses/MIT>."
                       "\nThis is free software: you are free to change and redistribute it."
                       "\nThere is NO WARRANTY, to the extent permitted by law.");
  app.require_subcommand(1);
  app.footer(
      "Each option is a field's text exactly as typed; the result is printed as the output field shows it.\n"
      "Example: baroalt-cli pressure --altitude=1000");
  bool noTemperature = false;
  CLI::Option* seaLevel[2] = {nullptr, nullptr};
  CLI::App* pressure = app.add_subcommand("pressure", "altitude -> pressure in hPa");
  pressure->add_option("--altitude", request.altitude, "altitude field, m (default \"0\")");
  AddCommonOptions(*pressure, request, seaLevel[0], noTemperature);
  CLI::App* altitude = app.add_subcommand("altitude", "pressure -> altitude in m");
  altitude->add_option("--pressure", request.pressure,
                       "pressure field, hPa (default \"" + request.pressure + "\")");
  AddCommonOptions(*altitude, request, seaLevel[1], noTemperature);

  std::vector<const char*> argv;
  argv.reserve(args.size());
  for (const auto& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), out);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), out);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::fprintf(out, "%s\n", version.what());
    return 0;
  } catch (const CLI::ParseError& error) {
    std::fprintf(err, "baroalt-cli: %s\n\n%s", error.what(), app.help().c_str());
    return 2;
  }

  for (std::string* text : {&request.altitude, &request.temperature, &request.pressure, &request.seaLevelPressure}) {
    if (!text->empty() && text->front() == kValueMark) text->erase(0, 1);
  }
  request.mode = altitude->parsed() ? 1 : 0;
  request.temperatureGiven = !noTemperature;
  request.seaLevelPressureGiven = seaLevel[request.mode]->count() > 0;

  Session session(request, separator, out, err);
  if (request.batch) return RunBatch(session, in);
  return session.Compute(nullptr) ? 0 : 1;
}

}  // namespace baroalt::cli
