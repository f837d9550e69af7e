/*
 * Walks the components of a WinNT path down the stored tree and returns the row of the last one.
 * resolve settles the first component as a domain or a computer, below takes the remaining ones in
 * turn, and child makes a single step, searching the classes childClasses allows there. A miss at
 * whichever step ends in notFound, which throws instead of returning, so callers get a row or an
 * error and no empty result.
 */
#include "platform/adsi/embedded/WinNtResolver.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/WinNtPath.h"
#include "platform/adsi/embedded/Network.h"

namespace platform::embedded {

using directory::DirError;
namespace err = directory::err;

namespace {

bool is(const QString& key, const char* cls) {
    return key == QLatin1String(cls);
}

}  // namespace

QStringList WinNtResolver::childClasses(const ObjectRow& c) {
    if (is(c.cls, "domain") || is(c.cls, "domaindns") || c.parent == 0)
        return {QStringLiteral("user"), QStringLiteral("group"), QStringLiteral("computer")};
    if (is(c.cls, "computer"))
        return {QStringLiteral("user"), QStringLiteral("group"), QStringLiteral("service"),
                QStringLiteral("fileservice"), QStringLiteral("printqueue")};
    if (is(c.cls, "fileservice")) return {QStringLiteral("fileshare")};
    if (is(c.cls, "printqueue")) return {QStringLiteral("printjob")};
    return {};
}

void WinNtResolver::notFound(const QString& key) {
    if (is(key, "user")) throw DirError(err::E_NERR_USER_NOT_FOUND);
    if (is(key, "group")) throw DirError(err::E_NERR_GROUP_NOT_FOUND);
    if (is(key, "computer") || is(key, "domain")) throw DirError(err::E_BAD_NETPATH);
    if (is(key, "service") || is(key, "fileservice")) throw DirError(err::E_SERVICE_DOES_NOT_EXIST);
    if (is(key, "fileshare")) throw DirError(err::E_NERR_NET_NAME_NOT_FOUND);
    // Print queues, print jobs and the empty key have no number of their own and end here.
    throw DirError(err::E_ADS_UNKNOWN_OBJECT);
}

ObjectRow WinNtResolver::child(const ObjectRow& container, const QString& className,
                               const QString& name) {
    QStringList classes = childClasses(container);
    QString key = className.trimmed().toLower();
    if (!key.isEmpty()) {
        // A class the provider does not know makes the path itself bad; one it knows but this
        // container cannot hold, such as a share directly below a domain, is reported as not
        // found.
        if (adsi::winNtClassName(key).isEmpty()) throw DirError(err::E_ADS_BAD_PATHNAME);
        // A share named ",service" of a computer is still its file service's concern.
        if (is(key, "service") && classes.contains(QStringLiteral("fileservice")))
            classes = {QStringLiteral("service"), QStringLiteral("fileservice")};
        else if (classes.contains(key))
            classes = {key};
        else
            notFound(key);
    }
    if (name.trimmed().isEmpty()) throw DirError(err::E_ADS_BAD_PATHNAME);
    Store& store = m_net.store();
    // Accounts of a domain are looked up by domain and name, without the container's id; a
    // computer's objects are found by their parent's id, class by class, and the first hit wins.
    const bool domainLevel = container.scope == Scope::Directory && !is(container.cls, "computer");
    if (domainLevel) {
        if (auto row = store.account(container.domain, classes, name)) return *row;
    } else {
        for (const QString& cls : classes) {
            if (auto row = store.child(container.id, Scope::Local, foldKey(name), cls)) return *row;
        }
    }
    // Without a class, a container of one class still gives that class's error: a missing share of
    // a file service fails with E_NERR_NET_NAME_NOT_FOUND.
    notFound(key.isEmpty() && classes.size() == 1 ? classes.first() : key);
}

ObjectRow WinNtResolver::below(ObjectRow container, const QStringList& rest,
                               const QString& className) {
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const bool last = i == rest.size() - 1;
        if (last) return child(container, className, rest[i]);
        // A middle component is a computer below a domain, or a file service or print queue
        // below a computer.
        QString middle = is(container.cls, "computer") ? QString() : QStringLiteral("computer");
        // className belongs to the last component only. For PC1/Server/Docs below a domain, PC1 is
        // sought as a computer, Server in whatever class PC1 holds, and Docs in the given class.
        ObjectRow next = child(container, middle, rest[i]);
        if (!is(next.cls, "computer") && !is(next.cls, "fileservice") &&
            !is(next.cls, "printqueue"))
            throw DirError(err::E_ADS_UNKNOWN_OBJECT);
        container = next;
    }
    return container;
}

ObjectRow WinNtResolver::resolve(const QStringList& parts, const QString& className) {
    Store& store = m_net.store();
    QString key = className.trimmed().toLower();
    if (!key.isEmpty() && adsi::winNtClassName(key).isEmpty())
        throw DirError(err::E_ADS_BAD_PATHNAME);
    const QString& first = parts.first();
    std::optional<DomainRow> domain = m_net.domainByName(first);
    // With the class computer, a lone name that is also a domain's means the computer.
    if (domain && !(parts.size() == 1 && is(key, "computer"))) {
        std::optional<ObjectRow> root = store.row(domain->id);
        if (!root) notFound(QStringLiteral("domain"));
        if (parts.size() == 1) {
            if (!key.isEmpty() && !is(key, "domain")) notFound(key);
            return *root;
        }
        return below(*root, parts.mid(1), key);
    }
    std::optional<ObjectRow> computer = m_net.computerAnywhere(first);
    // An unknown lone name without a class fails as a missing domain, E_BAD_NETPATH; a longer path
    // without one fails with E_ADS_UNKNOWN_OBJECT.
    if (!computer) notFound(parts.size() == 1 && key.isEmpty() ? QStringLiteral("domain") : key);
    if (parts.size() == 1) {
        if (!key.isEmpty() && !is(key, "computer")) notFound(key);
        return *computer;
    }
    return below(*computer, parts.mid(1), key);
}

}  // namespace platform::embedded
