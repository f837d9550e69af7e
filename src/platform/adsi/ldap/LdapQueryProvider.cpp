#include "platform/adsi/ldap/LdapQueryProvider.h"

#include <QRegularExpression>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/ado/SearchCommand.h"
#include "platform/adsi/ldap/AttributeSyntax.h"
#include "platform/adsi/ldap/LdapDirObject.h"

namespace platform::ldap {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

class ServerRows final : public directory::RowSource {
  public:
    ServerRows(std::unique_ptr<SearchCursor> cursor, QStringList columns)
        : m_cursor(std::move(cursor)), m_columns(std::move(columns)) {}

    bool next(directory::Row& row) override {
        LdapEntry entry;
        if (!m_cursor->next(entry)) return false;
        row.columns.clear();
        for (const QString& name : m_columns) row.columns.emplace_back(name, cell(entry, name));
        return true;
    }

  private:
    static Variant cell(const LdapEntry& entry, const QString& name) {
        if (named(name, "ADsPath")) return Variant(ldapPath(entry.dn()));
        if (named(name, "distinguishedName")) return Variant(entry.dn());
        const LdapAttribute* a = entry.find(name);
        return a ? toVariant(*a) : Variant::null();
    }

    std::unique_ptr<SearchCursor> m_cursor;
    QStringList m_columns;
};

SearchScope scopeOf(ado::Scope s) {
    switch (s) {
        case ado::Scope::Base:
            return SearchScope::Base;
        case ado::Scope::OneLevel:
            return SearchScope::OneLevel;
        case ado::Scope::Subtree:
            break;
    }
    return SearchScope::Subtree;
}

// The attributes to ask the server for: the named ones it holds, each once.
QStringList serverAttributes(const QStringList& columns) {
    static const QRegularExpression description(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*$"));
    QStringList out;
    for (const QString& c : columns) {
        if (named(c, "ADsPath")) continue;
        if (!description.match(c).hasMatch())
            throw DirError(err::E_ADS_BAD_PARAMETER,
                           QStringLiteral("\"%1\" is no attribute name.").arg(c.left(80)));
        if (!out.contains(c, Qt::CaseInsensitive)) out.append(c);
    }
    return out;
}

class RealDomainQueries final : public directory::QueryProvider {
  public:
    RealDomainQueries(std::vector<DomainPtr> domains, directory::QueryProviderFactory fallback)
        : m_domains(std::move(domains)), m_fallback(std::move(fallback)) {}

    std::unique_ptr<directory::RowSource> execute(const QString& commandText) override {
        ado::SearchCommand command = ado::parseCommand(commandText);
        std::optional<QString> base = dnOfLdapPath(command.base);
        for (const DomainPtr& d : m_domains) {
            if (!base || !d->holds(*base)) continue;
            auto cursor =
                d->connection().search(*base, scopeOf(command.scope), command.filter->ldapText(),
                                       serverAttributes(command.attributes));
            return std::make_unique<ServerRows>(std::move(cursor), command.attributes);
        }
        if (!m_fallback) throw DirError(err::E_ADS_BAD_PATHNAME);
        if (!m_next) m_next = m_fallback();
        return m_next->execute(commandText);
    }

  private:
    std::vector<DomainPtr> m_domains;
    directory::QueryProviderFactory m_fallback;
    std::shared_ptr<directory::QueryProvider> m_next;
};

}  // namespace

std::shared_ptr<directory::QueryProvider> makeRealDomainQueryProvider(
    std::vector<DomainPtr> domains, directory::QueryProviderFactory fallback) {
    return std::make_shared<RealDomainQueries>(std::move(domains), std::move(fallback));
}

}  // namespace platform::ldap
