// The listings of one store: the WinNT and LDAP enumerations, the users query, and the
// Users window opened in each of its three branches; and the list fill by itself.
#include <QApplication>
#include <QListWidget>
#include <stdexcept>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/Query.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "support/HandOvers.h"
#include "table/Figures.h"
#include "table/Measure.h"
#include "table/RawStore.h"
#include "ui/ListFill.h"
#include "ui/Services.h"
#include "ui/gui/QtListBox.h"
#include "users/frmUsers.h"

namespace benchtable {

namespace {

using directory::ObjectPtr;

// Writes to a volatile cannot be optimized away, so the column reads in usersQuery really take
// place.
volatile int g_sink = 0;

const QString kDomainLdap = QStringLiteral("LDAP://DC=big,DC=example");

// Answers the message boxes without showing them.
class SilentUi final : public ui::UiHook {
  public:
    void message(const QString&) override {}
    bool question(const QString&, ui::QuestionIcon) override { return false; }
    int runModal(QDialog&) override { return 0; }
};

// A listing that comes up short would look fast, so a wrong count throws and its time never
// reaches the table.
void expect(int64_t got, int64_t wanted, const char* what) {
    if (got != wanted) throw std::runtime_error(std::string(what) + ": wrong number of entries");
}

// An empty filter means that SetFilter is not called and the container lists whatever it holds.
int enumerate(const QString& path, const QString& filter) {
    ObjectPtr container = directory::ADsGetObject(path);
    if (!filter.isEmpty()) container->SetFilter({filter});
    int count = 0;
    // Asking each child for its name makes the walk touch every object, and a nameless child is
    // left out of the count, so expect then throws.
    for (const ObjectPtr& child : directory::children(container))
        count += child->Name().isEmpty() ? 0 : 1;
    return count;
}

// Runs the whole path from opening the connection to the last row, and returns the number of rows
// for the caller to check.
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
        // Every column is read, as a window showing the rows would need them; counting rows alone
        // would leave out the cost of the values.
        for (int i = 0; i < rows.FieldCount(); ++i) g_sink = int(rows.Fields(i).Value().kind());
        ++count;
    }
    return count;
}

// The names must come already sorted: this is the limit, a plain widget with no ordering work of
// its own.
void bareFill(const QStringList& sorted) {
    QListWidget list;
    list.addItems(sorted);
    expect(list.count(), sorted.size(), "bare list");
}

void dirwardenFill(const QStringList& arriving) {
    QListWidget widget;
    ui::QtListBox list(&widget, true);
    {
        // As the operations fill their lists: collected, then handed over in one step.
        ui::ListFill fill(list);
        for (const QString& name : arriving) fill.add(name);
    }
    // Counted after the inner scope has closed, when the collected names have been handed to the
    // list.
    expect(list.ListCount(), arriving.size(), "list box");
}

enum class Branch { Query, LdapWalk, WinNt };

QString branchName(Branch b) {
    switch (b) {
        case Branch::Query:
            return QStringLiteral("Users window, query branch");
        case Branch::LdapWalk:
            return QStringLiteral("Users window, LDAP branch");
        case Branch::WinNt:
            return QStringLiteral("Users window, WinNT branch");
    }
    // Reached only by a value outside the enum, as each of the three branches returns above.
    return QString();
}

// What the main window hands the Users window when the branch's domain entry is chosen; made
// before the press, as the main window makes it.
browse::HandOver handOverFor(Branch b) {
    // The query and LDAP branches choose the same domain entry, so this flag alone tells them
    // apart. It is set for the whole program and holds until the next call, which is why each
    // branch makes its hand-over just before its own runs.
    modMain::SetEnvironment(false, b == Branch::Query, QStringLiteral("WS01"));
    const QString domain = b == Branch::WinNt ? QStringLiteral("WinNT://BIG") : kDomainLdap;
    return testsupport::handOverFor(domain, QString(), true);
}

// Events are processed before counting, so work that the window has queued for itself falls within
// the measured time.
int openUsersWindow(const browse::HandOver& handOver) {
    frmUsers& window = frmUsers::open(nullptr, handOver);
    QCoreApplication::processEvents();
    return window.lstUsers->count();
}

void closeUsersWindow() {
    // Takes the window down between two runs, so the next one opens from nothing; pending events
    // are handled here, outside the timing.
    delete frmUsers::current();
    QCoreApplication::processEvents();
}

}  // namespace

// Measures the three listings first, because their storage limits are used again below as part of
// the limits for the windows.
void Figures::onStore(const BuiltStore& store, int n, Order order) {
    platform::installEmbeddedNetwork(store.path);
    // Opens the same file as the installed network, so both sides of each pair read the same data.
    RawStore raw(store.path);
    const int runs = runsFor(n);
    const bool inOrder = order == Order::InOrder;
    const Goal listing{Goal::Kind::RatioAtMost, 1.2};

    // Our side and the raw one each check their own count, so neither time can come from an
    // incomplete listing.
    auto [nt, ntLimit] = bestOfPairs(
        runs, [&] { expect(enumerate(QStringLiteral("WinNT://BIG"), "User"), n, "WinNT"); },
        [&] { expect(raw.winNtUsers(), n, "raw WinNT"); });
    add(QStringLiteral("enumerate WinNT"), n, order, nt, ntLimit, listing);
    // Stays 0 for a scattered store, where the LDAP walk is not measured; the window loop skips
    // that branch in the same case, so the 0 is never used as a limit.
    double ldapLimit = 0;
    if (inOrder) {
        auto [ldap, limit] = bestOfPairs(
            runs,
            [&] {
                expect(enumerate(QStringLiteral("LDAP://CN=Users,DC=big,DC=example"), {}), n,
                       "LDAP");
            },
            [&] { expect(raw.ldapUsersContainer(), n, "raw LDAP"); });
        ldapLimit = limit;
        add(QStringLiteral("enumerate LDAP"), n, order, ldap, limit, listing);
    }
    auto [query, queryLimit] = bestOfPairs(
        runs, [&] { expect(usersQuery(), n, "query"); },
        [&] { expect(raw.usersQuery(), n, "raw query"); });
    add(QStringLiteral("users query"), n, order, query, queryLimit, listing);

    // The window's limit: the storage limit of its listing and a bare list given the names.
    SilentUi silent;
    ui::setHook(&silent);
    QStringList sorted = userPathsInQueryOrder(n, order);
    sorted.sort(Qt::CaseInsensitive);
    // Sorting is done beforehand and stays out of this time, which is then added to the limit of
    // each branch.
    const double fill = timeMs([&] { bareFill(sorted); });
    // A fixed 400, whatever the number of users, unlike the listings, whose goal is a ratio to
    // their limit.
    const Goal open{Goal::Kind::ValueBelow, 400};
    for (Branch b : {Branch::Query, Branch::LdapWalk, Branch::WinNt}) {
        if (b == Branch::LdapWalk && !inOrder) continue;
        double best = 1e300;
        // Made once per branch and outside the timed step, then reused by all its runs.
        const browse::HandOver handOver = handOverFor(b);
        for (int i = 0; i < runs; ++i) {
            int listed = 0;
            // Only the opening is timed; closing and checking come after the clock has stopped.
            best = std::min(best, timeMs([&] { listed = openUsersWindow(handOver); }));
            closeUsersWindow();
            // Checked after closing, so a wrong count does not leave the window open when it
            // throws.
            expect(listed, n, "Users window");
        }
        // Each branch is held against the raw listing it rests on. With a storage limit of 50 ms
        // and a fill of 10 ms, its limit is 60 ms.
        const double storage =
            b == Branch::Query ? queryLimit : (b == Branch::WinNt ? ntLimit : ldapLimit);
        add(branchName(b), n, order, best, storage + fill, open);
    }
    // Cleared before silent goes out of scope, since the hook is a bare pointer to it.
    ui::setHook(nullptr);
    platform::uninstallEmbeddedNetwork();
}

void Figures::listFill(int n, Order order) {
    // Our list gets the names as they arrive and has to order them, while the bare list gets them
    // sorted. A bare time of 10 ms thus allows 12 ms for both ordering and filling.
    const QStringList arriving = sampleNames(n, order);
    QStringList sorted = arriving;
    sorted.sort(Qt::CaseInsensitive);
    auto [d, l] = bestOfPairs(
        runsFor(n), [&] { dirwardenFill(arriving); }, [&] { bareFill(sorted); });
    add(QStringLiteral("list fill"), n, order, d, l, {Goal::Kind::RatioAtMost, 1.2});
}

}  // namespace benchtable
