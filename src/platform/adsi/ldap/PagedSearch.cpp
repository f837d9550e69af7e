#include "platform/adsi/ldap/PagedSearch.h"

#include <ldap.h>

#include <QHash>
#include <algorithm>

namespace platform::ldap {

namespace {

// The entry's values are copied once, straight out of the message (no copies of libldap's
// own in between).
// False for an entry that cannot be decoded.
bool decode(LDAP* ld, LDAPMessage* message, LdapEntry& entry) {
    BerElement* ber = nullptr;
    berval dn{0, nullptr};
    if (ldap_get_dn_ber(ld, message, &ber, &dn) != LDAP_SUCCESS || !dn.bv_val) {
        if (ber) ber_free(ber, 0);
        return false;
    }
    entry = LdapEntry(QString::fromUtf8(dn.bv_val, static_cast<qsizetype>(dn.bv_len)));
    berval name{0, nullptr};
    BerVarray values = nullptr;
    int rc = LDAP_SUCCESS;
    while ((rc = ldap_get_attribute_ber(ld, message, ber, &name, &values)) == LDAP_SUCCESS &&
           name.bv_val) {
        QList<QByteArray> list;
        for (BerVarray v = values; v && v->bv_val; ++v)
            list.append(QByteArray(v->bv_val, static_cast<qsizetype>(v->bv_len)));
        if (values) ber_memfree(values);
        values = nullptr;
        entry.add(QString::fromUtf8(name.bv_val, static_cast<qsizetype>(name.bv_len)),
                  std::move(list));
    }
    if (values) ber_memfree(values);
    ber_free(ber, 0);
    return rc == LDAP_SUCCESS;
}

// A fingerprint of an entry's name as the server spells it (it spells one entry alike in
// both of its answers).
quint64 fingerprint(const QString& dn) {
    return qHash(QStringView(dn), size_t(0x9e3779b97f4a7c15ULL));
}

}  // namespace

PagedSearch::PagedSearch(LdapConnection& connection, QString base, int scope, QString filter,
                         const QStringList& attributes, int pageSize, int unpagedCap)
    : m_conn(connection),
      m_base(base.toUtf8()),
      m_scope(scope),
      m_filter(filter.toUtf8()),
      m_pageSize(pageSize),
      m_unpagedCap(unpagedCap),
      m_mode(pageSize > 0 ? Mode::Streamed : Mode::Whole) {
    for (const QString& a : attributes) m_attributes.push_back(a.toUtf8());
    if (m_mode == Mode::Streamed) m_remembered = size_t(m_conn.pageLimit());
    m_generation = m_conn.generation();
    request();
}

PagedSearch::~PagedSearch() {
    abandon();
    if (m_page) ldap_msgfree(m_page);
}

void PagedSearch::abandon() {
    if (m_pending >= 0 && m_conn.handle() && m_conn.generation() == m_generation)
        ldap_abandon_ext(m_conn.handle(), m_pending, nullptr, nullptr);
    m_pending = -1;
}

// The connection the search began on; once that one is closed, its answers are lost.
LDAP* PagedSearch::line() {
    if (!m_conn.handle() || m_conn.generation() != m_generation) {
        m_pending = -1;
        m_conn.failClosed();
    }
    return m_conn.handle();
}

void PagedSearch::request() {
    LDAP* ld = line();
    std::vector<char*> attrs;
    for (QByteArray& a : m_attributes) attrs.push_back(a.data());
    // Asking for no attribute would give all of them; "1.1" asks for none.
    static char none[] = "1.1";
    if (attrs.empty()) attrs.push_back(none);
    attrs.push_back(nullptr);
    LDAPControl* page = nullptr;
    if (m_mode == Mode::Paged) {
        berval cookie{static_cast<ber_len_t>(m_cookie.size()), m_cookie.data()};
        m_conn.check(ldap_create_page_control(ld, m_pageSize,
                                              m_cookie.isEmpty() ? nullptr : &cookie, 0, &page));
    }
    LDAPControl* controls[] = {page, nullptr};
    timeval limit{m_conn.settings().timeoutSeconds, 0};
    int id = -1;
    const int rc = ldap_search_ext(ld, m_base.constData(), m_scope, m_filter.constData(),
                                   attrs.data(), 0, page ? controls : nullptr, nullptr, &limit,
                                   m_mode == Mode::Streamed ? m_unpagedCap : 0, &id);
    if (page) ldap_control_free(page);
    m_conn.check(rc);
    m_pending = id;
}

// The result code of a search's final message; keeps the paging cookie it carries.
int PagedSearch::parseDone(LDAPMessage* done, QString& text) {
    LDAP* ld = m_conn.handle();
    int code = LDAP_OTHER;
    char* diagnostic = nullptr;
    LDAPControl** controls = nullptr;
    if (!done || ldap_parse_result(ld, done, &code, nullptr, &diagnostic, nullptr, &controls, 0) !=
                     LDAP_SUCCESS)
        m_conn.fail(LDAP_DECODING_ERROR);
    text = diagnostic ? QString::fromUtf8(diagnostic) : QString();
    if (diagnostic) ldap_memfree(diagnostic);
    m_cookie.clear();
    if (LDAPControl* c =
            controls ? ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, controls, nullptr) : nullptr) {
        ber_int_t estimate = 0;
        berval cookie{0, nullptr};
        if (ldap_parse_pageresponse_control(ld, c, &estimate, &cookie) == LDAP_SUCCESS) {
            m_cookie = QByteArray(cookie.bv_val, static_cast<qsizetype>(cookie.bv_len));
            ber_memfree(cookie.bv_val);
        }
    }
    if (controls) ldap_controls_free(controls);
    return code;
}

// Unpaged, takes whatever has arrived (the server goes on sending meanwhile); in pages,
// waits for the page asked for and asks for the following one before handing it out.
void PagedSearch::receive() {
    LDAP* ld = line();
    const bool streamed = m_mode == Mode::Streamed;
    if (streamed && m_unpagedCap > 0 && m_streamed >= m_unpagedCap) {
        abandon();
        return toPages();
    }
    timeval wait{m_conn.settings().timeoutSeconds, 0};
    LDAPMessage* res = nullptr;
    const int kind =
        ldap_result(ld, m_pending, streamed ? LDAP_MSG_RECEIVED : LDAP_MSG_ALL, &wait, &res);
    if (kind <= 0) {
        m_pending = -1;
        if (res) ldap_msgfree(res);
        m_conn.fail(kind == 0 ? LDAP_TIMEOUT : LDAP_SERVER_DOWN);
    }
    if (m_page) ldap_msgfree(m_page);
    m_page = res;
    m_current = nullptr;
    m_mostHeld = std::max(m_mostHeld, qsizetype(ldap_count_entries(ld, res)));
    m_pageUnpaged = streamed;
    LDAPMessage* done = ldap_first_message(ld, res);
    while (done && ldap_msgtype(done) != LDAP_RES_SEARCH_RESULT) done = ldap_next_message(ld, done);
    if (!done && streamed) return;  // more is on its way
    m_pending = -1;
    QString text;
    const int code = parseDone(done, text);
    const bool some = ldap_count_entries(ld, res) > 0 || m_streamed > 0;
    if (code != LDAP_SUCCESS) {
        if (code != LDAP_SIZELIMIT_EXCEEDED || !some) m_conn.fail(code, text);
        // A server's cap on unpaged answers: go on in pages.
        if (streamed) return toPages();
        // The entries that came before a limit on pages are a sound partial result.
        m_cookie.clear();
    }
    if (m_mode == Mode::Paged && !m_cookie.isEmpty()) request();
}

// The pages begin once the entries that came unpaged are handed out.
void PagedSearch::toPages() {
    m_mode = Mode::Paged;
    m_pending = -1;
    m_pagesDue = true;
}

bool PagedSearch::startPages() {
    m_pagesDue = false;
    m_cookie.clear();
    // A cap past what can be remembered: what was handed out is a sound partial result,
    // which is better than entries twice.
    if (m_forgotten) {
        m_handedOut = {};
        return false;
    }
    std::sort(m_handedOut.begin(), m_handedOut.end());
    request();
    return true;
}

bool PagedSearch::next(LdapEntry& entry) {
    LDAP* ld = line();
    for (;;) {
        if (m_page) {
            m_current = m_current ? ldap_next_entry(ld, m_current) : ldap_first_entry(ld, m_page);
            if (m_current) {
                if (take(m_current, entry)) return true;
                continue;
            }
            ldap_msgfree(m_page);
            m_page = nullptr;
        }
        if (m_pending < 0 && !(m_pagesDue && startPages())) return false;
        receive();
    }
}

// False for an entry handed out before the search went over to pages.
bool PagedSearch::take(LDAPMessage* message, LdapEntry& entry) {
    if (!decode(m_conn.handle(), message, entry)) m_conn.fail(LDAP_DECODING_ERROR);
    if (m_pageUnpaged) {
        ++m_streamed;
        if (m_forgotten) return true;
        if (m_handedOut.size() < m_remembered) {
            m_handedOut.push_back(fingerprint(entry.dn()));
            m_mostFingerprints = std::max(m_mostFingerprints, qsizetype(m_handedOut.size()));
        } else {
            // More than a page came unpaged: this server does not cap at its page size, and
            // what a later cap would repeat can no longer be told apart.
            m_handedOut = {};
            m_forgotten = true;
        }
        return true;
    }
    // In pages after a cap; the fingerprints were sorted when the pages began.
    return m_handedOut.empty() ||
           !std::binary_search(m_handedOut.begin(), m_handedOut.end(), fingerprint(entry.dn()));
}

}  // namespace platform::ldap
