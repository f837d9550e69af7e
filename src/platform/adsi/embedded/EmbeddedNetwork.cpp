#include "platform/adsi/embedded/EmbeddedNetwork.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"
#include "platform/CappedRead.h"
#include "platform/DataFolder.h"
#include "platform/ado/DsoProvider.h"
#include "platform/adsi/embedded/EmbeddedSearch.h"
#include "platform/adsi/embedded/Installed.h"
#include "platform/adsi/embedded/JsonValues.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/NetworkDocument.h"
#include "platform/adsi/embedded/NetworkImporter.h"
#include "platform/adsi/embedded/StoreFile.h"
#include "platform/win32/LinuxSystemServices.h"

namespace platform {

using directory::DirError;
namespace err = directory::err;

namespace {

std::shared_ptr<embedded::Network>& current() {
    static std::shared_ptr<embedded::Network> network;
    return network;
}

// The bytes of a network description, read whole.
QByteArray readNetworkDescription(const QString& jsonPath) {
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        throw DirError(err::E_FILE_NOT_FOUND, QStringLiteral("The network description %1 cannot "
                                                             "be read: %2")
                                                  .arg(jsonPath, file.errorString()));
    std::optional<QByteArray> text = readAtMost(file, embedded::kDescriptionLimit);
    if (!text)
        throw DirError(err::E_INVALID_DATA,
                       QStringLiteral("The network description %1 is larger than the %2 a "
                                      "description may have.")
                           .arg(jsonPath, sizeText(embedded::kDescriptionLimit)));
    return std::move(*text);
}

// The network file dbPath built from a description's document in a file of its own and put
// in place whole (storefile::NewFile); replace says whether a file already at dbPath may be
// replaced.
void buildNetworkFile(const QString& dbPath, std::unique_ptr<nlohmann::json> doc,
                      const QString& host, embedded::passwords::Cost cost, bool replace,
                      const ImportProgress& progress = {}) {
    embedded::storefile::NewFile file(dbPath);
    {
        std::shared_ptr<embedded::Store> store =
            embedded::Store::build(file.buildingPath(), dbPath, cost);
        embedded::Transaction t(store->db());
        // Freeing a large document takes as long as making the store's indexes: both at once.
        std::jthread freeing;
        embedded::NetworkImporter(*store, progress).import(*doc, host, [&] {
            freeing = std::jthread([document = std::move(doc)]() mutable { document.reset(); });
        });
        store->makeIndexes();
        t.commit();
        store->finishBuilding();
    }
    file.place(replace);
}

}  // namespace

void installEmbeddedNetwork(const QString& dbPath) {
    auto network = std::make_shared<embedded::Network>(embedded::Store::open(dbPath));
    current() = network;
    std::weak_ptr<embedded::Network> weak = network;
    auto bound = [weak]() {
        std::shared_ptr<embedded::Network> net = weak.lock();
        if (!net) throw DirError(err::E_ADS_BAD_PATHNAME);
        return net;
    };
    directory::registerProvider(QStringLiteral("WinNT:"),
                                [bound](const QString& path) { return bound()->bindWinNt(path); });
    directory::registerProvider(QStringLiteral("LDAP:"),
                                [bound](const QString& path) { return bound()->bindLdap(path); });
    auto search = std::make_shared<embedded::EmbeddedSearch>(network);
    directory::registerQueryProvider(QStringLiteral("ADsDSOObject"),
                                     [search]() { return ado::makeDsoProvider(search); });
}

void uninstallEmbeddedNetwork() {
    directory::clearProviders();
    directory::clearQueryProviders();
    current().reset();
}

QString networkFilePath() {
    QString path = qEnvironmentVariable("DIRWARDEN_NETWORK");
    if (path.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
        path = data + QStringLiteral("/dirwarden/network.db");
    }
    return path;
}

QString defaultNetworkPath() {
    const QString path = networkFilePath();
    // Whatever is at the path (a link, a folder, an unreadable file) is refused when opened.
    if (!embedded::storefile::nothingAt(path)) return path;
    const QString demo = dataFolder() + QStringLiteral("/demo-network.json");
    if (!QFile::exists(demo))
        throw DirError(err::E_FILE_NOT_FOUND,
                       QStringLiteral("The demo network is missing: ") + demo);
    importNetworkFile(demo, path);
    return path;
}

void importNetworkFile(const QString& jsonPath, const QString& dbPath,
                       const ImportProgress& progress) {
    // A network file holds the administrator's changes: an import never replaces one.
    embedded::storefile::checkRoomFor(dbPath);
    std::unique_ptr<nlohmann::json> doc;
    {
        // The bytes go once the document is made: an import holds one of the two, not both.
        const QByteArray bytes = readNetworkDescription(jsonPath);
        doc = std::make_unique<nlohmann::json>(embedded::parseNetworkDocument(bytes));
    }
    embedded::storefile::makeFolders(dbPath);
    buildNetworkFile(dbPath, std::move(doc), win32::computerNameOfHost(QSysInfo::machineHostName()),
                     embedded::passwords::Cost::Interactive, false, progress);
}

namespace embedded {

std::shared_ptr<Network> installedNetwork() {
    return current();
}

void createNetworkFile(const QString& dbPath, const QString& jsonText, const QString& host,
                       passwords::Cost cost) {
    buildNetworkFile(dbPath, std::make_unique<nlohmann::json>(parseNetworkDocument(jsonText)), host,
                     cost, true);
}

std::optional<QString> primaryDomainController(const QString& domainName) {
    std::shared_ptr<Network> net = current();
    if (!net) return std::nullopt;
    std::optional<DomainRow> d = net->domainByName(domainName.trimmed());
    if (!d || d->pdc.isEmpty()) return std::nullopt;
    return d->pdc;
}

}  // namespace embedded
}  // namespace platform
