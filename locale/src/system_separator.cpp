// SPDX-License-Identifier: MIT
#include "baroalt/locale/system_separator.h"

#include <QLocale>
#include <QString>

namespace baroalt {

DecimalSeparator SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  // One character, possibly a surrogate pair; the separator type rejects more.
  return DecimalSeparator(point.toUtf8().toStdString());
}

}  // namespace baroalt
