#pragma once
// A search that streams its entries whatever the size of the domain. It first asks without
// paging and takes the entries one by one as they arrive (servers page slowly: Samba takes
// four times as long for the same entries); a server that caps unpaged answers ends that
// with "size limit exceeded", and the search goes on in pages of the simple paged-results
// control, skipping what it already handed out. In pages, the next one is requested as soon
// as one has arrived, and the caller reads the page it holds meanwhile.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/adsi/ldap/LdapConnection.h"

typedef struct ldapmsg LDAPMessage;

namespace platform::ldap {

class PagedSearch final : public SearchCursor {
  public:
    // pageSize 0 asks for everything at once (base reads).
    PagedSearch(LdapConnection& connection, QString base, int scope, QString filter,
                const QStringList& attributes, int pageSize, int unpagedCap = 0);
    ~PagedSearch() override;
    bool next(LdapEntry& entry) override;

    // What the search held at most: entries received and not yet handed out (a few while
    // streamed, a page in pages), and the fingerprints kept to skip repeats.
    qsizetype mostEntriesHeld() const { return m_mostHeld; }
    qsizetype mostFingerprintsHeld() const { return m_mostFingerprints; }

  private:
    enum class Mode { Whole, Streamed, Paged };

    LDAP* line();
    void request();
    void receive();
    void toPages();
    bool startPages();
    int parseDone(LDAPMessage* done, QString& text);
    void abandon();
    bool take(LDAPMessage* message, LdapEntry& entry);

    LdapConnection& m_conn;
    quint64 m_generation = 0;
    QByteArray m_base;
    int m_scope;
    QByteArray m_filter;
    std::vector<QByteArray> m_attributes;
    int m_pageSize;
    int m_unpagedCap;
    QByteArray m_cookie;
    int m_pending = -1;  // the message id of the page asked for, -1 when none
    LDAPMessage* m_page = nullptr;
    LDAPMessage* m_current = nullptr;
    Mode m_mode;
    bool m_pageUnpaged = false;  // the held messages came before any paging
    bool m_pagesDue = false;     // the pages begin when the held entries are handed out
    qsizetype m_streamed = 0;    // entries handed out before any paging
    qsizetype m_mostHeld = 0;
    qsizetype m_mostFingerprints = 0;
    size_t m_remembered = 0;   // the most fingerprints kept: the server's page size
    bool m_forgotten = false;  // more came unpaged than that
    // Fingerprints of the entries handed out before a server's cap, to be skipped in the
    // pages that follow (8 bytes each): at most the server's page size of them, whatever the
    // domain's size, since a server caps unpaged answers at its page size.
    std::vector<quint64> m_handedOut;
};

}  // namespace platform::ldap
