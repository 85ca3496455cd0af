// SPDX-License-Identifier: MIT
// The companion's texts in the user's language, through GNU gettext's
// catalogue (po/). A text is written once, in English, where it is used, and
// marked there: _("...") where it is shown, N_("...") where a table keeps it
// (shown through _(...) later). xgettext collects the marks into
// po/baroalt-cli.pot (`cmake --build BUILD --target pot`, which also merges
// the template into each po/LANG.po); a text without its translation fails
// the tests. A text with words filled in writes them as printf does, %s in
// order or %1$s, %2$s... where a translation reorders them.
#pragma once

#include <libintl.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace baroalt::cli {

inline constexpr const char* kTextDomain = "baroalt-cli";

inline const char* Translated(const char* text) { return dgettext(kTextDomain, text); }

// The singular or plural form for `count`, as the language counts.
inline const char* TranslatedCount(const char* one, const char* many, unsigned long count) {
  return dngettext(kTextDomain, one, many, count);
}

// `pattern` with its %s (in order) or %N$s (the Nth word) replaced by the
// words; %% is "%".
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> words);

// How many terminal columns `text` (UTF-8) takes: two for East Asian wide
// and fullwidth characters, one for the others.
std::size_t DisplayWidth(std::string_view text);

// `text` as lines of at most `width` columns (one word wider than that
// alone on its line), each after `indent` spaces, the first after `first`
// instead, which it pads to the indent, or puts on a line of its own when it
// reaches it; broken where words end: at spaces, and beside wide characters
// but not before closing punctuation nor after an opening bracket. A "\n" in
// `text` starts a new line. Every line ends in "\n".
std::string Wrapped(std::string_view first, std::string_view text, std::size_t indent, std::size_t width);

}  // namespace baroalt::cli

#define _(text) ::baroalt::cli::Translated(text)
#define N_(text) text
#define P_(one, many, count) ::baroalt::cli::TranslatedCount(one, many, count)
