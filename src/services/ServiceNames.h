#pragma once
// The short names of the services EnumServices listed, numbered from 1 in the order the
// computer yielded them; each list entry carries its number as item data, so an entry of a
// sorted list leads back to its service.
#include <QString>
#include <QStringList>

namespace services {

class ServiceNames {
  public:
    // Adds an element and returns its number.
    long append(const QString& name) {
        m_names.append(name);
        return static_cast<long>(m_names.size());
    }
    void set(long index, const QString& name) {
        if (index >= 1 && index <= count()) m_names[index - 1] = name;
    }
    long count() const { return static_cast<long>(m_names.size()); }
    // Empty text for a number outside 1 to count.
    QString at(long index) const {
        return index >= 1 && index <= count() ? m_names.at(index - 1) : QString();
    }

  private:
    QStringList m_names;
};

}  // namespace services
