#pragma once
// The text of a network description's bytes, refused as invalid data when they are not
// UTF-8 (a lenient reader would take the description only in part). An import reads the
// bytes themselves, checked piece by piece (DescriptionBytes).
#include <QByteArray>
#include <QString>

namespace platform::embedded {

QString networkText(const QByteArray& utf8);

}  // namespace platform::embedded
