#include "platform/adsi/embedded/Management.h"

#include <nlohmann/json.hpp>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/MemberTables.h"
#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/Installed.h"
#include "platform/adsi/embedded/JsonValues.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/Passwords.h"

namespace platform::embedded {

using directory::DirError;
using json = nlohmann::json;
namespace err = directory::err;

namespace {

// The account a logon name stands for: "DOMAIN\name", or a local account of the computer,
// or an account of its domain.
std::optional<ObjectRow> logonAccount(Network& net, const ObjectRow& computer,
                                      const QString& user) {
    Store& store = net.store();
    qsizetype slash = user.indexOf(u'\\');
    if (slash > 0) {
        QString scope = user.left(slash);
        QString name = user.mid(slash + 1);
        if (scope.compare(computer.name, Qt::CaseInsensitive) == 0)
            return store.child(computer.id, Scope::Local, foldKey(name), QStringLiteral("user"));
        std::optional<DomainRow> d = net.domainByName(scope);
        if (!d) return std::nullopt;
        return store.account(d->id, {QStringLiteral("user")}, name);
    }
    if (auto local = store.child(computer.id, Scope::Local, foldKey(user), QStringLiteral("user")))
        return local;
    return store.account(computer.domain, {QStringLiteral("user")}, user);
}

bool credentialsValid(Network& net, const ObjectRow& computer, const QString& user,
                      const QString& password) {
    if (user.trimmed().isEmpty()) return false;
    std::optional<ObjectRow> account = logonAccount(net, computer, user);
    if (!account) return false;
    Attributes attrs = Attributes::fromJson(net.store().attributes(account->id));
    if (attrs.integer(QStringLiteral("userAccountControl")) & adsi::uf::AccountDisable)
        return false;
    std::optional<std::string> hash = net.store().secret(account->id);
    // No hash means no password matches, not that the empty one does.
    return hash && passwords::verify(*hash, password);
}

}  // namespace

QList<ManagementInstance> managementInstances(const QString& computerName, const QString& className,
                                              const QString& user, const QString& password) {
    std::shared_ptr<Network> net = installedNetwork();
    if (!net) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    std::optional<ObjectRow> computer = net->store().computerAnywhere(computerName.trimmed());
    if (!computer) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    Attributes attrs = Attributes::fromJson(net->store().attributes(computer->id));
    QString stored = attrs.text(QStringLiteral("$management"));
    if (stored.isEmpty()) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    json management = json::parse(stored.toStdString(), nullptr, false);
    if (!management.is_object()) throw DirError(err::WBEM_E_FAILED);
    bool needsLogon = management.value("requireCredentials", false);
    if (needsLogon && !credentialsValid(*net, *computer, user, password))
        throw DirError(err::WBEM_E_ACCESS_DENIED);
    const json classes = management.value("classes", json::object());
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (QString::fromStdString(it.key()).compare(className, Qt::CaseInsensitive) != 0) continue;
        QList<ManagementInstance> instances;
        for (const json& instance : it.value()) {
            ManagementInstance properties;
            for (auto p = instance.begin(); p != instance.end(); ++p)
                properties.append({QString::fromStdString(p.key()), variantFromJson(p.value())});
            instances.append(properties);
        }
        return instances;
    }
    throw DirError(err::WBEM_E_INVALID_CLASS);
}

}  // namespace platform::embedded
