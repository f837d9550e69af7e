#pragma once
// One entry as a directory server sent it: its distinguished name and the raw values of the
// attributes that were asked for, found by name in any case. An entry holds a few attributes,
// so they are kept in a short list rather than a hash.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace platform::ldap {

struct LdapAttribute {
    QString name;  // as the server spells it
    QList<QByteArray> values;
};

class LdapEntry {
  public:
    LdapEntry() = default;
    explicit LdapEntry(QString dn) : m_dn(std::move(dn)) {}

    const QString& dn() const { return m_dn; }
    // Adds the attribute, or replaces the values of one of that name.
    void add(const QString& name, QList<QByteArray> values) {
        if (LdapAttribute* a = slot(name)) {
            a->values = std::move(values);
            return;
        }
        m_attributes.push_back({name, std::move(values)});
    }
    // nullptr when the entry holds no value of that attribute.
    const LdapAttribute* find(QStringView name) const {
        for (const LdapAttribute& a : m_attributes) {
            if (a.name.compare(name, Qt::CaseInsensitive) == 0)
                return a.values.isEmpty() ? nullptr : &a;
        }
        return nullptr;
    }
    QString text(QStringView name) const {
        const LdapAttribute* a = find(name);
        return a ? QString::fromUtf8(a->values.front()) : QString();
    }
    const std::vector<LdapAttribute>& attributes() const { return m_attributes; }

  private:
    LdapAttribute* slot(QStringView name) {
        for (LdapAttribute& a : m_attributes) {
            if (a.name.compare(name, Qt::CaseInsensitive) == 0) return &a;
        }
        return nullptr;
    }

    QString m_dn;
    std::vector<LdapAttribute> m_attributes;
};

}  // namespace platform::ldap
