// SPDX-License-Identifier: MIT
#include "baroalt/locale/system_separator.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace baroalt {

namespace {

// The locale name the C library would take for LC_NUMERIC from the
// environment: the first of LC_ALL, LC_NUMERIC, LANG that is set and not
// empty; "C" when none is.
const char* NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// `text` in `codeset` as UTF-8, or "" when it cannot be converted.
std::string ToUtf8(const std::string& text, const char* codeset) {
  const iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in = text;
  char utf8[16];
  char* from = in.data();
  std::size_t left = in.size();
  char* to = utf8;
  std::size_t room = sizeof utf8;
  const bool converted = iconv(converter, &from, &left, &to, &room) != static_cast<std::size_t>(-1) && left == 0;
  iconv_close(converter);
  return converted ? std::string(utf8, static_cast<std::size_t>(to - utf8)) : std::string();
}

}  // namespace

DecimalSeparator SystemDecimalSeparator() {
  // A locale object of its own: the process's locale stays as it is.
  const char* name = NumericLocaleName();
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return DecimalSeparator();
  std::string point = nl_langinfo_l(RADIXCHAR, numeric);
  freelocale(numeric);
  if (point.size() != 1 || static_cast<unsigned char>(point[0]) >= 0x80) {
    // Outside ASCII it is in that locale's character set.
    const locale_t ctype = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (ctype == static_cast<locale_t>(0)) return DecimalSeparator();
    const char* codeset = nl_langinfo_l(CODESET, ctype);
    if (std::strcmp(codeset, "UTF-8") != 0) point = ToUtf8(point, codeset);
    freelocale(ctype);
  }
  // One character; the separator type turns anything else into ".".
  return DecimalSeparator(point);
}

}  // namespace baroalt
