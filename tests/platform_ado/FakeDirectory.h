/*
 * Serves searches from a list of entries that the test builds. A search walks the whole list,
 * keeps the entries within the requested scope and returns a cursor that yields them in the order
 * they were added, so expected results follow that order. The cursor points into the directory's
 * own list: finish adding before searching, and keep the directory alive while a cursor is in use.
 * Filtering is left to the caller, and a hint never narrows the result.
 */
#pragma once
// An in-memory directory store for the query provider's tests: a handful of objects under
// DC=corp,DC=example, searched by distinguished name, remembering the last hint it was given.
#include <QList>
#include <QMap>
#include <QString>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/ado/SearchBackend.h"

namespace testsupport {

class FakeEntry : public platform::ado::SearchEntry {
  public:
    FakeEntry(QString dn, QMap<QString, directory::Variant> attributes) : m_dn(std::move(dn)) {
        // Keys are stored in lower case and attribute() lowers the name it is given, so
        // sAMAccountName and SAMACCOUNTNAME find the same value.
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            m_attributes.insert(it.key().toLower(), it.value());
        // Inserted last, so it replaces any adspath among the given attributes. It has to use
        // m_dn, because dn has already been moved from.
        m_attributes.insert(QStringLiteral("adspath"), QStringLiteral("LDAP://") + m_dn);
    }
    std::optional<directory::Variant> attribute(const QString& name) const override {
        const auto it = m_attributes.constFind(name.toLower());
        if (it == m_attributes.cend()) return std::nullopt;
        return *it;
    }
    const QString& dn() const { return m_dn; }
    // Drops everything up to the first comma: CN=Users,DC=corp,DC=example gives
    // DC=corp,DC=example, and a name without a comma gives an empty string.
    QString parentDn() const { return m_dn.section(u',', 1); }

  private:
    QString m_dn;
    QMap<QString, directory::Variant> m_attributes;
};

class FakeDirectory : public platform::ado::SearchBackend {
  public:
    void add(const QString& dn, QMap<QString, directory::Variant> attributes) {
        m_entries.append(FakeEntry(dn, std::move(attributes)));
    }

    std::unique_ptr<platform::ado::SearchCursor> search(const QString& base,
                                                        platform::ado::Scope scope) override {
        ++searches;
        if (!base.startsWith(QLatin1String("LDAP://"), Qt::CaseInsensitive))
            throw directory::DirError(directory::err::E_ADS_BAD_PATHNAME);
        const QString baseDn = base.mid(7);
        auto cursor = std::make_unique<Cursor>();
        // Whether the base exists is tracked apart from what is in scope: a one-level search below
        // Alice finds nothing yet succeeds, while a base with no entry of its own fails even if
        // entries lie beneath it.
        bool baseFound = false;
        for (const FakeEntry& entry : m_entries) {
            baseFound = baseFound || sameDn(entry.dn(), baseDn);
            if (inScope(entry, baseDn, scope)) cursor->entries.append(&entry);
        }
        if (!baseFound) throw directory::DirError(directory::err::E_DS_NO_SUCH_OBJECT);
        return cursor;
    }

    std::unique_ptr<platform::ado::SearchCursor> searchHinted(
        const QString& base, platform::ado::Scope scope,
        const platform::ado::SearchHint& hint) override {
        // Stored before the search runs, so it is kept even when the search throws. The count goes
        // up once, in search().
        lastHint = hint;
        return search(base, scope);
    }

    platform::ado::SearchHint lastHint;
    int searches = 0;

  private:
    struct Cursor : platform::ado::SearchCursor {
        QList<const FakeEntry*> entries;
        qsizetype next_ = 0;
        const platform::ado::SearchEntry* next() override {
            return next_ < entries.size() ? entries[next_++] : nullptr;
        }
    };

    static bool sameDn(const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    static bool inScope(const FakeEntry& entry, const QString& baseDn, platform::ado::Scope scope) {
        switch (scope) {
            case platform::ado::Scope::Base:
                return sameDn(entry.dn(), baseDn);
            case platform::ado::Scope::OneLevel:
                return sameDn(entry.parentDn(), baseDn);
            case platform::ado::Scope::Subtree:
                // The comma in front of the base makes the match start at a whole component:
                // DC=xcorp,DC=example is not below DC=corp,DC=example.
                return sameDn(entry.dn(), baseDn) ||
                       entry.dn().endsWith(QLatin1Char(',') + baseDn, Qt::CaseInsensitive);
        }
        return false;
    }

    QList<FakeEntry> m_entries;
};

// The small domain most tests search: a container, two people, one odd name, a computer,
// a group.
inline std::shared_ptr<FakeDirectory> makeCorpDirectory() {
    using directory::Variant;
    using directory::VariantList;
    const QString schema = QStringLiteral(",CN=Schema,CN=Configuration,DC=corp,DC=example");
    const VariantList userClasses{"top", "person", "organizationalPerson", "user"};
    auto d = std::make_shared<FakeDirectory>();
    d->add("DC=corp,DC=example",
           {{"name", "corp"}, {"objectClass", VariantList{"top", "domainDNS"}}});
    d->add("CN=Users,DC=corp,DC=example",
           {{"name", "Users"}, {"objectClass", "container"}, {"isCriticalSystemObject", true}});
    // The date counts days from 30 December 1899, with .5 for noon. The objectGUID bytes include
    // 0x28, an opening parenthesis, which a filter has to escape.
    d->add("CN=Alice Smith,CN=Users,DC=corp,DC=example",
           {{"name", "Alice Smith"},
            {"sAMAccountName", "alice"},
            {"description", "Sales lead"},
            {"objectClass", userClasses},
            {"objectCategory", "CN=Person" + schema},
            {"userAccountControl", int32_t(512)},
            {"logonCount", int64_t(42)},
            {"whenCreated", Variant::date(45322.5)},  // 31 January 2024, noon
            {"objectGUID", QByteArray("\x01\x28\xff", 3)}});
    // Bob's objectCategory is a plain word instead of a full name, and his description has two
    // values. 514 is 512 + 2, and no other userAccountControl here has bit 2 set.
    d->add("CN=Bob Jones,CN=Users,DC=corp,DC=example",
           {{"name", "Bob Jones"},
            {"sAMAccountName", "bob"},
            {"description", VariantList{"Night shift", "Help desk"}},
            {"objectClass", userClasses},
            {"objectCategory", "person"},
            {"userAccountControl", int32_t(514)},
            {"logonCount", int64_t(7)}});
    d->add("CN=Carol (A*B),CN=Users,DC=corp,DC=example", {{"name", "Carol (A*B)"},
                                                          {"sAMAccountName", "carol"},
                                                          {"description", "a*b \\ (x)"},
                                                          {"objectClass", userClasses},
                                                          {"objectCategory", "CN=Person" + schema},
                                                          {"userAccountControl", int32_t(66048)}});
    // CN=Computers has no entry of its own: a subtree search from the domain finds WS01, but one
    // based at CN=Computers throws E_DS_NO_SUCH_OBJECT.
    d->add("CN=WS01,CN=Computers,DC=corp,DC=example",
           {{"name", "WS01"},
            {"sAMAccountName", "WS01$"},
            {"description", "Bob's desk"},
            {"objectClass", VariantList{"top", "computer"}},
            {"objectCategory", "CN=Computer" + schema},
            {"userAccountControl", int32_t(4096)}});
    // The groupType -2147483646 has the same 32 bits as the unsigned 2147483650, which is
    // 2147483648 + 2.
    d->add("CN=Sales,OU=Staff,DC=corp,DC=example",
           {{"name", "Sales"},
            {"sAMAccountName", "Sales"},
            {"objectClass", VariantList{"top", "group"}},
            {"objectCategory", "CN=Group" + schema},
            {"groupType", int32_t(-2147483646)},
            {"member", VariantList{"CN=Alice Smith,CN=Users,DC=corp,DC=example"}}});
    return d;
}

}  // namespace testsupport
