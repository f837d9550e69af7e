#pragma once
// Trimming of blanks alone: names, paths and version texts lose their leading and trailing
// spaces, while tabs and other white space stay part of the text.
#include <QString>

namespace core {

inline QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ') ++first;
    while (end > first && text[end - 1] == u' ') --end;
    return text.mid(first, end - first);
}

}  // namespace core
