#pragma once
// The store's side of the query provider: the objects at, below or directly under a base
// DN, streamed from SQLite and narrowed by the provider's hint where the store can.
#include <memory>

#include "platform/ado/SearchBackend.h"

namespace platform::embedded {

class Network;

class EmbeddedSearch final : public ado::SearchBackend {
  public:
    explicit EmbeddedSearch(std::shared_ptr<Network> net) : m_net(std::move(net)) {}
    std::unique_ptr<ado::SearchCursor> search(const QString& baseADsPath,
                                              ado::Scope scope) override;
    std::unique_ptr<ado::SearchCursor> searchHinted(const QString& baseADsPath, ado::Scope scope,
                                                    const ado::SearchHint& hint) override;

  private:
    std::shared_ptr<Network> m_net;
};

}  // namespace platform::embedded
