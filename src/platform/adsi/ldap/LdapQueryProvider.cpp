/*
 * A command is parsed, matched by its base to one of the given domains and run there as a search,
 * whose entries become rows one at a time. RealDomainQueries picks the domain and starts the
 * search; ServerRows owns the cursor and fills a row when the caller asks for one. Rows follow the
 * command's own columns, while the server gets the reduced list from serverAttributes, so the two
 * lists can differ. A base that no domain holds goes to the fallback provider.
 */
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

// Keeps just the current entry, which the following next() overwrites; the cells are built from it
// before next() returns.
class ServerRows final : public directory::RowSource {
  public:
    ServerRows(std::unique_ptr<SearchCursor> cursor, const QStringList& columns)
        : m_cursor(std::move(cursor)) {
        // What each column is, looked up once for the whole listing.
        for (const QString& name : columns) {
            // A column counts as an attribute unless its name is one of the two whose value comes
            // from the entry's name.
            Column c{name, Column::Attribute, syntaxOf(name)};
            if (named(name, "ADsPath"))
                c.kind = Column::Path;
            else if (named(name, "distinguishedName"))
                c.kind = Column::Dn;
            m_columns.push_back(std::move(c));
        }
    }

    bool next(directory::Row& row) override {
        // At the end the caller's row is left as it was.
        if (!m_cursor->next(m_entry)) return false;
        row.columns.clear();
        row.columns.reserve(m_columns.size());
        for (const Column& c : m_columns) row.columns.emplace_back(c.name, cell(c));
        return true;
    }

  private:
    struct Column {
        QString name;
        enum Kind { Attribute, Path, Dn } kind;
        Syntax syntax;
    };

    // An attribute the entry lacks, or holds without values, gives null rather than no cell, so
    // every row has the same columns in the same order.
    Variant cell(const Column& c) const {
        switch (c.kind) {
            case Column::Path:
                return Variant(ldapPath(m_entry.dn()));
            case Column::Dn:
                return Variant(m_entry.dn());
            case Column::Attribute:
                break;
        }
        const LdapAttribute* a = m_entry.find(c.name);
        return a ? toVariant(*a, c.syntax) : Variant::null();
    }

    std::unique_ptr<SearchCursor> m_cursor;
    std::vector<Column> m_columns;
    LdapEntry m_entry;
};

SearchScope scopeOf(ado::Scope s) {
    switch (s) {
        case ado::Scope::Base:
            return SearchScope::Base;
        case ado::Scope::OneLevel:
            return SearchScope::OneLevel;
        // Leaves for the return below, which also serves a value outside the enum; without a
        // default, a compiler can warn about a newly added scope.
        case ado::Scope::Subtree:
            break;
    }
    return SearchScope::Subtree;
}

// The attributes to ask the server for: the named ones it holds, each once.
QStringList serverAttributes(const QStringList& columns) {
    // This refuses "*", which LDAP reads as all attributes, and options such as
    // "member;range=0-1".
    static const QRegularExpression description(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*$"));
    QStringList out;
    for (const QString& c : columns) {
        // ServerRows builds this one from the entry's name. If it is the only column the list
        // stays empty, for which PagedSearch asks for no attributes.
        if (named(c, "ADsPath")) continue;
        if (!description.match(c).hasMatch())
            throw DirError(err::E_ADS_BAD_PARAMETER,
                           QStringLiteral("\"%1\" is no attribute name.").arg(c.left(80)));
        // "cn, CN, mail" asks for cn and mail, yet the row still has three columns, since the
        // lookup in the entry ignores case.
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
            // The first domain that holds the base wins. A base that is no LDAP path matches none
            // and falls through to the fallback.
            if (!base || !d->holds(*base)) continue;
            auto cursor =
                d->connection().search(*base, scopeOf(command.scope), command.filter->ldapText(),
                                       serverAttributes(command.attributes));
            return std::make_unique<ServerRows>(std::move(cursor), command.attributes);
        }
        if (!m_fallback) throw DirError(err::E_ADS_BAD_PATHNAME);
        // Made at the first command that needs it and kept for later ones; if the factory throws,
        // the next such command tries again.
        if (!m_next) m_next = m_fallback();
        return m_next->execute(commandText);
    }

  private:
    std::vector<DomainPtr> m_domains;
    directory::QueryProviderFactory m_fallback;
    std::shared_ptr<directory::QueryProvider> m_next;
};

}  // namespace

// Only stores its arguments; no search runs and no fallback is made until a command is executed.
std::shared_ptr<directory::QueryProvider> makeRealDomainQueryProvider(
    std::vector<DomainPtr> domains, directory::QueryProviderFactory fallback) {
    return std::make_shared<RealDomainQueries>(std::move(domains), std::move(fallback));
}

}  // namespace platform::ldap
