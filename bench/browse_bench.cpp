// Choosing a domain of 10,000 computers in the main window: the enumerator's listing and
// the filling of the computer list, as the user waits for it. Measured on the embedded
// network (when the platform provides it) and on a small in-memory directory that shows
// what the window and the enumerators cost by themselves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "browse/FakeNetwork.h"
#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"
#include "ui/Services.h"

namespace {

// Both networks are built with this count and chooseDomain checks the filled list against it, so a
// change here reaches data and check together.
constexpr int kComputers = 10000;

// Answers the note boxes without showing them.
class SilentUi final : public ui::UiHook {
  public:
    void message(const QString&) override {}
    // The false given here stands for a refusal, so a question raised during a timed round never
    // waits for a click.
    bool question(const QString&, ui::QuestionIcon) override { return false; }
    int runModal(QDialog&) override { return 0; }
};

// Padding to five digits makes text order equal number order: 42 gives PC00042, and the 10,000
// names run from PC00000 to PC09999.
QString computerName(int i) {
    return QStringLiteral("PC%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString bigNetworkJson() {
    QJsonArray ntComputers;
    QJsonArray adComputers;
    for (int i = 0; i < kComputers; ++i) {
        ntComputers.append(QJsonObject{{"class", "computer"}, {"name", computerName(i)}});
        // The same computers again in directory form: the name becomes a CN= rdn, and each carries
        // a description that the WinNT entries lack.
        adComputers.append(QJsonObject{{"class", "computer"},
                                       {"rdn", "CN=" + computerName(i)},
                                       {"attributes", QJsonObject{{"description", "Desk"}}}});
    }
    // One computer is enough here, since this domain only gives the selection somewhere else to go
    // between two timed rounds.
    const QJsonObject small{
        {"type", "nt"},
        {"name", "SMALL"},
        {"objects", QJsonArray{QJsonObject{{"class", "computer"}, {"name", "ONE"}}}}};
    const QJsonObject nt{
        {"type", "nt"}, {"name", "BIG"}, {"pdc", "PC00000"}, {"objects", ntComputers}};
    const QJsonObject ad{{"type", "ad"},
                         {"dn", "DC=large,DC=example"},
                         {"objects", QJsonArray{QJsonObject{{"class", "container"},
                                                            {"rdn", "CN=Computers"},
                                                            {"children", adComputers}}}}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"domains", QJsonArray{nt, small, ad}}}).toJson());
}

// Builds in structures the same three domains that bigNetworkJson writes as text. Names and dn
// have to agree in both, because the embedded and the in-memory benchmarks look for the same
// entries in the domain list.
std::vector<browsetest::FakeDomain> bigFakeNetwork() {
    browsetest::FakeDomain nt;
    nt.name = QStringLiteral("BIG");
    nt.pdc = computerName(0);
    browsetest::FakeDomain small;
    small.name = QStringLiteral("SMALL");
    small.computers.emplace_back(QStringLiteral("ONE"));
    browsetest::FakeDomain ad;
    ad.ad = true;
    ad.name = QStringLiteral("LARGE");
    ad.dn = QStringLiteral("DC=large,DC=example");
    for (int i = 0; i < kComputers; ++i) {
        nt.computers.emplace_back(computerName(i));
        ad.computers.emplace_back(computerName(i), QStringLiteral("CN=Computers"),
                                  directory::Variant("Desk"));
    }
    return {nt, small, ad};
}

int rowOf(const ui::ListView* list, const QString& text) {
    return list->findRow(text);
}

// Chooses the domain over and over; between two rounds, untimed, the small domain.
void chooseDomain(benchmark::State& state, const QString& domain) {
    // The hook keeps a pointer to this local object, so it is cleared at the end of the function,
    // before the object goes.
    SilentUi silent;
    ui::setHook(&silent);
    // A window left from an earlier benchmark would still show the domains of that benchmark's
    // network, so it goes before instance() is asked for one.
    frmDirwarden::destroyInstance();
    modMain::SetEnvironment(false, true, QString());
    frmDirwarden& window = frmDirwarden::instance();
    window.show();
    const int big = rowOf(window.lstDomains, domain);
    const int small = rowOf(window.lstDomains, QStringLiteral("WinNT://SMALL"));
    // Without both rows there is nothing to switch between. The benchmark is then reported with a
    // reason, and the clean-up below still runs.
    if (big < 0 || small < 0) {
        state.SkipWithError("the domains are not listed");
    } else {
        for (auto _ : state) {
            // This call is the whole timed part: what the window does in answer to the row change,
            // before the call returns, is what counts.
            window.lstDomains->setCurrentRow(big);
            state.PauseTiming();
            // The count is checked before the small domain is chosen, because that choice replaces
            // the list with a single computer.
            if (window.lstComputers->count() < kComputers) state.SkipWithError("not filled");
            // Selecting a row that is already current signals no change, so without this step
            // every round after the first would measure nothing.
            window.lstDomains->setCurrentRow(small);
            state.ResumeTiming();
        }
    }
    // The window goes while the caller's network is still installed, as net in onEmbedded or
    // onFake lives until this function has returned.
    frmDirwarden::destroyInstance();
    ui::setHook(nullptr);
}

class EmbeddedNetwork {
  public:
    EmbeddedNetwork() {
        platform::win32::installSystemServices();
        try {
            const QString path = m_dir.filePath(QStringLiteral("network.db"));
            platform::embedded::createNetworkFile(path, bigNetworkJson());
            platform::installEmbeddedNetwork(path);
            // Reached only when both calls above succeeded. After a DirError the flag stays false,
            // and the destructor leaves the network alone.
            m_installed = true;
        } catch (const directory::DirError&) {
        }
    }
    // A destructor's body runs before the members are destroyed, so the network is uninstalled
    // while m_dir still holds its file.
    ~EmbeddedNetwork() {
        if (m_installed) platform::uninstallEmbeddedNetwork();
    }
    bool installed() const { return m_installed; }

  private:
    QTemporaryDir m_dir;
    bool m_installed = false;
};

void onEmbedded(benchmark::State& state, const QString& domain) {
    EmbeddedNetwork net;
    // A platform without the embedded network gives a reported reason instead of a figure.
    if (!net.installed()) {
        for (auto _ : state) state.SkipWithError("the embedded network is not available");
        return;
    }
    chooseDomain(state, domain);
}

void onFake(benchmark::State& state, const QString& domain) {
    browsetest::FakeNetwork net(bigFakeNetwork());
    chooseDomain(state, domain);
}

void BM_ChooseWinNtDomain_Embedded(benchmark::State& state) {
    onEmbedded(state, QStringLiteral("WinNT://BIG"));
}
void BM_ChooseLdapDomain_Embedded(benchmark::State& state) {
    onEmbedded(state, QStringLiteral("LDAP://DC=large,DC=example"));
}
void BM_ChooseWinNtDomain_InMemory(benchmark::State& state) {
    onFake(state, QStringLiteral("WinNT://BIG"));
}
void BM_ChooseLdapDomain_InMemory(benchmark::State& state) {
    onFake(state, QStringLiteral("LDAP://DC=large,DC=example"));
}

// The number of rounds is fixed at 10, so the library does not search for a count of its own with
// domains this slow to list.
BENCHMARK(BM_ChooseWinNtDomain_Embedded)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ChooseLdapDomain_Embedded)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ChooseWinNtDomain_InMemory)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ChooseLdapDomain_InMemory)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
