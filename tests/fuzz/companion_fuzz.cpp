// SPDX-License-Identifier: MIT
// The companion as a log or a pipe meets it: any words and any bytes on
// stdin. The input is the words, one a line, then a NUL byte, then stdin's
// bytes (without a NUL, all of it is stdin for `pressure --field=1`); a first
// word of "," runs it with "," as the decimal separator. Every run ends with a
// status of 0, 1 or 2, nothing on stdout after bad usage, and only escaped
// messages; the line reader, the record reader, the field splitting and the
// escaping are checked on stdin's bytes on their own as well. This build's line limit is low (BAROALT_MAX_LINE), so
// that short inputs reach it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "baroalt/cli/cli.h"
#include "line_fields.h"
#include "streams.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Whether `text` is what escaping leaves: nothing a terminal would act on or
// not show (only a backslash is doubled, so these are taken out first).
bool Shown(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != '\\') plain += c;
  }
  std::string escaped;
  baroalt::cli::AppendEscaped(escaped, plain);
  return escaped == plain;
}

// `text` from its escaped form.
std::string Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      plain += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      plain += '\\';
      ++i;
    } else {
      Require(i + 3 < text.size() && text[i + 1] == 'x');
      plain += static_cast<char>(std::strtoul(std::string(text.substr(i + 2, 2)).c_str(), nullptr, 16));
      i += 3;
    }
  }
  return plain;
}

// The fields of `line`, checked against the line they come from.
void CheckSplit(std::string_view line, std::string_view delimiter, std::size_t most) {
  std::vector<std::string_view> fields;
  const baroalt::cli::QuoteFault quotes = baroalt::cli::SplitFields(line, delimiter, most, fields);
  Require(fields.size() <= most);
  const char* after = line.data();
  for (const std::string_view field : fields) {
    // Views into the line, in order.
    Require(field.data() >= after && field.data() + field.size() <= line.data() + line.size());
    after = field.data() + field.size();
    if (delimiter.empty()) Require(!field.empty() && field.find_first_of(" \t") == std::string_view::npos);
    if (!delimiter.empty() && field.starts_with('"')) {
      // A quoted field is its text quoted again, each quote doubled.
      std::string text;
      baroalt::cli::FieldText(field, true, text);
      std::string quoted = "\"";
      for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      Require(quoted + '"' == field);
    }
  }
  if (!delimiter.empty() && fields.size() < most && quotes.field == 0) {
    // All of the line: the fields joined by the delimiter give it back.
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
      joined += (i ? std::string(delimiter) : "") + std::string(fields[i]);
    Require(joined == line);
  }
}

// Whether a message shows nothing a terminal acts on: UTF-8 throughout, no
// C0 or C1 control and no DEL (the invisible characters are the escaping's
// own table, checked against Unicode's data by the escaping test).
bool Plain(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || byte > 0xF4 || i + length > text.size()) return false;
    char32_t c = byte & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3Fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x80 && c < 0xA0)) return false;
    i += length;
  }
  return true;
}

// `input` as a stream that reads it, as stdin would.
std::FILE* Readable(std::string_view input) {
  int pipeEnds[2];
  Require(pipe(pipeEnds) == 0);
  Require(write(pipeEnds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()));
  close(pipeEnds[1]);
  return fdopen(pipeEnds[0], "r");
}

// The physical lines of `input` as the line reader gives them.
struct RawLine {
  std::string_view text;
  bool carriageReturn;
  bool tooLong;
};
std::vector<RawLine> RawLines(std::string_view input) {
  std::vector<RawLine> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    std::string_view raw = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    const bool over = raw.size() > baroalt::cli::kMaxLine;
    const bool carriageReturn = !over && !raw.empty() && raw.back() == '\r';
    if (carriageReturn) raw.remove_suffix(1);
    if (lines.empty() && !over && raw.substr(0, 3) == "\xEF\xBB\xBF") {
      raw.remove_prefix(3);
      if (raw.empty() && end == std::string_view::npos) break;
    }
    lines.push_back({over ? std::string_view() : raw, carriageReturn, over});
  }
  return lines;
}

// The line reader on `input` against the lines cut at each "\n": a CR
// before it and a byte-order mark at the very start are no part of the line,
// and a line over the limit (counting both) comes back empty, marked.
void CheckLines(std::string_view input) {
  std::FILE* in = Readable(input);
  std::FILE* sink = std::fopen("/dev/null", "w");
  {
    baroalt::cli::Output output(sink, sink);
    baroalt::cli::LineReader reader(in, output);
    std::string line;
    bool tooLong = false;
    const std::vector<RawLine> lines = RawLines(input);
    for (const RawLine& raw : lines) {
      Require(reader.Next(line, tooLong));
      Require(tooLong == raw.tooLong && line == raw.text);
      Require(reader.CarriageReturn() == raw.carriageReturn);
      // The mark at the very start is no part of the first line (a mark alone is no line).
      if (&raw == &lines.front())
        Require(reader.ByteOrderMark() == (!raw.tooLong && input.starts_with("\xEF\xBB\xBF")));
    }
    Require(!reader.Next(line, tooLong));
  }
  std::fclose(in);
  std::fclose(sink);
}

// The record reader on `input` against records found a byte at a time from
// each line on, as RFC 4180 reads them: a record runs on while a quoted
// field is open at its line's end, and a record that never closes (by the
// input's end or within the limit) is its first line alone, closed by one
// more quote; the lines after it are read again.
void CheckRecords(std::string_view input, std::string_view delimiter, std::size_t most) {
  using baroalt::cli::Unclosed;
  const std::vector<RawLine> raw = RawLines(input);
  std::FILE* in = Readable(input);
  std::FILE* sink = std::fopen("/dev/null", "w");
  {
    baroalt::cli::Output output(sink, sink);
    baroalt::cli::LineReader lines(in, output);
    baroalt::cli::RecordReader reader(lines, delimiter, most);
    baroalt::cli::Record record;
    for (std::size_t first = 0; first < raw.size();) {
      Require(reader.Next(record));
      Require(record.line == first + 1);
      Require(record.tooLong == raw[first].tooLong);
      if (raw[first].tooLong) {
        ++first;
        continue;
      }
      enum State { Start, Text, Quoted, QuoteSeen } state = Start;
      std::string text;
      Unclosed unclosed = Unclosed::No;
      std::size_t last = first;
      for (;; ++last) {
        if (last > first) {
          if (last == raw.size()) {
            unclosed = Unclosed::AtEnd;
            break;
          }
          text += raw[last - 1].carriageReturn ? "\r\n" : "\n";
          if (raw[last].tooLong) {
            unclosed = Unclosed::OverLimit;
            break;
          }
        }
        const std::string_view line = raw[last].text;
        for (std::size_t i = 0; i < line.size();) {
          if (state == Quoted) {
            state = line[i] == '"' ? QuoteSeen : Quoted;
            ++i;
          } else if (state == QuoteSeen && line[i] == '"') {
            state = Quoted;
            ++i;
          } else if (state == Start && line[i] == '"') {
            state = Quoted;
            ++i;
          } else if (line.compare(i, delimiter.size(), delimiter) == 0) {
            state = Start;
            i += delimiter.size();
          } else {
            state = Text;
            ++i;
          }
        }
        text += line;
        if (text.size() + raw[last].carriageReturn > baroalt::cli::kMaxLine) {
          unclosed = Unclosed::OverLimit;
          break;
        }
        if (state != Quoted) break;
      }
      Require(record.unclosed == unclosed);
      if (unclosed == Unclosed::No) {
        Require(record.text == text && record.carriageReturn == raw[last].carriageReturn);
        // A record ends outside quotes: none of its fields' quotes is left open.
        Require(!record.fault.unclosed);
        first = last + 1;
      } else {
        Require(record.text == raw[first].text && record.carriageReturn == raw[first].carriageReturn);
        Require(record.fault.field != 0);
        Require(!baroalt::cli::QuoteOpenAtEnd(record.text + '"', delimiter, false));
        ++first;
      }
    }
    Require(!reader.Next(record));
  }
  std::fclose(in);
  std::fclose(sink);
}

// What a stream wrote, its lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    Require(end != std::string_view::npos);  // every line ends
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace baroalt;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  std::vector<std::string> words{"baroalt-cli"};
  std::string_view input = all;
  if (nul == std::string_view::npos) {
    words.insert(words.end(), {"pressure", "--field=1"});
  } else {
    for (std::string_view rest = all.substr(0, nul); !rest.empty();) {
      const std::size_t end = rest.find('\n');
      words.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    input = all.substr(nul + 1);
  }
  DecimalSeparator separator(".");
  if (words.size() > 1 && words[1] == ",") {
    separator = DecimalSeparator(",");
    words.erase(words.begin() + 1);
  }

  // Stdin through a pipe, as the companion reads it: by its descriptor.
  int pipeEnds[2];
  Require(pipe(pipeEnds) == 0);
  Require(input.size() < 65536);  // within the pipe's buffer: written before the run
  Require(write(pipeEnds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()));
  close(pipeEnds[1]);
  std::FILE* in = fdopen(pipeEnds[0], "r");
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0;
  std::size_t errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  const int status = cli::Run(words, separator, in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  const std::string_view outView(outText, outSize);
  const std::string_view errView(errText, errSize);

  Require(status == 0 || status == 1 || status == 2);
  if (status == 2) Require(outView.empty());
  for (const std::string_view line : Lines(errView)) {
    if (line == "Try 'baroalt-cli --help' for more information.") continue;
    Require(line.substr(0, 13) == "baroalt-cli: ");
    Require(Plain(line) && Shown(line.substr(13)));
  }
  Lines(outView);
  std::free(outText);
  std::free(errText);

  // The reader, the splitting and the escaping on their own.
  CheckLines(input);
  for (const std::string_view delimiter : {"", ",", "\t", ";;", "\xC2\xA7"}) {
    for (const std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{1000}})
      CheckSplit(input, delimiter, most);
  }
  for (const std::string_view delimiter : {",", "\xC2\xA7"}) CheckRecords(input, delimiter, 3);
  std::string escaped;
  cli::AppendEscaped(escaped, input);
  Require(Plain(escaped) && Shown(escaped) && Unescaped(escaped) == input);
  return 0;
}
