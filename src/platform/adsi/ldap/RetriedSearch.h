#pragma once
// A search of a domain with several controllers: when the controller stops answering in the
// middle, the search starts again, whole, on the next one, and what was handed out already
// is passed over, so that no entry comes twice or goes missing. Only the fingerprints of the
// names handed out are kept (8 bytes an entry).
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "platform/adsi/ldap/LdapConnection.h"

namespace platform::ldap {

class RetriedSearch final : public SearchCursor {
  public:
    // start makes the search on the connection as it is then.
    using Start = std::function<std::unique_ptr<SearchCursor>()>;
    RetriedSearch(LdapConnection& connection, Start start);
    bool next(LdapEntry& entry) override;

  private:
    bool nextOnce(LdapEntry& entry);
    // Runs step until it succeeds, starting over on the next controller after each lost
    // one, once for each controller there is.
    template <class Step>
    auto retried(Step step);

    LdapConnection& m_conn;
    Start m_start;
    std::unique_ptr<SearchCursor> m_search;
    std::vector<quint64> m_handedOut;
    size_t m_sorted = 0;  // the fingerprints of earlier attempts, sorted
};

}  // namespace platform::ldap
