/*
 * Carries out the methods of stored users, computers and groups. invokeAccountMethod picks the
 * action by class and method name; the action checks the object's state and the arguments, then
 * works on the store through the object's network. Changes to passwords and memberships run in a
 * transaction and are committed at the end. The namespace of the caller decides which error codes
 * it gets and which kind of objects a collection yields. Membership can also be read as
 * attributes, straight from the store's rows.
 */
#include "platform/adsi/embedded/AccountActions.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/FileTime.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/Passwords.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

constexpr qsizetype kMaxPassword = 256;

bool named(const QString& method, const char* name) {
    return method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The count must match exactly; arguments too many fail as well as arguments too few. Callers run
// this before they index args.
void needArgs(const VariantList& args, qsizetype n) {
    if (args.size() != n) throw DirError(err::DISP_E_BADPARAMCOUNT);
}

// Stops actions that need the object's row id in the store, which an object has only once it is
// saved.
void needSaved(const StoredObject& object) {
    if (object.isNew()) throw DirError(err::E_ADS_OBJECT_UNBOUND);
}

// The upper limit is fixed, the lower one comes from the policy the user object reports. Both
// lengths count UTF-16 units.
void checkNewPassword(const StoredObject& user, const QString& password) {
    if (password.size() > kMaxPassword)
        throw DirError(err::E_INVALID_PARAMETER, QStringLiteral("The password is too long."));
    if (password.size() < user.minPasswordLength()) throw DirError(err::E_NERR_PASSWORD_TOO_SHORT);
}

// Opens no transaction itself, so that it can be part of a larger one: storePassword wraps it for
// an existing account, and saveNewPassword runs it inside its caller's.
void storeHash(StoredObject& user, const QString& password) {
    Store& store = user.net().store();
    // Starts from the attributes in the store, not from those the object holds, so that only
    // pwdLastSet changes and edits not yet saved are not written along with a password.
    Attributes attrs = Attributes::fromJson(store.attributes(user.row().id));
    Variant now(adsi::fileTimeNow());
    attrs.set(QStringLiteral("pwdLastSet"), now);
    store.setAttributes(user.row().id, attrs.toJson());
    store.setSecret(user.row().id, store.hashPassword(password));
    // Brings the object's own copy in line with the stored time.
    user.cacheStored(QStringLiteral("pwdLastSet"), now);
}

void storePassword(StoredObject& user, const QString& password) {
    Transaction t(user.net().store().db());
    storeHash(user, password);
    t.commit();
}

// Sets a password without asking for the old one. An unsaved account is accepted through WinNT
// only; through LDAP it fails with E_ADS_OBJECT_UNBOUND.
void setPassword(StoredObject& user, adsi::Namespace ns, const QString& password) {
    if (user.isNew() && ns == adsi::Namespace::WinNT) {
        // The WinNT interface takes the password of an account it has yet to create, so the
        // account and its password are saved together: never one without the other.
        user.keepNewPassword(password);
        // Nothing is checked against the policy here; saveNewPassword does that once the account
        // has been inserted.
        return;
    }
    needSaved(user);
    checkNewPassword(user, password);
    storePassword(user, password);
}

// The order decides the error: a wrong old password gives E_INVALID_PASSWORD even when the account
// may not change its password. That bit matters only here; setPassword does not look at it.
void changePassword(StoredObject& user, const QString& oldPassword, const QString& newPassword) {
    needSaved(user);
    std::optional<std::string> hash = user.net().store().secret(user.row().id);
    // An account without a hash has no password that could match, not an empty one.
    bool oldMatches = hash && passwords::verify(*hash, oldPassword);
    if (!oldMatches) throw DirError(err::E_INVALID_PASSWORD);
    if (user.attributes().integer(QStringLiteral("userAccountControl")) &
        adsi::uf::PasswordCantChange)
        throw DirError(err::E_ACCESSDENIED);
    checkNewPassword(user, newPassword);
    storePassword(user, newPassword);
}

ObjectPtr viewOf(Network& net, adsi::Namespace ns, const ObjectRow& row) {
    return ns == adsi::Namespace::Ldap ? net.ldapObject(row) : net.winNtObject(row);
}

// Lists the members of a group, or the groups of an account when members is false.
ObjectPtr collection(StoredObject& object, adsi::Namespace ns, bool members) {
    std::shared_ptr<Network> net = object.netPtr();
    int64_t id = object.row().id;
    // The function captures the network and the row id by value and not the object, so the
    // collection can outlive the object it came from. The cursor is opened when the function runs,
    // so it reads the memberships of that moment.
    return std::make_shared<Collection>(object.ADsPath(), [net, id, ns, members]() {
        auto cursor = members ? net->store().members(id) : net->store().groupsOf(id);
        return makeRowEnumerator(net, std::move(cursor),
                                 [net, ns](const ObjectRow& row) { return viewOf(*net, ns, row); });
    });
}

// Either sign is enough: the row's scope or bit 0x4 of groupType. A type of 4 has the bit;
// -2147483646, which is 0x80000002, does not.
bool isLocalGroup(const StoredObject& group) {
    return group.row().scope == Scope::Local ||
           (group.attributes().integer(QStringLiteral("groupType")) & 0x4) != 0;
}

// LDAP treats a membership as a value of an attribute, whereas WinNT tells local groups (aliases)
// from other groups, hence three codes. notMemberError follows the same pattern.
int32_t alreadyMemberError(const StoredObject& group, adsi::Namespace ns) {
    if (ns == adsi::Namespace::Ldap) return err::E_DS_ATTRIBUTE_OR_VALUE_EXISTS;
    return isLocalGroup(group) ? err::E_MEMBER_IN_ALIAS : err::E_MEMBER_IN_GROUP;
}

int32_t notMemberError(const StoredObject& group, adsi::Namespace ns) {
    if (ns == adsi::Namespace::Ldap) return err::E_DS_NO_ATTRIBUTE_OR_VALUE;
    return isLocalGroup(group) ? err::E_MEMBER_NOT_IN_ALIAS : err::E_MEMBER_NOT_IN_GROUP;
}

// Turns a path into the row of an account for adding and removing. The comparison with the group
// goes by id, so another spelling of the group's own path is caught too.
ObjectRow memberRow(StoredObject& group, const QString& path) {
    std::optional<ObjectRow> member = group.net().resolveAccount(path);
    if (!member) throw DirError(err::E_NO_SUCH_MEMBER);
    if (member->id == group.row().id)
        throw DirError(err::E_ADS_BAD_PARAMETER,
                       QStringLiteral("A group cannot be a member of itself."));
    return *member;
}

void addMember(StoredObject& group, adsi::Namespace ns, const QString& path) {
    needSaved(group);
    ObjectRow member = memberRow(group, path);
    Store& store = group.net().store();
    // The test and the insert share one transaction, so the answer of isMember belongs to the same
    // unit of work as the change.
    Transaction t(store.db());
    if (store.isMember(group.row().id, member.id)) throw DirError(alreadyMemberError(group, ns));
    store.addMember(group.row().id, member.id);
    t.commit();
}

void removeMember(StoredObject& group, adsi::Namespace ns, const QString& path) {
    needSaved(group);
    ObjectRow member = memberRow(group, path);
    Store& store = group.net().store();
    Transaction t(store.db());
    if (!store.isMember(group.row().id, member.id)) throw DirError(notMemberError(group, ns));
    store.removeMember(group.row().id, member.id);
    t.commit();
}

// Only asks, so it does not throw for an unsaved group or a path that leads to no account: both
// answer false, where addMember would fail.
bool isMember(StoredObject& group, const QString& path) {
    if (group.isNew()) return false;
    std::optional<ObjectRow> member = group.net().resolveAccount(path);
    return member && group.net().store().isMember(group.row().id, member->id);
}

}  // namespace

void saveNewPassword(StoredObject& user, const QString& password) {
    checkNewPassword(user, password);
    storeHash(user, password);
}

// An empty Variant means that the method ran and has no result; nullopt means that the class has
// no such method. Method names match in any case, class keys only in lower case. Computers take
// the password methods and Groups just as users do.
std::optional<Variant> invokeAccountMethod(StoredObject& object, adsi::Namespace ns,
                                           const QString& method, const VariantList& args) {
    const QString& cls = object.row().cls;
    if (cls == QLatin1String("user") || cls == QLatin1String("computer")) {
        if (named(method, "SetPassword")) {
            needArgs(args, 1);
            setPassword(object, ns, args[0].toText());
            return Variant();
        }
        if (named(method, "ChangePassword")) {
            needArgs(args, 2);
            changePassword(object, args[0].toText(), args[1].toText());
            return Variant();
        }
        if (named(method, "Groups")) return Variant(collection(object, ns, false));
    }
    if (cls == QLatin1String("group")) {
        if (named(method, "Members")) return Variant(collection(object, ns, true));
        if (named(method, "IsMember")) {
            needArgs(args, 1);
            return Variant(isMember(object, args[0].toText()));
        }
        if (named(method, "Add")) {
            needArgs(args, 1);
            addMember(object, ns, args[0].toText());
            return Variant();
        }
        if (named(method, "Remove")) {
            needArgs(args, 1);
            removeMember(object, ns, args[0].toText());
            return Variant();
        }
    }
    return std::nullopt;
}

// Gives nullopt for any other attribute name, for an unsaved object and for "member" on anything
// but a group, so a caller can try it first and go on with the ordinary attributes.
std::optional<Variant> membershipAttribute(StoredObject& object, const QString& name) {
    bool memberOf = name.compare(QLatin1String("memberOf"), Qt::CaseInsensitive) == 0;
    bool member = name.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0;
    if ((!memberOf && !member) || object.isNew()) return std::nullopt;
    if (member && object.row().cls != QLatin1String("group")) return std::nullopt;
    return storedMemberships(object.net().store(), object.row().id, member);
}

std::optional<Variant> storedMemberships(Store& store, int64_t id, bool member) {
    auto cursor = member ? store.members(id) : store.groupsOf(id);
    VariantList dns;
    while (auto row = cursor->next()) {
        // Rows without a distinguished name cannot be shown this way and are skipped: a group with
        // three members, one of them without a name, yields a list of two.
        if (!row->dn.isEmpty()) dns.append(Variant(row->dn));
    }
    // The shape follows the count: nothing is a missing attribute, one name is a plain text, and
    // several are a list.
    if (dns.isEmpty()) return std::nullopt;
    if (dns.size() == 1) return dns.first();
    return Variant(dns);
}

}  // namespace platform::embedded
