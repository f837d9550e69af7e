/*
 * Runs Connection and Recordset against a provider held in memory, so no directory is needed. A
 * connection finds the provider by its registered name when it is opened, and Execute wraps the
 * provider's row source in a recordset that is walked to its end. The registry is shared by all
 * connections, so the fixture fills it before a test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"

using namespace directory;

namespace {

class FixedRows final : public RowSource {
  public:
    explicit FixedRows(std::vector<Row> rows) : m_rows(std::move(rows)) {}
    // At the end the caller's row is left as it was; clearing it is up to the recordset.
    bool next(Row& row) override {
        if (m_next >= m_rows.size()) return false;
        row = m_rows[m_next++];
        return true;
    }

  private:
    std::vector<Row> m_rows;
    size_t m_next = 0;
};

class FixedProvider final : public QueryProvider {
  public:
    std::unique_ptr<RowSource> execute(const QString& command) override {
        // The one command that fails; other texts, "anything" included, give the same two rows.
        if (command == "bad") throw DirError(err::DB_E_ERRORSINCOMMAND);
        return std::make_unique<FixedRows>(std::vector<Row>{
            {{{"name", Variant("PC1")}, {"description", Variant::null()}}},
            {{{"name", Variant("PC2")}, {"description", Variant("printer room")}}}});
    }
};

class QueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerQueryProvider("ADsDSOObject", [] { return std::make_shared<FixedProvider>(); });
    }
    void TearDown() override { clearQueryProviders(); }
};

}  // namespace

TEST_F(QueryTest, WalksRowsByPositionAndByName) {
    Connection c;
    // Written in another letter case than the registered name, which must still be found.
    c.Provider = "AdsDsoObject";
    c.Open("Active Directory Provider", "", "", -1);
    Recordset rs = c.Execute("anything");
    QStringList seen;
    while (!rs.isEOF()) {
        // Reads one field by position and one by a name in another case. The null description of
        // PC1 has to arrive as null, not as empty text.
        seen << rs.Fields(0).Value().toText() + "|" +
                    (rs.Fields("DESCRIPTION").Value().isNull() ? "null" : "set");
        rs.MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"PC1|null", "PC2|set"}));
}

TEST_F(QueryTest, Failures) {
    Connection unknown;
    unknown.Provider = "NoSuchProvider";
    // Naming an unknown provider is accepted; the failure comes with opening.
    EXPECT_THROW(unknown.Open(), DirError);

    Connection closed;
    EXPECT_THROW(closed.Execute("anything"), DirError);

    Connection c;
    c.Provider = "ADsDSOObject";
    c.Open();
    EXPECT_THROW(c.Execute("bad"), DirError);
    Recordset rs = c.Execute("anything");
    EXPECT_THROW(rs.Fields(5), DirError);
    EXPECT_THROW(rs.Fields("missing"), DirError);
    // Execute already stands on the first row, so two steps pass both rows.
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.isEOF());
    EXPECT_THROW(rs.Fields(0), DirError);
    // Past the end nothing of the last row is left.
    EXPECT_EQ(rs.FieldCount(), 0);
}

namespace {

// Starts over once it has ended, as a statement that is stepped again does.
class RestartingRows final : public RowSource {
  public:
    // Calls answer true, false, true and so on: the second call sets the counter back to 0, and
    // the third would deliver PC1 again.
    bool next(Row& row) override {
        if (m_next == 1) {
            m_next = 0;
            return false;
        }
        ++m_next;
        row = {{{"name", Variant("PC1")}}};
        return true;
    }

  private:
    int m_next = 0;
};

}  // namespace

TEST(RecordsetEnd, AStepPastTheEndFailsInsteadOfStartingOver) {
    Recordset rs(std::make_unique<RestartingRows>());
    ASSERT_FALSE(rs.isEOF());
    rs.MoveNext();
    ASSERT_TRUE(rs.isEOF());
    try {
        // The recordset has to remember that it has ended; asking the source once more would bring
        // PC1 back.
        rs.MoveNext();
        FAIL() << "stepped past the end";
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::ADO_E_NO_CURRENT_RECORD);
    }
    EXPECT_TRUE(rs.isEOF());
}
