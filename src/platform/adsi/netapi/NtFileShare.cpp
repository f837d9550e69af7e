#include "platform/adsi/netapi/NtFileShare.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/netapi/ListOf.h"
#include "platform/adsi/rpc/Sessions.h"

namespace platform::netapi {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
namespace err = directory::err;

namespace {

// An empty class counts as a share, since the service holds no other class. " fileshare " passes
// too, because the text is trimmed and compared without case, while "User" is a bad path.
void checkShareClass(const QString& className) {
    if (!className.trimmed().isEmpty() && !named(className.trimmed(), "FileShare"))
        throw DirError(err::E_ADS_BAD_PATHNAME);
}

// The name becomes the last part of the share's ADsPath, so a slash in it would split the path.
// Lengths of 1 to 80 UTF-16 units pass and 81 fails; "docs$" is accepted, "a/b" is not.
void checkShareName(const QString& name) {
    static const QString forbidden = QStringLiteral("\\/[]:|<>+=;,?*\"");
    if (name.isEmpty() || name.size() > 80) throw DirError(err::E_INVALID_NAME);
    for (QChar c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c)) throw DirError(err::E_INVALID_NAME);
    }
}

// A file held open, as the file service's Resources collection hands it out.
class OpenResource final : public embedded::SimpleObject {
  public:
    // The numeric id serves as both the name and the last path part, so file 42 is
    // ".../LanmanServer/42" with the service as its parent.
    OpenResource(const ServerRef& server, const OpenFile& file)
        : SimpleObject(QString::number(file.id), QStringLiteral("Resource"),
                       server.path() + QStringLiteral("/LanmanServer/") + QString::number(file.id),
                       server.path() + QStringLiteral("/LanmanServer")) {
        setProperty(QStringLiteral("Path"), Variant(file.path));
        setProperty(QStringLiteral("User"), Variant(file.user));
        setProperty(
            QStringLiteral("UserPath"),
            Variant(file.user.isEmpty() ? QString()
                                        : QStringLiteral("WinNT://") +
                                              server.domain->netbiosName() + u'/' + file.user));
        setProperty(QStringLiteral("LockCount"), Variant(file.locks));
    }
};

// A session open on the server, as the file service's Sessions collection hands it out:
// named "user\\computer", the user without the domain the server puts before it.
class OpenSession final : public embedded::SimpleObject {
  public:
    OpenSession(const ServerRef& server, const rpc::SessionInfo& s)
        : OpenSession(server, s, s.user.section(u'\\', -1)) {}

  private:
    OpenSession(const ServerRef& server, const rpc::SessionInfo& s, const QString& user)
        : SimpleObject(user + u'\\' + s.client, QStringLiteral("Session"),
                       server.path() + QStringLiteral("/LanmanServer/") + user + u'\\' + s.client,
                       server.path() + QStringLiteral("/LanmanServer")) {
        const QString domain = QStringLiteral("WinNT://") + server.domain->netbiosName() + u'/';
        setProperty(QStringLiteral("User"), Variant(user));
        setProperty(QStringLiteral("UserPath"),
                    Variant(user.isEmpty() ? QString() : domain + user));
        setProperty(QStringLiteral("Computer"), Variant(s.client));
        setProperty(QStringLiteral("ComputerPath"), Variant(domain + s.client));
        setProperty(QStringLiteral("ConnectTime"), Variant(s.connectSeconds));
        setProperty(QStringLiteral("IdleTime"), Variant(s.idleSeconds));
    }
};

class ShareList final : public directory::Enumerator {
  public:
    ShareList(ServerRef server, std::vector<ShareInfo> shares)
        : m_server(std::move(server)), m_shares(std::move(shares)) {}
    ObjectPtr Next() override {
        // The index moves on before the test, so a share that is not a disk share is passed over
        // once and the loop goes on to the next. Null is returned only when the list is used up.
        while (m_next < m_shares.size()) {
            const ShareInfo& s = m_shares[m_next++];
            if (s.disk) return std::make_shared<NtFileShare>(m_server, s, false);
        }
        return nullptr;
    }

  private:
    ServerRef m_server;
    std::vector<ShareInfo> m_shares;
    size_t m_next = 0;
};

}  // namespace

QString ServerRef::path() const {
    return QStringLiteral("WinNT://") + domain->netbiosName() + u'/' + computer;
}

QString NtFileShare::ADsPath() const {
    return Parent() + u'/' + m_info.name;
}

QString NtFileShare::Parent() const {
    return m_server.path() + QStringLiteral("/LanmanServer");
}

QString NtFileShare::Schema() const {
    return QStringLiteral("WinNT://") + m_server.domain->netbiosName() +
           QStringLiteral("/Schema/FileShare");
}

Variant NtFileShare::Get(const QString& name) {
    if (named(name, "Path")) return Variant(m_info.path);
    if (named(name, "Description")) return Variant(m_info.remark);
    if (named(name, "MaxUserCount")) return Variant(m_info.maxUses);
    if (named(name, "CurrentUserCount")) return Variant(m_info.currentUses);
    if (named(name, "HostComputer")) return Variant(m_server.path());
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

// Changes the local copy only; nothing reaches the server before SetInfo. CurrentUserCount and
// HostComputer can be read through Get but end in the error here.
void NtFileShare::Put(const QString& name, const Variant& value) {
    if (named(name, "Path"))
        m_info.path = value.toText();
    else if (named(name, "Description"))
        m_info.remark = value.toText();
    else if (named(name, "MaxUserCount"))
        m_info.maxUses = value.toInt32();
    else
        throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
}

// Replaces the whole copy, so Put values not yet saved are lost. A new share is left alone,
// because the server has no entry to read and its pending values must survive until SetInfo.
void NtFileShare::GetInfo() {
    if (!m_new) m_info = shareInfo(m_server.domain, m_server.host, m_info.name);
}

void NtFileShare::SetInfo() {
    if (m_new) {
        addShare(m_server.domain, m_server.host, m_info);
        // Cleared only after addShare returns. If that call throws, the share still counts as new
        // and the next SetInfo adds it again instead of trying to change a share that does not
        // exist.
        m_new = false;
    } else {
        setShare(m_server.domain, m_server.host, m_info);
    }
}

Variant NtFileShare::GetProperty(const QString& name) {
    if (std::optional<Variant> core = embedded::coreProperty(*this, name)) return *core;
    return Get(name);
}

Variant NtFileShare::Invoke(const QString&, const directory::VariantList&) {
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

QString NtFileService::Schema() const {
    return QStringLiteral("WinNT://") + m_server.domain->netbiosName() +
           QStringLiteral("/Schema/FileService");
}

Variant NtFileService::Get(const QString& name) {
    if (named(name, "HostComputer")) return Variant(m_server.path());
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

void NtFileService::Put(const QString&, const Variant&) {
    throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
}

Variant NtFileService::GetProperty(const QString& name) {
    if (std::optional<Variant> core = embedded::coreProperty(*this, name)) return *core;
    // Lets a property read of either collection behave like the method call without arguments.
    // This must come before Get, which knows neither name.
    if (named(name, "Sessions") || named(name, "Resources")) return Invoke(name, {});
    return Get(name);
}

Variant NtFileService::Invoke(const QString& method, const directory::VariantList& args) {
    if (!args.isEmpty()) throw DirError(err::DISP_E_BADPARAMCOUNT);
    if (named(method, "Resources")) {
        ServerRef server = m_server;
        auto source = [server]() -> std::unique_ptr<directory::Enumerator> {
            return std::make_unique<ListOf<OpenFile, OpenResource>>(
                server, enumOpenFiles(server.domain, server.host));
        };
        return Variant(ObjectPtr(std::make_shared<embedded::Collection>(ADsPath(), source)));
    }
    if (named(method, "Sessions")) {
        ServerRef server = m_server;
        auto source = [server]() -> std::unique_ptr<directory::Enumerator> {
            return std::make_unique<ListOf<rpc::SessionInfo, OpenSession>>(
                server, rpc::enumSessions(server.domain, server.host));
        };
        return Variant(ObjectPtr(std::make_shared<embedded::Collection>(ADsPath(), source)));
    }
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

// The shares are fetched here, at once, so the enumerator shows the state at this call; a later
// change needs a new enumerator.
std::unique_ptr<directory::Enumerator> NtFileService::NewEnum() {
    return std::make_unique<ShareList>(m_server, enumShares(m_server.domain, m_server.host));
}

// The share's data is read from the server while binding, and the object starts as an existing
// share, so its SetInfo changes rather than adds.
ObjectPtr NtFileService::GetObject(const QString& className, const QString& name) {
    checkShareClass(className);
    checkShareName(name);
    return std::make_shared<NtFileShare>(m_server, shareInfo(m_server.domain, m_server.host, name),
                                         false);
}

// Makes a local object only; the share comes into being on the server at its first SetInfo. The
// name is trimmed before the check, so " docs " becomes "docs" and a name of spaces alone is
// refused as empty.
ObjectPtr NtFileService::Create(const QString& className, const QString& name) {
    checkShareClass(className);
    checkShareName(name.trimmed());
    ShareInfo info;
    info.name = name.trimmed();
    return std::make_shared<NtFileShare>(m_server, info, true);
}

void NtFileService::Delete(const QString& className, const QString& name) {
    checkShareClass(className);
    checkShareName(name);
    deleteShare(m_server.domain, m_server.host, name);
}

}  // namespace platform::netapi
