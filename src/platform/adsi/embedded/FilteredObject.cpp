/*
 * Keeps the class filter as the caller spelled it, so reading it back returns the same texts; a
 * listing asks for trimmed, lower-case copies.
 */
#include "platform/adsi/embedded/FilteredObject.h"

namespace platform::embedded {

QStringList FilteredObject::Filter() const {
    if (!IsContainer()) return IADs::Filter();
    return m_filter;
}

void FilteredObject::SetFilter(const QStringList& classes) {
    if (!IsContainer()) IADs::SetFilter(classes);
    m_filter = classes;
}

QStringList FilteredObject::filterKeys() const {
    QStringList keys;
    for (const QString& c : m_filter) keys.append(c.trimmed().toLower());
    return keys;
}

}  // namespace platform::embedded
