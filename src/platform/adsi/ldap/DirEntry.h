#pragma once
// The property cache of one entry of a real domain, shared by its LDAP and WinNT views:
// attributes read from the server when first asked for, changes kept until SetInfo sends
// them in one modify, and the password operations, which need an encrypted connection.
#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <optional>

#include "platform/adsi/MemberTables.h"
#include "platform/adsi/ldap/LdapEntry.h"
#include "platform/adsi/ldap/RealDomain.h"

namespace platform::ldap {

class DirEntry final : public adsi::AttributeAccess {
  public:
    // An entry that exists at dn; entry holds what a search already brought.
    DirEntry(DomainPtr domain, QString dn, LdapEntry entry = LdapEntry());
    // An entry to be created by the first save(), of that LDAP class.
    static std::shared_ptr<DirEntry> created(DomainPtr domain, QString dn, QString objectClass);

    const DomainPtr& domain() const { return m_domain; }
    const QString& dn() const { return m_dn; }
    bool isNew() const { return m_new; }
    // The most specific class: "user", "group", "computer", "organizationalUnit" ...
    QString objectClass() const;

    std::optional<directory::Variant> attribute(const QString& name) const override;
    void setAttribute(const QString& name, const directory::Variant& value) override;
    int minPasswordLength() const override { return m_domain->minPasswordLength(); }
    int maxPasswordAgeDays() const override { return m_domain->maxPasswordAgeDays(); }

    // Loads these attributes in one read (they replace what the cache held of them).
    void load(const QStringList& names) const;
    // Forgets what was read, so that the next access asks the server again.
    void refresh();
    void save();
    void setPassword(const QString& password);
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void renamed(const QString& newDn) { m_dn = newDn; }

  private:
    DirEntry(DomainPtr domain, QString dn, bool isNew);
    void requireEncrypted() const;
    bool cannotChangePassword() const;
    void setCannotChangePassword(bool denied);

    DomainPtr m_domain;
    QString m_dn;
    bool m_new = false;
    QString m_newClass;
    mutable LdapEntry m_entry;
    mutable QSet<QString> m_asked;  // lower-case names read from the server
    std::map<QString, std::pair<QString, directory::Variant>> m_changes;  // by lower-case name
    std::optional<QString> m_newPassword;
    mutable std::optional<bool> m_cannotChange;
    WritePin m_pin;  // the controller this entry's writes went to
};

using EntryPtr = std::shared_ptr<DirEntry>;

// The attributes a view of a user, group or computer reads at once.
const QStringList& accountAttributes();

}  // namespace platform::ldap
