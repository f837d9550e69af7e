/*
 * Answers queries for a computer's management data from the network's store, after checking the
 * caller. open() finds the computer, makes sure it has management data and tests the credentials
 * in three steps: the logon name becomes an account row, the password is checked against the
 * stored hash, and the group memberships are searched for an administrator group. The connection
 * it returns holds the network and the computer's id, nothing of what was read. instances() then
 * parses the stored JSON anew and turns the matching class into property lists, without asking for
 * the credentials again.
 */
#include "platform/adsi/embedded/Management.h"

#include <QSet>
#include <nlohmann/json.hpp>
#include <vector>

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
    // A name with nothing before its backslash is looked up whole, as a bare name.
    if (slash > 0) {
        QString scope = user.left(slash);
        QString name = user.mid(slash + 1);
        // With a scope given, a miss ends the search: "PC1\anna" on PC1 finds the local anna or
        // nobody, not the anna of the domain.
        if (scope.compare(computer.name, Qt::CaseInsensitive) == 0)
            return store.child(computer.id, Scope::Local, foldKey(name), QStringLiteral("user"));
        std::optional<DomainRow> d = net.domainByName(scope);
        if (!d) return std::nullopt;
        return store.account(d->id, {QStringLiteral("user")}, name);
    }
    // For a bare name the computer's own account wins, so a local "anna" stands in front of the
    // domain's, even if the password then fails.
    if (auto local = store.child(computer.id, Scope::Local, foldKey(user), QStringLiteral("user")))
        return local;
    return store.account(computer.domain, {QStringLiteral("user")}, user);
}

bool passwordMatches(Network& net, const ObjectRow& account, const QString& password) {
    Attributes attrs = Attributes::fromJson(net.store().attributes(account.id));
    // A disabled account is refused before its hash is read, so even the right password does not
    // match.
    if (attrs.integer(QStringLiteral("userAccountControl")) & adsi::uf::AccountDisable)
        return false;
    std::optional<std::string> hash = net.store().secret(account.id);
    // No hash means no password matches, not that the empty one does.
    return hash && passwords::verify(*hash, password);
}

bool namedAny(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The computer's own Administrators group, or the domain's administrator groups.
bool isAdministratorGroup(const ObjectRow& group, const ObjectRow& computer) {
    if (group.cls != QLatin1String("group")) return false;
    // A local group counts only on its own computer, and one called "Domain Admins" does not count
    // there. A directory group must be of the computer's own domain.
    if (group.scope == Scope::Local)
        return group.parent == computer.id && namedAny(group.name, {"Administrators"});
    return group.domain == computer.domain &&
           namedAny(group.name, {"Administrators", "Domain Admins"});
}

// Walks the groups the account belongs to, directly or through other groups.
bool isAdministrator(Network& net, const ObjectRow& account, const ObjectRow& computer) {
    // Groups may contain each other: without seen, a circle of two groups would be walked forever.
    // For anna in Helpdesk in Domain Admins, the first round queues Helpdesk and the second
    // returns true.
    QSet<int64_t> seen{account.id};
    std::vector<int64_t> pending{account.id};
    while (!pending.empty()) {
        int64_t member = pending.back();
        pending.pop_back();
        auto groups = net.store().groupsOf(member);
        while (std::optional<ObjectRow> group = groups->next()) {
            if (isAdministratorGroup(*group, computer)) return true;
            if (!seen.contains(group->id)) {
                seen.insert(group->id);
                pending.push_back(group->id);
            }
        }
    }
    return false;
}

bool mayManage(Network& net, const ObjectRow& computer, const QString& user,
               const QString& password) {
    if (user.trimmed().isEmpty()) return false;
    std::optional<ObjectRow> account = logonAccount(net, computer, user);
    // The order matters: groups are walked only once the password has matched.
    return account && passwordMatches(net, *account, password) &&
           isAdministrator(net, *account, computer);
}

std::shared_ptr<Network> network() {
    std::shared_ptr<Network> net = installedNetwork();
    if (!net) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    return net;
}

// The stored management data; a computer without any has no management service to answer.
json managementOf(Network& net, int64_t computer) {
    QString stored =
        Attributes::fromJson(net.store().attributes(computer)).text(QStringLiteral("$management"));
    if (stored.isEmpty()) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    // With exceptions turned off, broken JSON comes back as a discarded value, which is no object,
    // so one test refuses both that and valid JSON of another kind, such as a list.
    json management = json::parse(stored.toStdString(), nullptr, false);
    if (!management.is_object()) throw DirError(err::WBEM_E_FAILED);
    return management;
}

// One value that does not fit spoils only its own property, not the instance.
ManagementProperty readProperty(const std::string& name, const json& value) {
    ManagementProperty property{QString::fromStdString(name), {}};
    // On failure value keeps its default and error holds the number, so a reader has to look at
    // error first.
    try {
        property.value = variantFromJson(value);
    } catch (const DirError& e) {
        property.error = e.number();
    }
    return property;
}

}  // namespace

ManagementConnection::ManagementConnection(std::shared_ptr<Network> net, int64_t computer)
    : m_net(std::move(net)), m_computer(computer) {}

ManagementConnection ManagementConnection::open(const QString& computerName, const QString& user,
                                                const QString& password) {
    std::shared_ptr<Network> net = network();
    std::optional<ObjectRow> computer = net->computerAnywhere(computerName.trimmed());
    if (!computer) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    // Called only for what it throws: a computer without management data is reported as
    // unavailable before the credentials are looked at.
    managementOf(*net, computer->id);
    // Every computer asks who is calling; the network knows no caller by identity alone.
    if (!mayManage(*net, *computer, user, password)) throw DirError(err::WBEM_E_ACCESS_DENIED);
    return ManagementConnection(std::move(net), computer->id);
}

QList<ManagementInstance> ManagementConnection::instances(const QString& className) const {
    // The id can outlive its row after open(), so the row is checked before its attributes are
    // read.
    if (!m_net->store().row(m_computer)) throw DirError(err::E_RPC_SERVER_UNAVAILABLE);
    // Without a "classes" member the default is an empty object, the loop does not run and the
    // class is refused as invalid.
    const json classes = managementOf(*m_net, m_computer).value("classes", json::object());
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (QString::fromStdString(it.key()).compare(className, Qt::CaseInsensitive) != 0) continue;
        QList<ManagementInstance> instances;
        for (const json& instance : it.value()) {
            ManagementInstance properties;
            // The json type keeps the members of an object sorted by key, which gives the
            // properties their order by name.
            for (auto p = instance.begin(); p != instance.end(); ++p)
                properties.append(readProperty(p.key(), p.value()));
            instances.append(properties);
        }
        // A class held with an empty list gives an empty result; only an absent class reaches the
        // throw below.
        return instances;
    }
    throw DirError(err::WBEM_E_INVALID_CLASS);
}

QList<ManagementInstance> managementInstances(const QString& computerName, const QString& className,
                                              const QString& user, const QString& password) {
    return ManagementConnection::open(computerName, user, password).instances(className);
}

}  // namespace platform::embedded
