// The network importer: any document either becomes a store that can be walked, or fails
// with DirError; either way it leaves nothing behind. Each is imported into one store in
// memory and rolled back (tryNetworkImport): the same reading, checks and rows as an import
// into a file, without the file made, written to the disk, placed and opened again per
// input, which took most of the time of an input the importer refuses at once. The first
// byte nests the rest of the input that many organizational units deep (the second byte
// sets the units' name length), so that deep trees and long names are reached without the
// fuzzer writing out every level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/NetworkDocument.h"

namespace {

QString nested(const QString& object, int depth, int nameLength) {
    // Written from the outermost unit in, each part appended once: wrapping the text level by
    // level would copy the whole input again at every level.
    const QString name(nameLength, u'u');
    QString document =
        QStringLiteral(R"({"domains":[{"type":"ad","dn":"DC=corp,DC=example","objects":[)");
    document.reserve(document.size() + depth * (name.size() + 48) + object.size() + 96);
    for (int i = depth - 1; i >= 0; --i) {
        document += QLatin1String(R"({"class":"organizationalUnit","rdn":"OU=)");
        document += name;
        document += QString::number(i);
        document += QLatin1String(R"(","children":[)");
    }
    document += object;
    for (int i = 0; i < depth; ++i) document += QLatin1String("]}");
    document += QLatin1String(R"(]}],"joinHost":{"domain":"CORP","container":"CN=Computers"}})");
    return document;
}

void walk(platform::embedded::Network& net) {
    const QStringList classes = {QStringLiteral("user"), QStringLiteral("group"),
                                 QStringLiteral("computer")};
    for (const platform::embedded::DomainRow& d : net.domains()) {
        auto accounts = net.store().accounts(d.id, classes);
        while (std::optional<platform::embedded::ObjectRow> row = accounts->next()) {
            directory::ObjectPtr object = net.winNtObject(*row);
            try {
                (void)object->Get(QStringLiteral("Description"));
            } catch (const directory::DirError&) {
            }
            if (directory::ObjectPtr ldap = net.ldapObject(*row)) (void)ldap->ADsPath();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::shared_ptr<platform::embedded::Store> store =
        platform::embedded::Store::inMemory(QStringLiteral("network.db"),
                                            platform::embedded::passwords::Cost::Cheap);
    const int depth = data[0] % 48;
    const int nameLength = 1 + data[1] % 64;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    try {
        const QString text = platform::embedded::networkText(rest);
        const QString document = depth == 0 ? text : nested(text, depth, nameLength);
        platform::embedded::tryNetworkImport(store, document, QStringLiteral("FUZZHOST"), walk);
    } catch (const directory::DirError&) {
    }
    // What one input left would be read by the next as if it were its own.
    if (!store->domains().empty()) std::abort();
    return 0;
}
