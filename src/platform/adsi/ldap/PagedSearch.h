#pragma once
// A search in pages of the simple paged-results control. As soon as a page has arrived the
// next one is requested, and the caller reads the page it holds meanwhile: at most two pages
// are in memory, whatever the size of the domain.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/adsi/ldap/LdapConnection.h"

typedef struct ldapmsg LDAPMessage;

namespace platform::ldap {

class PagedSearch final : public SearchCursor {
  public:
    // pageSize 0 asks for everything at once (base reads).
    PagedSearch(LdapConnection& connection, QString base, int scope, QString filter,
                const QStringList& attributes, int pageSize);
    ~PagedSearch() override;
    bool next(LdapEntry& entry) override;

  private:
    void request();
    void receive();
    void abandon();

    LdapConnection& m_conn;
    QByteArray m_base;
    int m_scope;
    QByteArray m_filter;
    std::vector<QByteArray> m_attributes;
    int m_pageSize;
    QByteArray m_cookie;
    int m_pending = -1;  // the message id of the page asked for, -1 when none
    LDAPMessage* m_page = nullptr;
    LDAPMessage* m_current = nullptr;
};

}  // namespace platform::ldap
