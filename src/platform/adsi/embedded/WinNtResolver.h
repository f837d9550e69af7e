#pragma once
// Finds the stored object a WinNT path names. "WinNT://X" is the domain X or, failing that,
// the computer X of any domain; below a domain come its users, groups and computers, below
// a computer its local users and groups, services, file service and print queues, below the
// file service its shares and below a print queue its jobs. A class after the comma narrows
// the search; what is not there fails with the number the WinNT provider gives for it.
#include <QString>
#include <QStringList>

#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

class Network;

class WinNtResolver {
  public:
    explicit WinNtResolver(Network& net) : m_net(net) {}

    ObjectRow resolve(const QStringList& parts, const QString& className);
    // The child called name of a domain, computer, file service or print queue.
    ObjectRow child(const ObjectRow& container, const QString& className, const QString& name);

    // The class keys a container holds, in lookup order.
    static QStringList childClasses(const ObjectRow& container);
    // The error for a missing object of that class key ("" for any).
    [[noreturn]] static void notFound(const QString& classKey);

  private:
    ObjectRow below(ObjectRow container, const QStringList& rest, const QString& className);
    Network& m_net;
};

}  // namespace platform::embedded
