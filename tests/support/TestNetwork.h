#pragma once
// A fresh embedded network for one test: built from the JSON form of docs/network-format.md
// in a temporary file and installed as the platform (WinNT:, LDAP:, ADsDSOObject). The
// destructor uninstalls it and removes the file.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TestNetwork {
  public:
    explicit TestNetwork(const QString& jsonText);
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    // The demo network of data/demo-network.json (this machine is not joined to it).
    static TestNetwork demo();
    // The JSON text of data/demo-network.json.
    static QString demoJson();

    // The store's file, for tests that open it a second time.
    QString path() const;

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace testsupport
