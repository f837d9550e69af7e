#include "platform/adsi/embedded/EmbeddedSearch.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/LdapObject.h"
#include "platform/adsi/embedded/Network.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

namespace {

class Entry final : public ado::SearchEntry {
  public:
    void set(directory::ObjectPtr object) {
        m_object = std::move(object);
        m_stored = static_cast<StoredObject*>(m_object.get());
    }
    std::optional<directory::Variant> attribute(const QString& name) const override {
        return ldapAttribute(*m_stored, name);
    }

  private:
    directory::ObjectPtr m_object;
    StoredObject* m_stored = nullptr;
};

class Cursor final : public ado::SearchCursor {
  public:
    Cursor(std::shared_ptr<Network> net, std::unique_ptr<RowCursor> rows,
           ado::SearchHint guaranteed = {})
        : m_net(std::move(net)), m_rows(std::move(rows)), m_guaranteed(std::move(guaranteed)) {}
    ado::SearchHint guaranteed() const override { return m_guaranteed; }
    const ado::SearchEntry* next() override {
        while (std::optional<ObjectRow> row = m_rows->next()) {
            if (directory::ObjectPtr object = m_net->ldapObject(std::move(*row))) {
                m_entry.set(std::move(object));
                return &m_entry;
            }
        }
        return nullptr;
    }

  private:
    std::shared_ptr<Network> m_net;
    std::unique_ptr<RowCursor> m_rows;
    ado::SearchHint m_guaranteed;
    Entry m_entry;
};

// The classes an objectClass value can belong to, or none to say nothing.
QStringList classesFor(const QString& objectClass) {
    QString c = objectClass.toLower();
    if (c == QLatin1String("user") || c == QLatin1String("person") ||
        c == QLatin1String("organizationalperson"))
        return {QStringLiteral("user"), QStringLiteral("computer")};
    if (c == QLatin1String("computer") || c == QLatin1String("group") ||
        c == QLatin1String("container") || c == QLatin1String("organizationalunit") ||
        c == QLatin1String("builtindomain") || c == QLatin1String("domaindns"))
        return {c};
    return {};
}

}  // namespace

std::unique_ptr<ado::SearchCursor> EmbeddedSearch::search(const QString& baseADsPath,
                                                          ado::Scope scope) {
    return searchHinted(baseADsPath, scope, {});
}

std::unique_ptr<ado::SearchCursor> EmbeddedSearch::searchHinted(const QString& baseADsPath,
                                                                ado::Scope scope,
                                                                const ado::SearchHint& hint) {
    if (!baseADsPath.startsWith(QLatin1String("LDAP://"), Qt::CaseInsensitive))
        throw DirError(err::E_ADS_BAD_PATHNAME);
    directory::ObjectPtr base = m_net->bindLdap(baseADsPath);
    auto* stored = dynamic_cast<StoredObject*>(base.get());
    if (!stored) throw DirError(err::E_ADS_BAD_PATHNAME);
    const ObjectRow& row = stored->row();
    QStringList classes = classesFor(hint.objectClass);
    Store& store = m_net->store();
    std::unique_ptr<RowCursor> rows;
    // The category column holds the short name of each object's objectCategory, so a
    // subtree selected on it holds exactly the objects of that category.
    ado::SearchHint guaranteed;
    switch (scope) {
        case ado::Scope::Base:
            rows = store.self(row.id, true);
            break;
        case ado::Scope::OneLevel:
            rows = store.children(row.id, Scope::Directory, classes, true);
            break;
        case ado::Scope::Subtree:
            rows = store.subtree(row.pathKey, hint.objectCategory, classes, true);
            guaranteed.objectCategory = hint.objectCategory;
            break;
    }
    rows->readOnlyWhatSearchesUse();
    return std::make_unique<Cursor>(m_net, std::move(rows), std::move(guaranteed));
}

}  // namespace platform::embedded
