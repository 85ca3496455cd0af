// SPDX-License-Identifier: MIT
#include "streams.h"

#include "messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "baroalt/core/utf8.h"

namespace baroalt::cli {

namespace {

// The characters that do not show and yet act: every format character (Cf),
// line separator (Zl) and paragraph separator (Zp) of Unicode 15.1. They hide
// or reorder text (zero widths, direction marks, embeddings, overrides,
// isolates, the soft hyphen, the tag characters), break a line where a log
// has none, or are the byte-order mark. Ranges in order.
constexpr char32_t kInvisible[][2] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool Invisible(char32_t c) {
  // The widest gap holds the scripts of the messages themselves: asked first.
  if (c > 0x206F && c < 0xFEFF) return false;
  // The first range that ends at or after c: c is in it or in no range.
  const auto* range = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), c,
                                       [](const auto& r, char32_t value) { return r[1] < value; });
  return range != std::end(kInvisible) && c >= (*range)[0];
}

// The length of the UTF-8 character at the start of `text` that a terminal
// shows as a character, or 0 for a byte to escape.
std::size_t PrintableLength(std::string_view text) {
  const std::size_t length = Utf8Length(text);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (length == 1) return byte(0) >= 0x20 && byte(0) != 0x7F ? 1 : 0;
  if (length == 2 && byte(0) == 0xC2 && byte(1) < 0xA0) return 0;  // C1 controls
  if (length == 0) return 0;
  char32_t c = byte(0) & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (byte(i) & 0x3Fu);
  return Invisible(c) ? 0 : length;
}

bool SamePlace(std::FILE* a, std::FILE* b) {
  struct stat first {};
  struct stat second {};
  const int fa = fileno(a);
  const int fb = fileno(b);
  if (fa < 0 || fb < 0 || fstat(fa, &first) != 0 || fstat(fb, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

void AppendEscaped(std::string& message, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Shown characters are appended a run at a time: a message is mostly them.
  std::size_t run = 0;
  while (run < text.size()) {
    const std::size_t length = PrintableLength(text.substr(run));
    if (length > 0 && text[run] != '\\') {
      run += length;
      continue;
    }
    message.append(text.data(), run);
    if (length > 0) {
      message += "\\\\";
    } else {
      const auto byte = static_cast<unsigned char>(text[run]);
      const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
      message.append(escaped, sizeof escaped);
    }
    text.remove_prefix(run + 1);
    run = 0;
  }
  message.append(text.data(), run);
}

Output::Output(std::FILE* out, std::FILE* err) : out_file_(out), err_file_(err), together_(SamePlace(out, err)) {
  out_.reserve(kBlock + 256);
}

void Output::Message(std::string_view prefix, std::string_view text) {
  std::string& to = together_ ? out_ : err_;
  to += "baroalt-cli: ";
  to += prefix;
  AppendEscaped(to, text);
  to += '\n';
  if (to.size() >= kBlock) Flush();
}

void Output::Flush() {
  // Messages first: they are in another place, and a failing stdout must not
  // take them along.
  if (!err_.empty()) {
    std::fwrite(err_.data(), 1, err_.size(), err_file_);  // nowhere else to report its failure
    std::fflush(err_file_);
    err_.clear();
  }
  if (!out_.empty()) {
    const bool written = std::fwrite(out_.data(), 1, out_.size(), out_file_) == out_.size();
    out_.clear();
    if (!written || std::fflush(out_file_) != 0) throw StreamFailure{N_("write error"), errno};
  }
}

LineReader::LineReader(std::FILE* in, Output& output) : fd_(fileno(in)), output_(output) {}

bool LineReader::Next(std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  bool ended = false;
  for (;;) {
    if (position_ == filled_ && (ended_ || !Fill())) {
      if (!any) return false;
      ended = true;
      break;
    }
    const char* start = block_.get() + position_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', filled_ - position_));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : filled_ - position_;
    any = true;
    if (!tooLong && line.size() + length > kMaxLine) {
      tooLong = true;
      line.clear();
    }
    if (!tooLong) line.append(start, length);
    position_ += length;
    if (newline) {
      ++position_;
      break;
    }
  }
  carriageReturn_ = !line.empty() && line.back() == '\r';
  if (carriageReturn_) line.pop_back();
  if (first_ && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    byteOrderMark_ = true;
    line.erase(0, 3);
    if (ended && line.empty()) return false;  // the mark alone: an empty input
  }
  first_ = false;
  return true;
}

bool LineReader::Fill() {
  // What was computed is written out before the input may keep us waiting.
  output_.Flush();
  position_ = 0;
  filled_ = 0;
  constexpr std::size_t kBlock = 1 << 16;
  if (!block_) block_.reset(new char[kBlock]);
  for (;;) {
    const ssize_t got = fd_ < 0 ? -1 : read(fd_, block_.get(), kBlock);
    if (got > 0) {
      filled_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) break;
    throw StreamFailure{N_("read error"), fd_ < 0 ? EBADF : errno};
  }
  ended_ = true;
  return false;
}

}  // namespace baroalt::cli
