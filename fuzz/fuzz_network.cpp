// The network importer: any document either becomes a store that can be walked, or fails
// with DirError and leaves no file behind. The first byte nests the rest of the input that
// many organizational units deep (the second byte sets the units' name length), so that
// deep trees and long names are reached without the fuzzer writing out every level.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/NetworkDocument.h"

namespace {

QString storePath() {
    // A RAM-backed folder when there is one: the target makes a store file per input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/dirwarden-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/dirwarden-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("network.db"));
}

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

void walk(const QString& path) {
    auto net = std::make_shared<platform::embedded::Network>(platform::embedded::Store::open(path));
    const QStringList classes = {QStringLiteral("user"), QStringLiteral("group"),
                                 QStringLiteral("computer")};
    for (const platform::embedded::DomainRow& d : net->domains()) {
        auto accounts = net->store().accounts(d.id, classes);
        while (std::optional<platform::embedded::ObjectRow> row = accounts->next()) {
            directory::ObjectPtr object = net->winNtObject(*row);
            try {
                (void)object->Get(QStringLiteral("Description"));
            } catch (const directory::DirError&) {
            }
            if (directory::ObjectPtr ldap = net->ldapObject(*row)) (void)ldap->ADsPath();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const QString path = storePath();
    const int depth = data[0] % 48;
    const int nameLength = 1 + data[1] % 64;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    try {
        const QString text = platform::embedded::networkText(rest);
        const QString document = depth == 0 ? text : nested(text, depth, nameLength);
        platform::embedded::createNetworkFile(path, document, QStringLiteral("FUZZHOST"),
                                              platform::embedded::passwords::Cost::Cheap);
    } catch (const directory::DirError&) {
        if (QFile::exists(path)) std::abort();
        return 0;
    }
    walk(path);
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
    return 0;
}
