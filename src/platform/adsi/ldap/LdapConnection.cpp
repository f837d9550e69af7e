#include "platform/adsi/ldap/LdapConnection.h"

#include <ldap.h>
#include <sasl/sasl.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstring>
#include <mutex>

#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/LdapErrors.h"
#include "platform/adsi/ldap/PagedSearch.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/ldap/RetriedSearch.h"

namespace platform::ldap {

using realdomain::Authentication;
using realdomain::Transport;

namespace {

// GSSAPI asks nothing of the user: every prompt takes its default.
int saslDefaults(LDAP*, unsigned, void*, void* prompts) {
    for (auto* p = static_cast<sasl_interact_t*>(prompts); p->id != SASL_CB_LIST_END; ++p) {
        // The strlen below needs a string, so a prompt without a default gets an empty one.
        p->result = p->defresult ? p->defresult : "";
        p->len = static_cast<unsigned>(std::strlen(static_cast<const char*>(p->result)));
    }
    return LDAP_SUCCESS;
}

QString optionText(LDAP* ld, int option) {
    char* text = nullptr;
    if (ldap_get_option(ld, option, &text) != LDAP_OPT_SUCCESS || !text) return {};
    QString s = QString::fromUtf8(text);
    // libldap allocates the text for the caller, so it is given back once it has been converted.
    ldap_memfree(text);
    return s;
}

// A modification list in the form libldap takes, valid while this object and the bytes of the
// caller's values live. list points into mods, mods into names and pointers, pointers into values,
// and values into the caller's byte arrays, so a copy of this object would still point into the
// first one.
struct ModArrays {
    std::vector<LDAPMod> mods;
    std::vector<std::vector<berval>> values;
    std::vector<std::vector<berval*>> pointers;
    std::vector<QByteArray> names;
    std::vector<LDAPMod*> list;

    explicit ModArrays(const std::vector<Modification>& changes) {
        const size_t n = changes.size();
        // The outer vectors get their full size at once, so that their elements stay put while
        // list refers to them.
        mods.resize(n);
        values.resize(n);
        pointers.resize(n);
        names.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Modification& c = changes[i];
            names[i] = c.attribute.toUtf8();
            for (const QByteArray& v : c.values)
                values[i].push_back(
                    {static_cast<ber_len_t>(v.size()), const_cast<char*>(v.data())});
            // Addresses are taken after the last value is in, because a growing vector moves its
            // elements. The closing null ends the list for libldap.
            for (berval& b : values[i]) pointers[i].push_back(&b);
            pointers[i].push_back(nullptr);
            int op = c.op == Modification::Add      ? LDAP_MOD_ADD
                     : c.op == Modification::Delete ? LDAP_MOD_DELETE
                                                    : LDAP_MOD_REPLACE;
            mods[i].mod_op = op | LDAP_MOD_BVALUES;
            mods[i].mod_type = names[i].data();
            // Delete or Replace without values passes a null list, which removes the whole
            // attribute. Add without values still passes a list, holding just the closing null.
            mods[i].mod_bvalues =
                c.values.isEmpty() && c.op != Modification::Add ? nullptr : pointers[i].data();
        }
        for (LDAPMod& m : mods) list.push_back(&m);
        list.push_back(nullptr);
    }
};

// A server that accepts the connection and then says nothing (in the TLS handshake, say)
// must not hold the caller: every read and write on the socket ends after the time-out.
int boundSocket(LDAP*, Sockbuf* sb, LDAPURLDesc*, struct sockaddr*, ldap_conncb* cb) {
    ber_socket_t fd = -1;
    if (ber_sockbuf_ctrl(sb, LBER_SB_OPT_GET_FD, &fd) == 1 && fd >= 0) {
        // lc_arg is the address of m_settings.timeoutSeconds, set in the constructor; a setting of
        // 30 ends a blocked read or write after 30 seconds.
        timeval t{*static_cast<int*>(cb->lc_arg), 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    }
    return LDAP_SUCCESS;
}

// libldap calls this when a connection goes away. The time-outs belong to the socket and end with
// it, so nothing is left to undo.
void unbound(LDAP*, Sockbuf*, ldap_conncb*) {}

// The controller did not answer, or hung up: the next one may.
bool lost(int code) {
    return code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR || code == LDAP_TIMEOUT;
}

// The SASL library loads every mechanism it finds when it starts (a dozen plugins, each
// with its own libraries: most of the directory library's start-up), although a sign-in
// here is a simple bind or GSSAPI. Only the GSSAPI plugin is let through.
int gssapiPluginOnly(void*, const char* file, sasl_verify_type_t type) {
    if (type != SASL_VRFY_PLUGIN) return SASL_OK;
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    return std::strncmp(name, "libgssapiv2.", 12) == 0 ? SASL_OK : SASL_CONTINUE;
}

void* newSaslMutex() {
    return new std::mutex;
}
int lockSaslMutex(void* m) {
    static_cast<std::mutex*>(m)->lock();
    return SASL_OK;
}
int unlockSaslMutex(void* m) {
    static_cast<std::mutex*>(m)->unlock();
    return SASL_OK;
}
void freeSaslMutex(void* m) {
    delete static_cast<std::mutex*>(m);
}

// Starts SASL before libldap does, with the plugin filter; libldap's own start then finds
// it running and leaves it so (its mutex functions too, which SASL takes only before it
// starts: these are of the same kind). Should this fail, libldap starts SASL as it would.
void startSasl() {
    static const sasl_callback_t callbacks[] = {
        {SASL_CB_VERIFYFILE,
         reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(gssapiPluginOnly)), nullptr},
        {SASL_CB_LIST_END, nullptr, nullptr}};
    sasl_set_mutex(newSaslMutex, lockSaslMutex, unlockSaslMutex, freeSaslMutex);
    sasl_client_init(callbacks);
}

}  // namespace

void startDirectoryLibrary() {
    static std::once_flag started;
    std::call_once(started, [] {
        startSasl();
        // Any question of the library's own options starts it.
        int version = 0;
        ldap_get_option(nullptr, LDAP_OPT_PROTOCOL_VERSION, &version);
    });
}

LdapConnection::LdapConnection(realdomain::DomainSettings settings,
                               std::shared_ptr<realdomain::Controllers> controllers)
    : m_settings(std::move(settings)),
      m_controllers(controllers ? std::move(controllers)
                                : std::make_shared<realdomain::Controllers>(m_settings)),
      m_onConnect(std::make_unique<ldap_conncb>()) {
    m_onConnect->lc_add = boundSocket;
    m_onConnect->lc_del = unbound;
    m_onConnect->lc_arg = &m_settings.timeoutSeconds;
}

LdapConnection::~LdapConnection() {
    close();
}

void LdapConnection::close() {
    if (m_ld) {
        ldap_unbind_ext_s(m_ld, nullptr, nullptr);
        ++m_generation;
    }
    m_ld = nullptr;
    m_signedIn = false;
}

// A controller that went away (ended, restarted) has closed its side of the socket, which the
// kernel tells without a word on the wire. Answers waiting to be read do not count.
bool LdapConnection::lineStands() {
    ber_socket_t fd = -1;
    if (ldap_get_option(m_ld, LDAP_OPT_DESC, &fd) != LDAP_OPT_SUCCESS || fd < 0) return false;
    pollfd p{fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) < 0) return true;
    return !(p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

void LdapConnection::fail(int code, const QString& diagnostic) {
    QString detail = diagnostic;
    if (detail.isEmpty() && m_ld) detail = optionText(m_ld, LDAP_OPT_DIAGNOSTIC_MESSAGE);
    // A connection the server dropped is opened afresh on the next call, to another
    // controller while this one is passed over.
    m_lost = lost(code);
    if (m_lost) {
        close();
        m_controllers->passOver(m_settings.uri);
    }
    throw ldapError(code, detail, m_settings.uri);
}

void LdapConnection::failClosed() {
    m_lost = true;
    throw ldapError(LDAP_SERVER_DOWN, QString(), m_settings.uri);
}

void LdapConnection::check(int code) {
    if (code != LDAP_SUCCESS) fail(code);
}

// Every call comes here first, so this is where a connection is made again: after a
// failure closed it, and when the controller closed it while it was not in use.
void LdapConnection::open() {
    reach(true);
}

void LdapConnection::secure() {
    reach(false);
}

void LdapConnection::reach(bool signedIn) {
    if (m_ld && !lineStands()) close();
    if (m_ld && (m_signedIn || !signedIn)) return;
    std::optional<directory::DirError> last;
    if (m_ld) {
        try {
            signIn();
            return;
        } catch (const directory::DirError& e) {
            if (!m_lost) throw;
            last = e;
        }
    }
    for (const realdomain::Controller& c : m_controllers->toTry()) {
        try {
            openOn(c, signedIn);
            return;
        } catch (const directory::DirError& e) {
            if (!m_lost) throw;
            last = e;
        }
    }
    if (last) throw *last;
    throw directory::DirError(
        directory::err::E_DS_SERVER_DOWN,
        QStringLiteral("The domain %1 names no domain controller.").arg(m_settings.netbiosName));
}

void LdapConnection::openOn(const realdomain::Controller& controller, bool signedIn) {
    m_settings.controller = controller.host;
    m_settings.uri = controller.uri;
    m_lost = false;
    const bool plain = m_settings.transport == Transport::Plain;
    try {
        connect();
        // Over plain LDAP only the sealed Kerberos sign-in proves the controller, so it comes
        // first. Over TLS the handshake checks the certificate: with ldaps it is made here, as
        // the connection opens, before anything is asked (StartTLS made it in connect).
        if (plain) {
            bind();
            readRoot();
        } else if (m_settings.transport == Transport::Ldaps) {
            check(ldap_connect(m_ld));
        }
    } catch (...) {
        close();
        throw;
    }
    m_signedIn = plain;
    m_controllers->answered(controller.uri);
    if (signedIn) signIn();
}

void LdapConnection::signIn() {
    if (m_signedIn) return;
    try {
        bind();
    } catch (...) {
        close();
        throw;
    }
    m_signedIn = true;
}

void LdapConnection::connect() {
    if ((m_settings.transport == Transport::Ldaps) !=
        m_settings.uri.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
        throw directory::DirError(
            directory::err::E_INVALID_PARAMETER,
            QStringLiteral("The uri %1 does not match its transport.").arg(m_settings.uri));
    startDirectoryLibrary();
    int rc = ldap_initialize(&m_ld, m_settings.uri.toUtf8().constData());
    if (rc != LDAP_SUCCESS) fail(rc);
    const int version = LDAP_VERSION3;
    ldap_set_option(m_ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // A referral would lead to a server this domain's settings do not name.
    ldap_set_option(m_ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    timeval timeout{m_settings.timeoutSeconds, 0};
    ldap_set_option(m_ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    ldap_set_option(m_ld, LDAP_OPT_TIMEOUT, &timeout);
    ldap_set_option(m_ld, LDAP_OPT_CONNECT_CB, m_onConnect.get());
    // A connection made without blocking lets the TLS handshake wait with the time-out too.
    ldap_set_option(m_ld, LDAP_OPT_CONNECT_ASYNC, LDAP_OPT_ON);
    const int keep = 1;
    ldap_set_option(m_ld, LDAP_OPT_X_KEEPALIVE_IDLE, &keep);
    if (m_settings.transport != Transport::Plain) {
        const int demand = LDAP_OPT_X_TLS_DEMAND;
        ldap_set_option(m_ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand);
        if (!m_settings.caFile.isEmpty())
            ldap_set_option(m_ld, LDAP_OPT_X_TLS_CACERTFILE,
                            m_settings.caFile.toLocal8Bit().constData());
        const int server = 0;
        check(ldap_set_option(m_ld, LDAP_OPT_X_TLS_NEWCTX, &server));
    }
    if (m_settings.transport == Transport::StartTls)
        check(ldap_start_tls_s(m_ld, nullptr, nullptr));
}

void LdapConnection::bind() {
    if (m_settings.auth == Authentication::PasswordFile) {
        QByteArray password = readPasswordFile(m_settings.passwordFile);
        berval cred{static_cast<ber_len_t>(password.size()), password.data()};
        const int rc = ldap_sasl_bind_s(m_ld, m_settings.bindUser.toUtf8().constData(),
                                        LDAP_SASL_SIMPLE, &cred, nullptr, nullptr, nullptr);
        password.fill('\0');
        check(rc);
    } else {
        ldap_set_option(m_ld, LDAP_OPT_X_SASL_NOCANON, LDAP_OPT_ON);
        // Inside TLS the layer adds nothing, and Active Directory refuses it there; without
        // TLS the Kerberos layer must seal.
        const char* props = m_settings.transport == Transport::Plain ? "minssf=56" : "maxssf=0";
        check(ldap_set_option(m_ld, LDAP_OPT_X_SASL_SECPROPS, props));
        check(ldap_sasl_interactive_bind_s(m_ld, nullptr, "GSSAPI", nullptr, nullptr,
                                           LDAP_SASL_QUIET, saslDefaults, nullptr));
    }
}

// The root entry, which anyone may read: it names the configuration, where the query
// policy lies.
void LdapConnection::readRoot() {
    LDAPMessage* res = nullptr;
    const char* attrs[] = {"configurationNamingContext", nullptr};
    const int rc =
        ldap_search_ext_s(m_ld, "", LDAP_SCOPE_BASE, "(objectClass=*)", const_cast<char**>(attrs),
                          0, nullptr, nullptr, nullptr, 1, &res);
    if (rc == LDAP_SUCCESS) {
        if (LDAPMessage* e = ldap_first_entry(m_ld, res)) {
            if (berval** v = ldap_get_values_len(m_ld, e, attrs[0])) {
                if (v[0])
                    m_configurationDn =
                        QString::fromUtf8(v[0]->bv_val, static_cast<qsizetype>(v[0]->bv_len));
                ldap_value_free_len(v);
            }
        }
    }
    if (res) ldap_msgfree(res);
    check(rc);
    m_rootRead = true;
}

void LdapConnection::readPolicy() {
    if (m_policy) return;
    constexpr int kUnknownPageSize = 20000, kUsualValueRange = 1500;
    open();
    // The root entry names the configuration, where the policy lies. Over TLS it is read
    // only now, when asked for: the sign-in need not wait for it.
    if (!m_rootRead) readRoot();
    int pageSize = kUnknownPageSize, valueRange = kUsualValueRange;
    if (!m_configurationDn.isEmpty()) {
        const QString policy = QStringLiteral(
                                   "CN=Default Query Policy,CN=Query-Policies,CN=Directory "
                                   "Service,CN=Windows NT,CN=Services,") +
                               m_configurationDn;
        try {
            std::optional<LdapEntry> e = readOnce(policy, {QStringLiteral("lDAPAdminLimits")});
            const LdapAttribute* limits = e ? e->find(u"lDAPAdminLimits") : nullptr;
            for (const QByteArray& v : limits ? limits->values : QList<QByteArray>()) {
                const qsizetype eq = v.indexOf('=');
                bool ok = false;
                const int n = v.mid(eq + 1).toInt(&ok);
                if (eq < 0 || !ok || n <= 0) continue;
                if (v.left(eq) == "MaxPageSize") pageSize = std::min(n, kUnknownPageSize);
                if (v.left(eq) == "MaxValRange") valueRange = n;
            }
        } catch (const directory::DirError&) {
            // A policy that cannot be read leaves the usual limits; a lost connection fails
            // the call that asked.
            if (!m_ld) throw;
        }
    }
    m_policy = std::make_pair(pageSize, valueRange);
}

int LdapConnection::pageLimit() {
    readPolicy();
    return m_policy->first;
}

int LdapConnection::valueLimit() {
    readPolicy();
    return m_policy->second;
}

bool LdapConnection::encrypted() {
    open();
    if (ldap_tls_inplace(m_ld)) return true;
    ber_len_t ssf = 0;
    // A SASL strength of 1 stands for integrity protection alone, so encryption starts above it.
    return ldap_get_option(m_ld, LDAP_OPT_X_SASL_SSF, &ssf) == LDAP_OPT_SUCCESS && ssf > 1;
}

std::unique_ptr<SearchCursor> LdapConnection::search(const QString& base, SearchScope scope,
                                                     const QString& filter,
                                                     const QStringList& attributes, int pageSize,
                                                     int unpagedCap) {
    open();
    auto start = [=, this]() -> std::unique_ptr<SearchCursor> {
        return std::make_unique<PagedSearch>(*this, base, int(scope), filter, attributes, pageSize,
                                             unpagedCap);
    };
    if (m_controllers->count() < 2) return start();
    return std::make_unique<RetriedSearch>(*this, start);
}

// Reads one entry without following value ranges. A missing entry, reported as an error, and an
// empty answer both become nullopt; other failures pass on to the caller.
std::optional<LdapEntry> LdapConnection::readOnce(const QString& dn,
                                                  const QStringList& attributes) {
    try {
        auto cursor =
            search(dn, SearchScope::Base, QStringLiteral("(objectClass=*)"), attributes, 0);
        LdapEntry entry;
        if (cursor->next(entry)) return entry;
        return std::nullopt;
    } catch (const directory::DirError& e) {
        if (e.number() == directory::err::E_DS_NO_SUCH_OBJECT) return std::nullopt;
        throw;
    }
}

namespace {

// "member;range=0-1499": the attribute and the first and last value's place (-1 for "*").
struct ValueRange {
    QString attribute;
    qint64 first = 0;
    qint64 last = -1;
};

// Splits "member;range=0-1499" into "member", 0 and 1499; "member;range=1500-*" gives 1500 and -1.
// Names without a range, or with a malformed one, give nullopt, and wholeValues() then keeps them
// unchanged.
std::optional<ValueRange> rangeOf(const QString& name) {
    static const QLatin1String tag(";range=");
    const qsizetype at = name.indexOf(tag, 0, Qt::CaseInsensitive);
    if (at <= 0) return std::nullopt;
    const QStringView range = QStringView(name).mid(at + tag.size());
    const qsizetype dash = range.indexOf(u'-');
    bool ok = false;
    ValueRange r{name.left(at), range.left(dash).toLongLong(&ok), -1};
    if (dash <= 0 || !ok || r.first < 0) return std::nullopt;
    const QStringView last = range.mid(dash + 1);
    if (last != u"*") {
        r.last = last.toLongLong(&ok);
        // A range running backwards is refused, so a range with an end moves wholeValues() forward
        // by at least one value.
        if (!ok || r.last < r.first) return std::nullopt;
    }
    return r;
}

// Only a group's members grow past what a server sends at once in a domain of users.
bool ranged(const QString& attribute) {
    return attribute.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<LdapEntry> LdapConnection::read(const QString& dn, const QStringList& attributes) {
    QStringList asked = attributes;
    for (QString& a : asked) {
        // With a limit of 1500 "member" is asked for as "member;range=0-1499". The reply's name
        // carries a range too, which wholeValues() removes. The first such read also loads the
        // query policy.
        if (ranged(a)) a += QStringLiteral(";range=0-%1").arg(valueLimit() - 1);
    }
    std::optional<LdapEntry> entry = readOnce(dn, asked);
    if (!entry) return entry;
    return wholeValues(dn, *entry);
}

// The entry with every ranged attribute's remaining values asked for until the last range,
// named without its range.
LdapEntry LdapConnection::wholeValues(const QString& dn, const LdapEntry& entry) {
    // With 3200 members and a limit of 1500 the entry arrives with 0-1499. The loop asks for
    // "1500-*" and gets 1500-2999, then asks for "3000-*" and gets "3000-*", whose last is -1 and
    // ends it.
    LdapEntry whole(entry.dn());
    for (const LdapAttribute& a : entry.attributes()) {
        std::optional<ValueRange> range = rangeOf(a.name);
        if (!range) {
            whole.add(a.name, a.values);
            continue;
        }
        QList<QByteArray> values = a.values;
        qint64 last = range->last;
        // The loop ends because an accepted range starts at last + 1 and does not end before its
        // start, so last grows until the server answers with "*" or with no further range.
        while (last >= 0) {
            const QString next =
                QStringLiteral("%1;range=%2-*").arg(range->attribute).arg(last + 1);
            std::optional<LdapEntry> more = readOnce(dn, {next});
            std::optional<ValueRange> got;
            for (const LdapAttribute& m :
                 more ? more->attributes() : std::vector<LdapAttribute>()) {
                std::optional<ValueRange> r = rangeOf(m.name);
                if (!r || r->attribute.compare(range->attribute, Qt::CaseInsensitive) != 0)
                    continue;
                // Each range must go on where the last one ended, or the values would repeat or
                // go missing.
                if (r->first != last + 1 || m.values.isEmpty())
                    throw directory::DirError(
                        directory::err::E_INVALID_DATA,
                        QStringLiteral("The server sent the values of %1 in ranges that do not "
                                       "follow each other (%2).")
                            .arg(range->attribute, m.name.left(80)));
                values += m.values;
                got = r;
            }
            if (!got) break;  // nothing past the last value
            last = got->last;
        }
        whole.add(range->attribute, std::move(values));
    }
    return whole;
}

template <class Send>
void LdapConnection::write(WritePin* pin, Send send) {
    const auto now = std::chrono::steady_clock::now();
    if (pin && now - pin->at > WritePin::kActionLasts) *pin = {};
    // An action's first write must not be lost on a connection to a controller that has gone
    // away since it was last used: one question shows whether it still answers.
    if (m_ld && pin && pin->uri.isEmpty()) {
        LDAPMessage* res = nullptr;
        const char* none[] = {"1.1", nullptr};
        timeval limit{m_settings.timeoutSeconds, 0};
        const int rc =
            ldap_search_ext_s(m_ld, "", LDAP_SCOPE_BASE, "(objectClass=*)",
                              const_cast<char**>(none), 0, nullptr, nullptr, &limit, 1, &res);
        if (res) ldap_msgfree(res);
        if (lost(rc)) {
            close();
            m_controllers->passOver(m_settings.uri);
        }
    }
    open();
    if (pin && !pin->uri.isEmpty() && pin->uri != m_settings.uri)
        throw directory::DirError(
            directory::err::E_DS_SERVER_DOWN,
            QStringLiteral("The domain controller %1 stopped answering in the middle of this "
                           "change. What it had done stands there as it was left; the rest is "
                           "not made on %2 or any other controller.")
                .arg(pin->host, m_settings.controller));
    const int rc = send();
    if (lost(rc))
        fail(rc, QStringLiteral("%1 stopped answering during this change, which it may or may "
                                "not have made; it is not sent to another controller.")
                     .arg(m_settings.controller));
    check(rc);
    if (pin) *pin = {m_settings.controller, m_settings.uri, now};
}

void LdapConnection::add(const QString& dn, const std::vector<Modification>& attributes,
                         WritePin* pin) {
    ModArrays mods(attributes);
    write(pin, [&] {
        return ldap_add_ext_s(m_ld, dn.toUtf8().constData(), mods.list.data(), nullptr, nullptr);
    });
}

void LdapConnection::modify(const QString& dn, const std::vector<Modification>& changes,
                            WritePin* pin) {
    if (changes.empty()) return;
    ModArrays mods(changes);
    write(pin, [&] {
        return ldap_modify_ext_s(m_ld, dn.toUtf8().constData(), mods.list.data(), nullptr, nullptr);
    });
}

void LdapConnection::rename(const QString& dn, const QString& newRdn, const QString& newParent) {
    open();
    // The bytes are held in a local because the call receives a bare pointer to them. An empty
    // newParent becomes a null pointer, which leaves the entry under its present parent.
    const QByteArray parent = newParent.toUtf8();
    check(ldap_rename_s(m_ld, dn.toUtf8().constData(), newRdn.toUtf8().constData(),
                        newParent.isEmpty() ? nullptr : parent.constData(), 1, nullptr, nullptr));
}

void LdapConnection::remove(const QString& dn) {
    open();
    // LDAP deletes leaf entries alone with a plain request like this one, so an entry that still
    // has children is refused and check() throws.
    check(ldap_delete_ext_s(m_ld, dn.toUtf8().constData(), nullptr, nullptr));
}

namespace {

// The directory's security-descriptor flags control asking for the access list only.
struct AccessListControl {
    char value[5] = {0x30, 0x03, 0x02, 0x01, 0x04};
    LDAPControl control{};
    // The list points at this object's own control, and the control at its own value, so the
    // struct has to be used where it was built and not copied.
    LDAPControl* list[2] = {&control, nullptr};
    AccessListControl() {
        control.ldctl_oid = const_cast<char*>("1.2.840.113556.1.4.801");
        control.ldctl_value = {sizeof value, value};
        // Marked critical, so a server that does not know the control must refuse the request
        // instead of ignoring the control.
        control.ldctl_iscritical = 1;
    }
};

}  // namespace

// The result is empty when the search succeeds but brings no entry or no descriptor, so callers
// have to tell that from an access list. A failed search throws.
QByteArray LdapConnection::readAccessList(const QString& dn) {
    open();
    AccessListControl c;
    const char* attrs[] = {"nTSecurityDescriptor", nullptr};
    LDAPMessage* res = nullptr;
    timeval limit{m_settings.timeoutSeconds, 0};
    const int rc =
        ldap_search_ext_s(m_ld, dn.toUtf8().constData(), LDAP_SCOPE_BASE, "(objectClass=*)",
                          const_cast<char**>(attrs), 0, c.list, nullptr, &limit, 1, &res);
    QByteArray sd;
    if (rc == LDAP_SUCCESS) {
        if (LDAPMessage* e = ldap_first_entry(m_ld, res)) {
            if (berval** v = ldap_get_values_len(m_ld, e, "nTSecurityDescriptor")) {
                if (v[0]) sd = QByteArray(v[0]->bv_val, static_cast<qsizetype>(v[0]->bv_len));
                ldap_value_free_len(v);
            }
        }
    }
    if (res) ldap_msgfree(res);
    check(rc);
    return sd;
}

void LdapConnection::writeAccessList(const QString& dn, const QByteArray& descriptor,
                                     WritePin* pin) {
    AccessListControl c;
    ModArrays mods({{Modification::Replace, QStringLiteral("nTSecurityDescriptor"), {descriptor}}});
    write(pin, [&] {
        return ldap_modify_ext_s(m_ld, dn.toUtf8().constData(), mods.list.data(), c.list, nullptr);
    });
}

// Works through the value one character at a time, so the backslashes it adds are not escaped
// again: "Sales (EU)" becomes "Sales \28EU\29". It is meant for a single value; a complete filter
// would lose its own brackets.
QString escapeFilterValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
            case '*':
                out += QLatin1String("\\2a");
                break;
            case '(':
                out += QLatin1String("\\28");
                break;
            case ')':
                out += QLatin1String("\\29");
                break;
            case '\\':
                out += QLatin1String("\\5c");
                break;
            // libldap takes a filter as a C string, which a raw NUL would cut short.
            case 0:
                out += QLatin1String("\\00");
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace platform::ldap
