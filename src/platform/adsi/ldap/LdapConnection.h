#pragma once
// One signed-in connection to a domain controller over libldap: the certificate checked,
// every call bounded by a time-out, failures thrown as DirError with the directory's numbers.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/adsi/ldap/LdapEntry.h"
#include "platform/adsi/realdomain/Controllers.h"
#include "platform/adsi/realdomain/DomainConfig.h"

typedef struct ldap LDAP;
struct ldap_conncb;

namespace platform::ldap {

enum class SearchScope { Base = 0, OneLevel = 1, Subtree = 2 };

struct Modification {
    enum Op { Add, Delete, Replace } op;
    QString attribute;
    QList<QByteArray> values;  // none with Delete removes the attribute, with Replace too
};

// Streams the entries of a paged search; the next page is asked for while the current one
// is read, so that the server works while the caller does.
class SearchCursor {
  public:
    virtual ~SearchCursor() = default;
    // The next entry; false at the end. Throws DirError when the server fails mid-way.
    virtual bool next(LdapEntry& entry) = 0;
};

// The controller an action's writes went to: the rest of the action goes there or nowhere.
// Writes further apart than an action takes begin a new one.
struct WritePin {
    static constexpr std::chrono::seconds kActionLasts{120};
    QString host;
    QString uri;  // tells controllers apart that share a host
    std::chrono::steady_clock::time_point at;
};

class LdapConnection {
  public:
    // controllers: the domain's, shared with its network calls; by default those of settings.
    explicit LdapConnection(realdomain::DomainSettings settings,
                            std::shared_ptr<realdomain::Controllers> controllers = nullptr);
    ~LdapConnection();
    LdapConnection(const LdapConnection&) = delete;
    LdapConnection& operator=(const LdapConnection&) = delete;

    // Connects and signs in when not yet done, and again when the last connection failed or
    // the server has closed it since, to the first controller that answers.
    void open();
    // As open, without the sign-in when the connection has none yet: the controller is
    // proved the domain's (its certificate checked; over plain LDAP, by the sealed Kerberos
    // sign-in) and nothing secret has been sent to it. The next open signs in.
    void secure();
    // The controller connected to (or last tried): its name, and its address in the uri.
    const QString& controller() const { return m_settings.controller; }
    realdomain::Controller reached() const { return {m_settings.controller, m_settings.uri}; }
    // Closes the connection: the next call opens one to the first controller that answers.
    void leave() { close(); }
    // True when the last failure was a controller that did not answer or hung up.
    bool lostController() const { return m_lost; }
    size_t controllerCount() { return m_controllers->count(); }
    // True when what is sent is encrypted: TLS, or a sealing SASL layer.
    bool encrypted();
    const realdomain::DomainSettings& settings() const { return m_settings; }

    // unpagedCap > 0 makes the unpaged start end after that many entries, as a server's
    // cap would (the search then goes on in pages).
    std::unique_ptr<SearchCursor> search(const QString& base, SearchScope scope,
                                         const QString& filter, const QStringList& attributes,
                                         int pageSize = kPageSize, int unpagedCap = 0);
    // The entry at dn with those attributes, or nullopt when there is none. A group's members
    // come whole, however many: the server hands them out in ranges of at most its
    // MaxValRange values, asked for one after the other.
    std::optional<LdapEntry> read(const QString& dn, const QStringList& attributes);
    // A write goes to the controller of pin when pin names one (and fails when that one is
    // gone), and pins the controller it went to. One that is cut off is never sent again.
    void add(const QString& dn, const std::vector<Modification>& attributes,
             WritePin* pin = nullptr);
    void modify(const QString& dn, const std::vector<Modification>& changes,
                WritePin* pin = nullptr);
    // The old relative name is always deleted, which Active Directory demands.
    void rename(const QString& dn, const QString& newRdn, const QString& newParent);
    void remove(const QString& dn);
    // The access list of dn's security descriptor (self-relative bytes), read and written
    // with the control that leaves its owner, group and audit list alone.
    QByteArray readAccessList(const QString& dn);
    void writeAccessList(const QString& dn, const QByteArray& descriptor, WritePin* pin = nullptr);

    // The most entries the server sends in one page, and so at most in an unpaged answer:
    // MaxPageSize of its query policy (Active Directory's default 1,000), read once; a
    // generous bound when the policy cannot be read.
    int pageLimit();
    // The most values of one attribute the server sends at once (MaxValRange, 1,500 when
    // the policy cannot be read).
    int valueLimit();

    LDAP* handle() { return m_ld; }
    // Counts the connections closed: a search begun on one must not go on with the next.
    quint64 generation() const { return m_generation; }
    [[noreturn]] void fail(int code, const QString& diagnostic = QString());
    // For a call begun on a connection that has been closed since: lost, as far as it goes,
    // without a word about the connection open now.
    [[noreturn]] void failClosed();
    // Throws for a result code other than success, with the server's message.
    void check(int code);

    static constexpr int kPageSize = 1000;

  private:
    void reach(bool signedIn);
    void connect();
    void openOn(const realdomain::Controller& controller, bool signedIn);
    void signIn();
    void readRoot();
    // Opens for a write of pin's action; runs send, which returns libldap's code.
    template <class Send>
    void write(WritePin* pin, Send send);
    void readPolicy();
    std::optional<LdapEntry> readOnce(const QString& dn, const QStringList& attributes);
    LdapEntry wholeValues(const QString& dn, const LdapEntry& entry);
    void bind();
    void close();
    bool lineStands();

    realdomain::DomainSettings m_settings;
    std::shared_ptr<realdomain::Controllers> m_controllers;
    bool m_lost = false;
    LDAP* m_ld = nullptr;
    bool m_signedIn = false;
    quint64 m_generation = 0;
    std::unique_ptr<ldap_conncb> m_onConnect;
    QString m_configurationDn;  // from the root entry
    bool m_rootRead = false;
    std::optional<std::pair<int, int>> m_policy;  // page size and value range
};

// Starts libldap when it has not started yet: it starts SASL with the one plugin a sign-in
// here may use (GSSAPI) and reads its configuration, and sends nothing. What starts on other
// threads after this does not wait behind that loading.
void startDirectoryLibrary();

// Escapes a value for use inside a search filter: * ( ) \ and NUL become \2a \28 \29 \5c \00.
QString escapeFilterValue(const QString& value);

}  // namespace platform::ldap
