#pragma once
// The embedded network: a simulated set of domains and computers kept in one SQLite file,
// served through the "WinNT:" and "LDAP:" namespaces and the "ADsDSOObject" query provider.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/adsi/embedded/Passwords.h"

namespace platform {

// Opens the store at dbPath (made by embedded::createNetworkFile) and registers the WinNT
// and LDAP providers and the query provider. Replaces any network installed before.
// Throws DirError when the file cannot be opened as a network.
void installEmbeddedNetwork(const QString& dbPath);
// Unregisters the providers and closes the store.
void uninstallEmbeddedNetwork();

// The program's network file: $DIRWARDEN_NETWORK, else dirwarden/network.db under
// $XDG_DATA_HOME (default ~/.local/share).
QString networkFilePath();
// networkFilePath(), created from the demo network of the data folder, with this machine
// joined to the demo domain under its host name, only when nothing at all is at the path: a
// link, a folder or an unreadable file there is refused when it is opened.
QString defaultNetworkPath();
// Creates the network file dbPath (and its owner-only folders) from the JSON file jsonPath,
// with this machine joined as the document says. Throws DirError when anything is at dbPath
// already, which is never replaced, when jsonPath cannot be read, when it holds more than
// kDescriptionLimit bytes or when it is no network description. progress, when given, is
// told how many of the description's directory objects are stored (done of total), every so
// often and once all are.
using ImportProgress = std::function<void(uint64_t done, uint64_t total)>;
void importNetworkFile(const QString& jsonPath, const QString& dbPath,
                       const ImportProgress& progress = {});

namespace embedded {

class Network;
class Store;

// The most a network description may hold: room for a million users with their attributes
// and groups (about 530 bytes each), while a pipe without an end is refused long before its
// copy (an import reads a pipe's description twice at most) fills the disk. The import
// itself holds a batch of the description whatever its size.
inline constexpr qint64 kDescriptionLimit = qint64(512) << 20;

// Builds a new store at dbPath (replacing the file) from the JSON form of
// docs/network-format.md. When hostName is not empty and the JSON has "joinHost", that
// computer is added as the form says. Throws DirError (E_INVALID_DATA) on a malformed
// document. The store is built beside dbPath and moved there only when whole: a failed
// build leaves dbPath as it was (a file there before stays) and no file of its own behind.
// The store's password hashes take that cost.
void createNetworkFile(const QString& dbPath, const QString& jsonText,
                       const QString& hostName = QString(),
                       passwords::Cost cost = passwords::Cost::Interactive);

// Imports the JSON text into store, one of Store::inMemory holding nothing, as
// createNetworkFile would build a file from it (the same reading, checks, refusals and rows,
// the same DirError for a description it refuses), and hands the network made to inspect;
// then the store holds nothing again, whatever happened. For trying a great many
// descriptions, each without a file of its own made, written to the disk and opened again.
void tryNetworkImport(const std::shared_ptr<Store>& store, const QString& jsonText,
                      const QString& hostName, const std::function<void(Network&)>& inspect);

// The name of the domain's primary domain controller, looked up in the installed network by
// the domain's NetBIOS name (any case); nullopt when there is no such domain or controller.
std::optional<QString> primaryDomainController(const QString& domainName);

}  // namespace embedded
}  // namespace platform
