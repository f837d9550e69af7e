#include "platform/adsi/embedded/EmbeddedNetwork.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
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
#include "platform/adsi/embedded/DescriptionBytes.h"
#include "platform/adsi/embedded/DescriptionReader.h"
#include "platform/adsi/embedded/EmbeddedSearch.h"
#include "platform/adsi/embedded/Installed.h"
#include "platform/adsi/embedded/JsonValues.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/NetworkImporter.h"
#include "platform/adsi/embedded/StoreFile.h"
#include "platform/win32/LinuxSystemServices.h"

namespace platform {

using directory::DirError;
namespace err = directory::err;

namespace {

// A description up to this size makes a store of a few megabytes at most.
constexpr qint64 kWriteAheadFrom = qint64(1) << 20;

// Empty until a network is installed and again after it is uninstalled, so callers must check for
// null.
std::shared_ptr<embedded::Network>& current() {
    static std::shared_ptr<embedded::Network> network;
    return network;
}

// The bytes of a network description, to be read as a stream: a file as it is, anything
// else (a pipe, a device) first copied into a temporary file, as the import may read it twice.
// More than kDescriptionLimit bytes are refused before more than that is read.
std::unique_ptr<embedded::DescriptionBytes> openNetworkDescription(const QString& jsonPath) {
    auto file = std::make_unique<QFile>(jsonPath);
    if (!file->open(QIODevice::ReadOnly))
        throw DirError(err::E_FILE_NOT_FOUND, QStringLiteral("The network description %1 cannot "
                                                             "be read: %2")
                                                  .arg(jsonPath, file->errorString()));
    const QString tooLarge = QStringLiteral(
                                 "The network description %1 is larger than the %2 a "
                                 "description may have.")
                                 .arg(jsonPath, sizeText(embedded::kDescriptionLimit));
    if (!file->isSequential()) {
        if (file->size() > embedded::kDescriptionLimit)
            throw DirError(err::E_INVALID_DATA, tooLarge);
        return std::make_unique<embedded::DescriptionBytes>(std::move(file),
                                                            embedded::kDescriptionLimit, tooLarge);
    }
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open())
        throw DirError(err::E_FILE_NOT_FOUND,
                       QStringLiteral("The network description %1 cannot be kept while it is "
                                      "read: %2")
                           .arg(jsonPath, copy->errorString()));
    qint64 total = 0;
    for (;;) {
        const QByteArray piece = file->read(qint64(1) << 20);
        if (piece.isEmpty()) break;
        total += piece.size();
        if (total > embedded::kDescriptionLimit) throw DirError(err::E_INVALID_DATA, tooLarge);
        if (copy->write(piece) != piece.size())
            throw DirError(err::E_FILE_NOT_FOUND,
                           QStringLiteral("The network description %1 cannot be kept while it "
                                          "is read: %2")
                               .arg(jsonPath, copy->errorString()));
    }
    return std::make_unique<embedded::DescriptionBytes>(std::move(copy),
                                                        embedded::kDescriptionLimit, tooLarge);
}

// The network file dbPath built from a description in a file of its own and put in place
// whole (storefile::NewFile); headers: what the description was read for first, if it was.
void buildNetworkFile(const QString& dbPath, embedded::DescriptionBytes& bytes,
                      const embedded::DescriptionHeaders* headers, const QString& host,
                      embedded::passwords::Cost cost, bool replace,
                      const ImportProgress& progress) {
    // A description read whole before its import makes a store small enough to be written
    // to the disk at the end at once.
    embedded::storefile::NewFile file(dbPath, bytes.size() > kWriteAheadFrom);
    {
        std::shared_ptr<embedded::Store> store =
            embedded::Store::build(file.buildingPath(), dbPath, cost);
        embedded::Transaction t(store->db());
        embedded::NetworkImporter(*store, progress).import(bytes, headers, host);
        t.commit();
        store->finishBuilding();
    }
    file.place(replace);
}

// Runs importing(headers) once without the description's headers, unless the progress needs
// their total, and once more with them when the import finds it needs them.
template <typename Importing>
void importWithHeadersWhenNeeded(embedded::DescriptionBytes& bytes, bool needsHeaders,
                                 const Importing& importing) {
    if (!needsHeaders) {
        try {
            importing(nullptr);
            return;
        } catch (const embedded::DescriptionNeedsHeaders&) {
            // read again below
        }
    }
    const embedded::DescriptionHeaders headers = embedded::readHeaders(bytes);
    importing(&headers);
}

// The same, reading the description for its headers first when it needs them (or when the
// progress needs its total).
void buildNetworkFile(const QString& dbPath, embedded::DescriptionBytes& bytes, const QString& host,
                      embedded::passwords::Cost cost, bool replace,
                      const ImportProgress& progress = {}) {
    importWithHeadersWhenNeeded(
        bytes, bool(progress), [&](const embedded::DescriptionHeaders* headers) {
            buildNetworkFile(dbPath, bytes, headers, host, cost, replace, progress);
        });
}

}  // namespace

void installEmbeddedNetwork(const QString& dbPath) {
    // The store is opened before anything is replaced: if that throws, the network installed
    // earlier stays in use.
    auto network = std::make_shared<embedded::Network>(embedded::Store::open(dbPath));
    current() = network;
    // The path providers hold the network weakly, so they do not keep its store open. A bind
    // through one that outlives the network fails with E_ADS_BAD_PATHNAME.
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
    // Each call makes a new provider around the same search object.
    directory::registerQueryProvider(QStringLiteral("ADsDSOObject"),
                                     [search]() { return ado::makeDsoProvider(search); });
}

void uninstallEmbeddedNetwork() {
    // The providers are cleared before the network is released, so no new bind or query can start
    // on it through them.
    directory::clearProviders();
    directory::clearQueryProviders();
    current().reset();
}

QString networkFilePath() {
    QString path = qEnvironmentVariable("DIRWARDEN_NETWORK");
    // A variable set to an empty text counts as unset. With XDG_DATA_HOME=/data and no
    // DIRWARDEN_NETWORK, the result is /data/dirwarden/network.db.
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
    const std::unique_ptr<embedded::DescriptionBytes> bytes = openNetworkDescription(jsonPath);
    embedded::storefile::makeFolders(dbPath);
    buildNetworkFile(dbPath, *bytes, win32::computerNameOfHost(QSysInfo::machineHostName()),
                     embedded::passwords::Cost::Interactive, false, progress);
}

namespace embedded {

std::shared_ptr<Network> installedNetwork() {
    return current();
}

void createNetworkFile(const QString& dbPath, const QString& jsonText, const QString& host,
                       passwords::Cost cost) {
    embedded::DescriptionBytes bytes(jsonText.toUtf8());
    buildNetworkFile(dbPath, bytes, host, cost, true);
}

void tryNetworkImport(const std::shared_ptr<Store>& store, const QString& jsonText,
                      const QString& host, const std::function<void(Network&)>& inspect) {
    embedded::DescriptionBytes bytes(jsonText.toUtf8());
    importWithHeadersWhenNeeded(bytes, false, [&](const embedded::DescriptionHeaders* headers) {
        // Never committed: whatever the import wrote goes when the transaction ends.
        embedded::Transaction t(store->db());
        embedded::NetworkImporter(*store).import(bytes, headers, host);
        inspect(*std::make_shared<Network>(store));
    });
}

std::optional<QString> primaryDomainController(const QString& domainName) {
    std::shared_ptr<Network> net = current();
    if (!net) return std::nullopt;
    // Blanks around the name are ignored, so " CORP " finds the same domain as "CORP".
    std::optional<DomainRow> d = net->domainByName(domainName.trimmed());
    if (!d || d->pdc.isEmpty()) return std::nullopt;
    return d->pdc;
}

}  // namespace embedded
}  // namespace platform
