/*
 * Writes a network described by JSON text to a store file in its own temporary directory and
 * installs that file as the platform until the object is destroyed.
 */
#include "support/TestNetwork.h"

#include <QFile>
#include <stdexcept>

#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace testsupport {

TestNetwork::TestNetwork(const QString& jsonText) {
    // Thrown before anything is installed, because the destructor does not run for an object whose
    // constructor fails.
    if (!m_dir.isValid()) throw std::runtime_error("no temporary directory for the network");
    m_path = m_dir.filePath(QStringLiteral("network.db"));
    platform::embedded::createNetworkFile(m_path, jsonText, QString(),
                                          platform::embedded::passwords::Cost::Cheap);
    platform::installEmbeddedNetwork(m_path);
}

TestNetwork::~TestNetwork() {
    // Runs before the member m_dir is destroyed, so the file still exists while the network is
    // uninstalled.
    platform::uninstallEmbeddedNetwork();
}

TestNetwork TestNetwork::demo() {
    return TestNetwork(demoJson());
}

QString TestNetwork::demoJson() {
    QFile file(QStringLiteral(DIRWARDEN_DATA_DIR "/demo-network.json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("demo-network.json is missing");
    return QString::fromUtf8(file.readAll());
}

QString TestNetwork::path() const {
    return m_path;
}

}  // namespace testsupport
