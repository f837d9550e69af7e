/*
 * Wraps a directory search so that a lost controller leads to a fresh search instead of an error.
 * Both the constructor and next run their work through the same retry loop, and names from earlier
 * attempts are filtered out by fingerprint.
 */
#include "platform/adsi/ldap/RetriedSearch.h"

#include <QHash>
#include <algorithm>

#include "directory/DirError.h"

namespace platform::ldap {

namespace {

// Controllers spell one entry's name alike, but not always in the same case.
quint64 fingerprint(const QString& dn) {
    return qHash(dn.toLower(), size_t(0x9e3779b97f4a7c15ULL));
}

}  // namespace

template <class Step>
auto RetriedSearch::retried(Step step) {
    for (size_t attempt = 1;; ++attempt) {
        try {
            return step();
        } catch (const directory::DirError&) {
            // Dropping the cursor makes nextOnce open the connection and start the search anew.
            m_search.reset();
            if (!m_conn.lostController() || attempt >= m_conn.controllerCount()) throw;
            // New fingerprints are appended unsorted, so the whole list is sorted again before
            // m_sorted marks it as searchable.
            std::sort(m_handedOut.begin(), m_handedOut.end());
            m_sorted = m_handedOut.size();
        }
    }
}

RetriedSearch::RetriedSearch(LdapConnection& connection, Start start)
    : m_conn(connection), m_start(std::move(start)) {
    retried([this] {
        m_conn.open();
        m_search = m_start();
        return true;
    });
}

bool RetriedSearch::next(LdapEntry& entry) {
    return retried([&] { return nextOnce(entry); });
}

bool RetriedSearch::nextOnce(LdapEntry& entry) {
    if (!m_search) {
        m_conn.open();
        m_search = m_start();
    }
    while (m_search->next(entry)) {
        const quint64 f = fingerprint(entry.dn());
        const auto sorted = m_handedOut.begin() + qsizetype(m_sorted);
        // Only the sorted front part is searched; the current attempt's own entries lie behind it.
        if (m_sorted > 0 && std::binary_search(m_handedOut.begin(), sorted, f)) continue;
        m_handedOut.push_back(f);
        return true;
    }
    return false;
}

}  // namespace platform::ldap
