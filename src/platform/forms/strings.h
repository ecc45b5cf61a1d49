// String functions of the runtime that the board calls by name.
//
// Does: removing leading and trailing spaces (U+0020 only; tabs and other
// white space stay).
#pragma once

#include <QString>

namespace forms {

QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString Trim(const QString& text);

}  // namespace forms
