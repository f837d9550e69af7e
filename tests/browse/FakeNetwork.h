/*
 * Keeps a list of plain domain records and answers the program's directory calls from it. The
 * constructor registers callbacks for binding, for the computer query and for the system services,
 * and all of them read the records at the moment of the call, so a test may edit domains() between
 * calls. Binding builds fresh objects that no longer follow the records afterwards. Commands and
 * paths are recorded before they are answered, so failed ones are on record too. The registrations
 * are global and refer to this object, so it must outlive their use and only one should exist at a
 * time.
 */
#pragma once
// A small in-memory network for the browsing tests: NT domains seen through "WinNT:", AD
// domains seen through "LDAP:" and, by their NetBIOS name, through "WinNT:"; the computer
// query of the query provider; and the domain-controller lookup. Domains and computers can
// be made unreachable. Installed for the lifetime of the object.
#include <QStringList>
#include <cstring>
#include <memory>
#include <vector>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/IADs.h"
#include "directory/Query.h"
#include "directory/SystemServices.h"
#include "directory/Variant.h"

namespace browsetest {

// The constructor's defaults let an NT computer be written as just its name in braces, while an AD
// computer also needs its container.
struct FakeComputer {
    FakeComputer(QString n, QString c = {}, directory::Variant d = {})
        : name(std::move(n)), container(std::move(c)), description(std::move(d)) {}
    QString name;                    // WinNT name, also the CN
    QString container;               // AD only: the RDNs above it, such as "CN=Computers"
    directory::Variant description;  // AD only
    // Only binding to the computer's own path fails; its domain and the computer query still list
    // it.
    bool unreachable = false;
};

// One record serves both views: an NT domain is seen through "WinNT:" alone, an AD domain through
// both providers.
struct FakeDomain {
    bool ad = false;
    QString name;  // NetBIOS name
    QString dn;    // AD only
    QString pdc;   // empty: no controller found
    std::vector<FakeComputer> computers;
    // Binding to the domain and querying it fail, while the provider still lists it and the
    // controller lookup still answers.
    bool unreachable = false;

    QString winNtPath() const { return QStringLiteral("WinNT://") + name; }
    QString ldapPath() const { return QStringLiteral("LDAP://") + dn; }
    QString computerLdapPath(const FakeComputer& c) const {
        return QStringLiteral("LDAP://CN=") + c.name + QLatin1Char(',') + c.container +
               QLatin1Char(',') + dn;
    }
};

class FakeNetwork {
  public:
    explicit FakeNetwork(std::vector<FakeDomain> domains);
    ~FakeNetwork();
    // The registered callbacks hold the address of this object, so a copy would not be the network
    // they answer from.
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    // A network with one NT domain and one AD domain, the one most tests use:
    // SALES (controller SALESPDC; SALESPDC, SALESWS1, SALESWS2) and corp.example
    // (DC1 under OU=Domain Controllers, WS01 and WS02 under CN=Computers).
    static std::vector<FakeDomain> standard();

    // A live reference: a change made here shows in the next bind, query or controller lookup.
    std::vector<FakeDomain>& domains() { return m_domains; }
    // Every command text the query provider ran.
    QStringList commands;
    // Every path bound, in order.
    QStringList bound;

    directory::ObjectPtr bind(const QString& path);

  private:
    std::vector<FakeDomain> m_domains;
    // The services in place before this network, kept for delegation and put back by the
    // destructor.
    std::shared_ptr<directory::SystemServices> m_previousServices;
};

namespace detail {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;

// A directory object with a name, a class, a path and children, and no stored attributes. Writes
// are accepted and dropped, so code under test may call them but cannot read anything back.
class Object final : public directory::IADs {
  public:
    QString name, cls, path;
    std::vector<ObjectPtr> kids;
    QStringList filter;

    QString Name() const override { return name; }
    QString Class() const override { return cls; }
    QString ADsPath() const override { return path; }
    QString GUID() const override { return {}; }
    QString Parent() const override { return {}; }
    QString Schema() const override { return {}; }
    // Fails for every name, as a directory does for an attribute that is not set.
    Variant Get(const QString&) override {
        throw DirError(directory::err::E_ADS_PROPERTY_NOT_FOUND);
    }
    void Put(const QString&, const Variant&) override {}
    void GetInfo() override {}
    void SetInfo() override {}
    // Name is the one property that can be read this way, in any letter case.
    Variant GetProperty(const QString& n) override {
        if (n.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return name;
        throw DirError(directory::err::DISP_E_UNKNOWNNAME);
    }
    void PutProperty(const QString&, const Variant&) override {}
    Variant Invoke(const QString&, const directory::VariantList&) override { return {}; }
    bool IsContainer() const override { return true; }
    QStringList Filter() const override { return filter; }
    // Only stored here; it takes effect when NewEnum is next called, not on an enumeration already
    // running.
    void SetFilter(const QStringList& classes) override { filter = classes; }
    std::unique_ptr<directory::Enumerator> NewEnum() override;
};

class Listing final : public directory::Enumerator {
  public:
    explicit Listing(std::vector<ObjectPtr> items) : m_items(std::move(items)) {}
    // A null pointer marks the end, and further calls keep returning it.
    ObjectPtr Next() override { return m_next < m_items.size() ? m_items[m_next++] : nullptr; }

  private:
    std::vector<ObjectPtr> m_items;
    size_t m_next = 0;
};

// An empty filter lets every child through. Otherwise the class is compared without regard to
// case, so a filter of "computer" finds the class "Computer". The listing holds its own vector of
// shared pointers, so it stays valid if the object goes away first.
inline std::unique_ptr<directory::Enumerator> Object::NewEnum() {
    std::vector<ObjectPtr> shown;
    for (const ObjectPtr& kid : kids) {
        if (filter.isEmpty() || filter.contains(kid->Class(), Qt::CaseInsensitive))
            shown.push_back(kid);
    }
    return std::make_unique<Listing>(std::move(shown));
}

inline std::shared_ptr<Object> object(const QString& name, const QString& cls,
                                      const QString& path) {
    auto o = std::make_shared<Object>();
    o->name = name;
    o->cls = cls;
    o->path = path;
    return o;
}

// Win32 error 53 is the bad network path code, so callers get the error a switched-off machine
// would give.
[[noreturn]] inline void unreachable() {
    throw DirError(directory::err::fromWin32(53),
                   QStringLiteral("The network path was not found."));
}

class Rows final : public directory::RowSource {
  public:
    explicit Rows(std::vector<directory::Row> rows) : m_rows(std::move(rows)) {}
    // At the end the caller's row is left untouched, so only the return value tells that there is
    // no more data.
    bool next(directory::Row& row) override {
        if (m_next >= m_rows.size()) return false;
        row = m_rows[m_next++];
        return true;
    }

  private:
    std::vector<directory::Row> m_rows;
    size_t m_next = 0;
};

// Answers "<base>;(objectCategory=computer);sAMAccountName,Description,ADsPath,name;subtree".
class ComputerQuery final : public directory::QueryProvider {
  public:
    explicit ComputerQuery(FakeNetwork& net) : m_net(net) {}
    std::unique_ptr<directory::RowSource> execute(const QString& text) override {
        // Recorded before the search, so a command that then fails can still be checked.
        m_net.commands << text;
        const QString base = text.section(QLatin1Char(';'), 0, 0).mid(1).chopped(1);
        std::vector<directory::Row> rows;
        for (const FakeDomain& d : m_net.domains()) {
            // NT domains are skipped, since they have no DN and cannot be queried.
            if (!d.ad || d.ldapPath().compare(base, Qt::CaseInsensitive) != 0) continue;
            if (d.unreachable) unreachable();
            for (const FakeComputer& c : d.computers) {
                // The account name is the computer name with a dollar sign, as in WS01$. The
                // description is passed on as it is, so a list or a null reaches the reader
                // unconverted.
                rows.push_back(
                    {{{QStringLiteral("sAMAccountName"), Variant(c.name + QLatin1Char('$'))},
                      {QStringLiteral("Description"), c.description},
                      {QStringLiteral("ADsPath"), Variant(d.computerLdapPath(c))},
                      {QStringLiteral("name"), Variant(c.name)}}});
            }
            return std::make_unique<Rows>(std::move(rows));
        }
        // No AD domain has this base path. A domain without computers does not end up here; it
        // gives an empty row source.
        throw DirError(directory::err::E_ADS_BAD_PATHNAME);
    }

  private:
    FakeNetwork& m_net;
};

// The machine's services with the controller lookup answered from the network.
class Services final : public directory::SystemServices {
  public:
    // Wraps the services that were in place, so everything except the controller lookup and its
    // buffers still reaches them.
    Services(FakeNetwork& net, std::shared_ptr<directory::SystemServices> inner)
        : m_net(net), m_inner(std::move(inner)) {}
    bool requestVersion(directory::OsVersionRecord& r) override {
        return m_inner->requestVersion(r);
    }
    bool computerName(char* b, uint32_t& l) override { return m_inner->computerName(b, l); }
    // Returns 0 and a buffer the caller must give back through freeBuffer, or an error code with
    // the name set to null. The server argument is ignored.
    uint32_t domainControllerName(const char16_t*, const char16_t* domain,
                                  char16_t** name) override {
        *name = nullptr;
        const QString asked = QString::fromUtf16(domain);
        for (const FakeDomain& d : m_net.domains()) {
            // Only an empty controller name means there is none; a name made of spaces is still
            // returned, and the caller has to deal with it.
            if (d.name.compare(asked, Qt::CaseInsensitive) != 0 || d.pdc.isEmpty()) continue;
            const QString unc = QStringLiteral("\\\\") + d.pdc;
            // The parentheses zero the whole array, and the extra element stays zero as the
            // terminator, because the copy below leaves it out. For SALESPDC the text has 10 units
            // with its two backslashes, and 11 are allocated.
            auto* buffer = new char16_t[static_cast<size_t>(unc.size()) + 1]();
            std::memcpy(buffer, unc.utf16(), static_cast<size_t>(unc.size()) * sizeof(char16_t));
            *name = buffer;
            return 0;
        }
        return kDcNotFound;
    }
    // Matches the new[] in domainControllerName, so only buffers from there may be passed in.
    void freeBuffer(char16_t* b) override { delete[] b; }
    std::unique_ptr<directory::ErrorTextComponent> createErrorText() override {
        return m_inner->createErrorText();
    }
    std::unique_ptr<directory::DirectoryVersionComponent> createDirectoryVersion() override {
        return m_inner->createDirectoryVersion();
    }

  private:
    FakeNetwork& m_net;
    std::shared_ptr<directory::SystemServices> m_inner;
};

}  // namespace detail

using namespace detail;

// The providers are registered as callbacks that capture this object, so nothing is built until a
// path is bound or a query is run.
inline FakeNetwork::FakeNetwork(std::vector<FakeDomain> domains) : m_domains(std::move(domains)) {
    for (const char* prefix : {"WinNT:", "LDAP:"})
        directory::registerProvider(QLatin1String(prefix),
                                    [this](const QString& p) { return bind(p); });
    directory::registerQueryProvider(QStringLiteral("ADsDSOObject"),
                                     [this] { return std::make_shared<ComputerQuery>(*this); });
    // Installing returns the services that were in place. They have to be taken out first, because
    // the replacement needs them as its inner services when it is constructed.
    m_previousServices = directory::installSystemServices(nullptr);
    directory::installSystemServices(std::make_shared<Services>(*this, m_previousServices));
}

// Removes the callbacks before the object they point to is gone. This clears every registered
// provider, not just the ones added here, so providers that a test registered itself are lost as
// well.
inline FakeNetwork::~FakeNetwork() {
    directory::clearProviders();
    directory::clearQueryProviders();
    directory::installSystemServices(m_previousServices);
}

// Tests address these by position: index 0 is SALES and index 1 is the AD domain, with WS01 as its
// second computer. The order is also the order of the listings, so moving an entry breaks
// expectations.
inline std::vector<FakeDomain> FakeNetwork::standard() {
    FakeDomain sales;
    sales.name = QStringLiteral("SALES");
    sales.pdc = QStringLiteral("SALESPDC");
    sales.computers = {
        {QStringLiteral("SALESPDC")}, {QStringLiteral("SALESWS1")}, {QStringLiteral("SALESWS2")}};
    FakeDomain corp;
    corp.ad = true;
    corp.name = QStringLiteral("CORP");
    corp.dn = QStringLiteral("DC=corp,DC=example");
    corp.pdc = QStringLiteral("DC1");
    corp.computers = {
        {QStringLiteral("DC1"), QStringLiteral("OU=Domain Controllers"), Variant("Controller")},
        {QStringLiteral("WS01"), QStringLiteral("CN=Computers"), Variant("Front desk")},
        {QStringLiteral("WS02"), QStringLiteral("CN=Computers"),
         Variant(directory::VariantList{Variant("first"), Variant("second")})}};
    return {sales, corp};
}

// Paths: "WinNT:", "LDAP:", "WinNT://DOMAIN", "WinNT://COMPUTER", "LDAP://" + DN of a domain
// or computer. Letter case does not matter.
inline directory::ObjectPtr FakeNetwork::bind(const QString& path) {
    // Recorded before the path is resolved, so binds that throw are on record too.
    bound << path;
    const bool ldap = path.startsWith(QLatin1String("LDAP:"), Qt::CaseInsensitive);
    if (path.compare(QLatin1String("WinNT:"), Qt::CaseInsensitive) == 0 ||
        path.compare(QLatin1String("LDAP:"), Qt::CaseInsensitive) == 0) {
        auto provider = object(path, QStringLiteral("Namespace"), ldap ? "LDAP:" : "WinNT:");
        for (const FakeDomain& d : m_domains) {
            if (ldap && !d.ad) continue;
            provider->kids.push_back(
                object(d.name, QStringLiteral("Domain"), ldap ? d.ldapPath() : d.winNtPath()));
        }
        return provider;
    }
    for (const FakeDomain& d : m_domains) {
        const QString domainPath = ldap ? d.ldapPath() : d.winNtPath();
        if ((!ldap || d.ad) && domainPath.compare(path, Qt::CaseInsensitive) == 0) {
            if (d.unreachable) unreachable();
            // Names differ by provider: the same domain is "CORP" through WinNT and "DC=corp"
            // through LDAP.
            auto domain = object(ldap ? QStringLiteral("DC=") + d.name.toLower() : d.name,
                                 QStringLiteral("Domain"), domainPath);
            for (const FakeComputer& c : d.computers) {
                domain->kids.push_back(object(
                    ldap ? QStringLiteral("CN=") + c.name : c.name, QStringLiteral("Computer"),
                    ldap ? d.computerLdapPath(c) : d.winNtPath() + QLatin1Char('/') + c.name));
            }
            return domain;
        }
        for (const FakeComputer& c : d.computers) {
            const QString computerPath =
                ldap ? d.computerLdapPath(c) : QStringLiteral("WinNT://") + c.name;
            if ((!ldap || d.ad) && computerPath.compare(path, Qt::CaseInsensitive) == 0) {
                // Checked only once the path has matched, so an unreachable computer gives the
                // network error and not the unknown object error below.
                if (c.unreachable) unreachable();
                return object(ldap ? QStringLiteral("CN=") + c.name : c.name,
                              QStringLiteral("Computer"), computerPath);
            }
        }
    }
    // Reached when no domain or computer has this path, including an NT computer asked for through
    // LDAP.
    throw DirError(directory::err::E_ADS_UNKNOWN_OBJECT);
}

}  // namespace browsetest
