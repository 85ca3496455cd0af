// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace baroalt::cli {

// An input line longer than this fails as that line, and is never held whole.
// The fuzz build lowers it, so that its short inputs reach it.
#ifdef BAROALT_MAX_LINE
inline constexpr std::size_t kMaxLine = BAROALT_MAX_LINE;
#else
inline constexpr std::size_t kMaxLine = std::size_t{1} << 20;
#endif

// Standard output or input failed: the run ends at once with status 1.
struct StreamFailure {
  const char* what;  // marked with N_
  int error;
};

// `text` with every byte that a terminal could act on or not show written as
// "\xHH" (C0 controls, DEL, the C1 controls U+0080..U+009F, bytes that are
// not UTF-8, and Unicode 15.1's format characters and line and paragraph
// separators, which hide, reorder or break text), and "\" as "\\", so that a
// message shows exactly the bytes of a bad line and never moves the cursor,
// retitles or rings the terminal.
void AppendEscaped(std::string& message, std::string_view text);

// Standard output and the messages for standard error, held and written
// together at the points where the run would otherwise wait (before reading
// more input) and at its end; a block at a time while there is no wait. When
// both go to the same place (one terminal, file or pipe) the messages are
// written in their place among the lines through standard output, so that
// they stay in order without a write per message. Every write is checked.
class Output {
 public:
  Output(std::FILE* out, std::FILE* err);
  void Line(std::string_view text) {
    out_ += text;
    out_ += '\n';
    if (out_.size() >= kBlock) Flush();
  }
  // A line with what goes before and after its text, written as one.
  void Line(std::string_view before, std::string_view text, std::string_view end) {
    out_ += before;
    out_ += text;
    out_ += end;
    if (out_.size() >= kBlock) Flush();
  }
  void Text(std::string_view text) {
    out_ += text;
    if (out_.size() >= kBlock) Flush();
  }
  // One message line, "baroalt-cli: " and the newline added; `prefix` as it
  // is, `text` escaped.
  void Message(std::string_view prefix, std::string_view text);
  void Flush();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::FILE* out_file_;
  std::FILE* err_file_;
  bool together_;
  std::string out_;
  std::string err_;
};

// The lines of an input stream without their "\n", and a "\r" at the end of
// a line dropped also where the last line has no "\n"; a UTF-8 byte-order
// mark at the very start is no part of line 1. Reads what the input has (a
// line as soon as it is complete, from a terminal or a slow pipe) and lets
// `output` write out what was computed before it waits for more. Memory
// stays flat however long the input or a line is.
class LineReader {
 public:
  LineReader(std::FILE* in, Output& output);

  // The next line, or false at the end. A line over kMaxLine bytes comes back
  // empty with `tooLong` set, its bytes read and dropped.
  bool Next(std::string& line, bool& tooLong);
  // Whether the line last read ended in "\r" (before its "\n", if any), and
  // whether a byte-order mark stood before line 1: what field mode writes back.
  bool CarriageReturn() const { return carriageReturn_; }
  bool ByteOrderMark() const { return byteOrderMark_; }

 private:
  bool Fill();

  int fd_;
  Output& output_;
  std::unique_ptr<char[]> block_;  // made at the first read: one call with operands only needs none
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool first_ = true;
  bool carriageReturn_ = false;
  bool byteOrderMark_ = false;
};

}  // namespace baroalt::cli
