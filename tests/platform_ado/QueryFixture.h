#pragma once
// Runs command texts through a Connection to "ADsDSOObject" over the fake corp directory.
#include <gtest/gtest.h>

#include "FakeDirectory.h"
#include "directory/Query.h"
#include "platform/ado/DsoProvider.h"

namespace testsupport {

class QueryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        directory::registerQueryProvider("ADsDSOObject",
                                         [this] { return platform::ado::makeDsoProvider(store); });
    }
    void TearDown() override { directory::clearQueryProviders(); }

    directory::Recordset run(const QString& command) {
        directory::Connection connection;
        connection.Provider = "ADsDSOObject";
        connection.Open("Active Directory Provider", "", "", -1);
        return connection.Execute(command, -1);
    }

    // The texts of one column of every row.
    QStringList column(const QString& command, const QString& name) {
        directory::Recordset rows = run(command);
        QStringList values;
        for (; !rows.isEOF(); rows.MoveNext()) values.append(rows.Fields(name).Value().toText());
        return values;
    }

    // The number of the DirError the command gives, 0 when it runs.
    int32_t failureOf(const QString& command) {
        try {
            run(command);
        } catch (const directory::DirError& e) {
            lastDescription = e.description();
            return e.number();
        }
        return 0;
    }

    std::shared_ptr<FakeDirectory> store = makeCorpDirectory();
    QString lastDescription;
};

}  // namespace testsupport
