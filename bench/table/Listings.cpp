// The listings of one store: the WinNT and LDAP enumerations and the users query, in this
// process; and the list fill by itself.
#include <QApplication>
#include <QListWidget>
#include <stdexcept>

#include "directory/Binding.h"
#include "directory/Query.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "table/Figures.h"
#include "table/Measure.h"
#include "table/RawStore.h"
#include "ui/ListFill.h"
#include "ui/gui/QtListBox.h"

namespace benchtable {

namespace {

using directory::ObjectPtr;

// A write to a volatile has to happen, so the compiler cannot drop the field reads in usersQuery
// as work without a result.
volatile int g_sink = 0;

const QString kDomainLdap = QStringLiteral("LDAP://DC=big,DC=example");

// Throws on a wrong count, so a side that lists too little ends the run instead of entering the
// table with a flattering time.
void expect(int64_t got, int64_t wanted, const char* what) {
    if (got != wanted) throw std::runtime_error(std::string(what) + ": wrong number of entries");
}

// Asks every child for its name as part of the timed work. A child with an empty name is not
// counted, which leaves the total short of the n that the caller checks for.
int enumerate(const QString& path, const QString& filter) {
    ObjectPtr container = directory::ADsGetObject(path);
    if (!filter.isEmpty()) container->SetFilter({filter});
    int count = 0;
    for (const ObjectPtr& child : directory::children(container))
        count += child->Name().isEmpty() ? 0 : 1;
    return count;
}

int usersQuery() {
    directory::Connection connection;
    connection.Provider = QStringLiteral("ADsDSOObject");
    connection.Open();
    auto rows = connection.Execute(
        QStringLiteral("Select sAMAccountName,Description,ADsPath,Name FROM '%1' "
                       "WHERE objectCategory = 'person'")
            .arg(kDomainLdap));
    int count = 0;
    for (; !rows.isEOF(); rows.MoveNext()) {
        for (int i = 0; i < rows.FieldCount(); ++i) g_sink = int(rows.Fields(i).Value().kind());
        ++count;
    }
    return count;
}

// The names come already sorted, so this side pays for filling the widget and for no ordering.
void bareFill(const QStringList& sorted) {
    QListWidget list;
    list.addItems(sorted);
    expect(list.count(), sorted.size(), "bare list");
}

void dirwardenFill(const QStringList& arriving) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    {
        // As the operations fill their lists: collected, then handed over in one step.
        ui::ListFill fill(list);
        for (const QString& name : arriving) fill.add(name);
    }
    // Counted after the inner block, once the fill object has been destroyed.
    expect(list.ListCount(), arriving.size(), "list box");
}

}  // namespace

// Both sides read the same store file: the embedded network is installed on it for the directory
// calls, and raw opens a connection of its own. Each timed call also checks its count against n.
void Figures::onStore(const BuiltStore& store, int n, Order order) {
    platform::installEmbeddedNetwork(store.path);
    RawStore raw(store.path);
    const int runs = runsFor(n);
    const bool inOrder = order == Order::InOrder;
    const Goal listing{Goal::Kind::RatioAtMost, 1.2};

    auto [nt, ntLimit] = bestOfPairs(
        runs, [&] { expect(enumerate(QStringLiteral("WinNT://BIG"), "User"), n, "WinNT"); },
        [&] { expect(raw.winNtUsers(), n, "raw WinNT"); });
    add(QStringLiteral("enumerate WinNT"), n, order, nt, ntLimit, listing);
    // A scattered store has an empty CN=Users, so this listing would return 0 entries there and
    // fail the check against n.
    if (inOrder) {
        auto [ldap, limit] = bestOfPairs(
            runs,
            [&] {
                expect(enumerate(QStringLiteral("LDAP://CN=Users,DC=big,DC=example"), {}), n,
                       "LDAP");
            },
            [&] { expect(raw.ldapUsersContainer(), n, "raw LDAP"); });
        add(QStringLiteral("enumerate LDAP"), n, order, ldap, limit, listing);
    }
    auto [query, queryLimit] = bestOfPairs(
        runs, [&] { expect(usersQuery(), n, "query"); },
        [&] { expect(raw.usersQuery(), n, "raw query"); });
    add(QStringLiteral("users query"), n, order, query, queryLimit, listing);

    platform::uninstallEmbeddedNetwork();
}

// Sorting happens before the clock starts: the bare list gets the sorted names, the list box the
// names as they arrive. Scattered, n = 1000 begins with users 0, 919 and 838.
void Figures::listFill(int n, Order order) {
    const QStringList arriving = sampleNames(n, order);
    QStringList sorted = arriving;
    sorted.sort(Qt::CaseInsensitive);
    auto [d, l] = bestOfPairs(
        runsFor(n), [&] { dirwardenFill(arriving); }, [&] { bareFill(sorted); });
    add(QStringLiteral("list fill"), n, order, d, l, {Goal::Kind::RatioAtMost, 1.2});
}

}  // namespace benchtable
