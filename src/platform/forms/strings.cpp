/*
 * Trims by counting past the spaces at an end and copying the rest; text of spaces alone comes
 * back empty.
 */
#include "platform/forms/strings.h"

namespace forms {

QString LTrim(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ') ++first;
    return text.mid(first);
}

QString RTrim(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return text.left(end);
}

QString Trim(const QString& text) {
    return RTrim(LTrim(text));
}

}  // namespace forms
