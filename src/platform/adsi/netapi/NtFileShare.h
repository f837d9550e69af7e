/*
 * Declares the service container and the share object it hands out, tied together by a ServerRef
 * that each holds by value. The service keeps no share data and asks the server on each listing,
 * bind or delete. A share keeps a ShareInfo copy and a flag that tells whether it exists on the
 * server yet, and the flag decides what SetInfo does.
 */
#pragma once
// The file service of a real domain's server and its shares as the WinNT namespace shows
// them ("WinNT://DOMAIN/COMPUTER/LanmanServer/share"), served by the NetShare calls.
#include "directory/IADs.h"
#include "platform/adsi/netapi/NetShares.h"

namespace platform::netapi {

// Two names for one server: computer appears in paths and host is where calls are sent, so they
// may differ and must not be swapped.
struct ServerRef {
    ldap::DomainPtr domain;
    QString computer;      // as the path names it
    QString host;          // where the calls go
    QString path() const;  // "WinNT://DOMAIN/COMPUTER"
};

class NtFileShare final : public directory::IADs {
  public:
    // Pass isNew as true only for a share the server does not have yet, because the first SetInfo
    // then adds it.
    NtFileShare(ServerRef server, ShareInfo info, bool isNew)
        : m_server(std::move(server)), m_info(std::move(info)), m_new(isNew) {}

    QString Name() const override { return m_info.name; }
    QString Class() const override { return QStringLiteral("FileShare"); }
    QString ADsPath() const override;
    QString GUID() const override { return QString(); }
    QString Parent() const override;
    QString Schema() const override;
    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    void GetInfo() override;
    void SetInfo() override;
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override {
        Put(name, value);
    }
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

  private:
    ServerRef m_server;
    // Holds edits made through Put until SetInfo sends them or GetInfo overwrites them.
    ShareInfo m_info;
    // Goes from true to false once, after a successful add, and is never set back.
    bool m_new;
};

class NtFileService final : public directory::IADs {
  public:
    explicit NtFileService(ServerRef server) : m_server(std::move(server)) {}

    QString Name() const override { return QStringLiteral("LanmanServer"); }
    QString Class() const override { return QStringLiteral("FileService"); }
    QString ADsPath() const override { return m_server.path() + QStringLiteral("/LanmanServer"); }
    QString GUID() const override { return QString(); }
    QString Parent() const override { return m_server.path(); }
    QString Schema() const override;
    directory::Variant Get(const QString& name) override;
    void Put(const QString& name, const directory::Variant& value) override;
    // Nothing is cached apart from the ServerRef, so there is nothing to load or save.
    void GetInfo() override {}
    void SetInfo() override {}
    directory::Variant GetProperty(const QString& name) override;
    void PutProperty(const QString& name, const directory::Variant& value) override {
        Put(name, value);
    }
    directory::Variant Invoke(const QString& method, const directory::VariantList& args) override;

    bool IsContainer() const override { return true; }
    std::unique_ptr<directory::Enumerator> NewEnum() override;
    directory::ObjectPtr GetObject(const QString& className, const QString& name) override;
    directory::ObjectPtr Create(const QString& className, const QString& name) override;
    void Delete(const QString& className, const QString& name) override;

  private:
    ServerRef m_server;
};

}  // namespace platform::netapi
