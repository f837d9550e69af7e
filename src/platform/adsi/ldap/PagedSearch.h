#pragma once
// A search that streams its entries whatever the size of the domain. It first asks without
// paging and takes the entries one by one as they arrive (servers page slowly: Samba takes
// four times as long for the same entries); a server that caps unpaged answers ends that
// with "size limit exceeded", and the search goes on in pages of the simple paged-results
// control, skipping what it already handed out. In pages, the next one is requested as soon
// as one has arrived, and the caller reads the page it holds meanwhile.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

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

  private:
    enum class Mode { Whole, Streamed, Paged };

    void request();
    void receive();
    void toPages();
    int parseDone(LDAPMessage* done, QString& text);
    void abandon();
    bool take(LDAPMessage* message, LdapEntry& entry);

    LdapConnection& m_conn;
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
    // The entries handed out before a server's cap, to be skipped in the pages that follow;
    // bounded, whatever the domain's size (a cap is a page or a few).
    QSet<QString> m_handedOut;
    static constexpr qsizetype kRemembered = 20000;
};

}  // namespace platform::ldap
