#pragma once
// One entry as a directory server sent it: its distinguished name and the raw values of the
// attributes that were asked for, found by name in any case.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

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
    void add(const QString& name, QList<QByteArray> values) {
        m_attributes.insert(name.toLower(), {name, std::move(values)});
    }
    // nullptr when the entry holds no value of that attribute.
    const LdapAttribute* find(const QString& name) const {
        auto it = m_attributes.constFind(name.toLower());
        return it == m_attributes.constEnd() || it->values.isEmpty() ? nullptr : &*it;
    }
    QString text(const QString& name) const {
        const LdapAttribute* a = find(name);
        return a ? QString::fromUtf8(a->values.front()) : QString();
    }
    const QHash<QString, LdapAttribute>& attributes() const { return m_attributes; }

  private:
    QString m_dn;
    QHash<QString, LdapAttribute> m_attributes;
};

}  // namespace platform::ldap
