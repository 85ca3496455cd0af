// SPDX-License-Identifier: MIT
#include "messages.h"

#include "baroalt/cli/cli.h"

#include <clocale>
#include <cstdint>
#include <vector>

namespace baroalt::cli {

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> words) {
  std::string text;
  text.reserve(pattern.size() + 32);
  std::size_t next = 0;  // the word a plain %s takes
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    std::size_t at = i + 1;
    std::size_t number = 0;
    while (at < pattern.size() && pattern[at] >= '1' && pattern[at] <= '9') {
      number = number * 10 + static_cast<std::size_t>(pattern[at] - '0');
      ++at;
    }
    if (at == pattern.size()) {
      text += pattern.substr(i);  // a "%" and digits that end the pattern: as written
      break;
    }
    if (pattern[at] == '%' && number == 0) {
      text += '%';
    } else if (number != 0 && pattern.compare(at, 2, "$s") == 0) {
      if (number <= words.size()) text += words.begin()[number - 1];
      ++at;
    } else if (number == 0 && pattern[at] == 's') {
      if (next < words.size()) text += words.begin()[next++];
    } else {
      text += pattern[i];  // not a conversion: as written
      continue;
    }
    i = at;
  }
  return text;
}

void UseUserLanguage(const char* folder) {
  std::setlocale(LC_MESSAGES, "");
  // The C library's own messages (strerror) in the language's characters.
  std::setlocale(LC_CTYPE, "");
  bindtextdomain(kTextDomain, folder);
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

namespace {

// The code point at `at`, which it moves past; a byte that starts no UTF-8
// character is taken alone.
char32_t Decode(std::string_view text, std::size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at++]);
  const int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t code = more == 0 ? byte : byte & (0x3F >> more);
  for (int k = 0; k < more && at < text.size(); ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return code;
}

bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Punctuation no line starts with, and that no line ends with.
// Small kana and the prolonged sound mark count as closing.
bool Closing(char32_t c) {
  return std::u32string_view(U".,:;)!?、。，．）」』〕！？ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ").find(c) !=
         std::u32string_view::npos;
}
bool Opening(char32_t c) { return std::u32string_view(U"(（「『〔").find(c) != std::u32string_view::npos; }

struct Piece {
  std::string text;
  std::size_t width = 0;
  bool spaceBefore = false;
};

// The pieces of one paragraph, between which a line may break.
std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  bool space = false;      // a space before this character
  bool afterWide = false;  // a wide character before it
  bool glued = false;      // an opening bracket before it
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = Decode(text, at);
    if (c == U' ') {
      space = true;
      continue;
    }
    const bool wide = Wide(c);
    const bool starts = pieces.empty() || space || (!Closing(c) && !glued && (wide || afterWide));
    if (starts) pieces.push_back({{}, 0, space});
    pieces.back().text += text.substr(start, at - start);
    pieces.back().width += wide ? 2u : 1u;
    space = false;
    afterWide = wide;
    glued = Opening(c);
  }
  return pieces;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) width += Wide(Decode(text, at)) ? 2u : 1u;
  return width;
}

std::string Wrapped(std::string_view first, std::string_view text, std::size_t indent, std::size_t width) {
  std::string out(first);
  std::size_t column = DisplayWidth(first);
  const auto newLine = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
    out.append(indent, ' ');
    column = indent;
  };
  if (!first.empty() && column >= indent) {
    newLine();
  } else {
    out.append(indent - column, ' ');
    column = indent;
  }
  bool lineEmpty = true;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    if (from > 0) {
      newLine();
      lineEmpty = true;
    }
    for (const Piece& piece : Pieces(text.substr(from, end - from))) {
      const std::size_t gap = !lineEmpty && piece.spaceBefore ? 1 : 0;
      if (!lineEmpty && column + gap + piece.width > width) {
        newLine();
        lineEmpty = true;
      } else if (gap != 0) {
        out += ' ';
        ++column;
      }
      out += piece.text;
      column += piece.width;
      lineEmpty = false;
    }
    from = end + 1;
  }
  out += '\n';
  return out;
}

}  // namespace baroalt::cli
