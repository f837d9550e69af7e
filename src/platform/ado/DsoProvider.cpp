/*
 * Runs a command text against the backend: the text is parsed, its filter records in a hint what
 * matches must carry, and the hinted search yields the cursor that SearchRows takes together with
 * the command.
 */
#include "platform/ado/DsoProvider.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/ado/SearchRows.h"

namespace platform::ado {

namespace {

class DsoProvider : public directory::QueryProvider {
  public:
    explicit DsoProvider(std::shared_ptr<SearchBackend> backend) : m_backend(std::move(backend)) {}

    std::unique_ptr<directory::RowSource> execute(const QString& commandText) override {
        // Without a backend the call fails before the text is parsed.
        if (!m_backend) throw directory::DirError(directory::err::E_UNEXPECTED);
        SearchCommand command = parseCommand(commandText);
        SearchHint hint;
        command.filter->narrow(hint);
        // Must come before the next line, which moves command away together with its base, scope
        // and filter.
        auto cursor = m_backend->searchHinted(command.base, command.scope, hint);
        return std::make_unique<SearchRows>(std::move(cursor), std::move(command));
    }

  private:
    std::shared_ptr<SearchBackend> m_backend;
};

}  // namespace

std::shared_ptr<directory::QueryProvider> makeDsoProvider(std::shared_ptr<SearchBackend> backend) {
    return std::make_shared<DsoProvider>(std::move(backend));
}

}  // namespace platform::ado
