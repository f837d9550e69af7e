/*
 * Builds the test directory as JSON text and turns it into a store file in a temporary directory.
 * The order decides whether the users fill CN=Users or are dealt out over the units. The list of
 * expected paths repeats the same dealing, so the two must change together. The sample names come
 * from arithmetic alone and need no store.
 */
#include "table/Networks.h"

#include <algorithm>

#include "platform/adsi/embedded/EmbeddedNetwork.h"

namespace benchtable {

namespace {

constexpr int kUnits = 16;

// Six digits with leading zeros make text order equal to number order: 42 becomes 000042 and sorts
// before 000100. That holds up to 999999, the last of a million users.
QString number(int i) {
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString userJson(int i) {
    const QString n = number(i);
    return QStringLiteral(R"({"class":"user","rdn":"CN=User %1","attributes":{)"
                          R"("sAMAccountName":"user%1","displayName":"User Number %1",)"
                          R"("description":"Account %1"}})")
        .arg(n);
}

// The children are JSON objects already joined by commas, or an empty string for an empty array.
// Nothing is escaped here, so the arguments must be valid inside JSON as they stand.
QString container(const QString& rdn, const QString& cls, const QString& children) {
    return QStringLiteral(R"({"class":"%1","rdn":"%2","children":[%3]})").arg(cls, rdn, children);
}

QString unitName(int unit) {
    return QStringLiteral("OU=Dept%1").arg(unit, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString orderName(Order order) {
    return order == Order::InOrder ? QStringLiteral("in order") : QStringLiteral("scattered");
}

QString usersNetworkJson(int users, Order order) {
    QStringList parts;
    if (order == Order::InOrder) {
        QStringList list;
        list.reserve(users);
        for (int i = 0; i < users; ++i) list.append(userJson(i));
        parts.append(
            container(QStringLiteral("CN=Users"), QStringLiteral("container"), list.join(u',')));
    } else {
        parts.append(container(QStringLiteral("CN=Users"), QStringLiteral("container"), {}));
        for (int unit = 0; unit < kUnits; ++unit) {
            QStringList list;
            // User i lands in unit i mod 16: unit 3 gets users 3, 19, 35 and so on.
            for (int i = unit; i < users; i += kUnits) list.append(userJson(i));
            parts.append(
                container(unitName(unit), QStringLiteral("organizationalUnit"), list.join(u',')));
        }
    }
    QStringList computers;
    for (int i = 0; i < users / 10; ++i)
        computers.append(QStringLiteral(R"({"class":"computer","rdn":"CN=PC%1"})").arg(number(i)));
    parts.append(container(QStringLiteral("CN=Computers"), QStringLiteral("container"),
                           computers.join(u',')));
    return QStringLiteral(R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG",)"
                          R"("objects":[%1]}]})")
        .arg(parts.join(u','));
}

QStringList userPathsInQueryOrder(int users, Order order) {
    QStringList paths;
    paths.reserve(users);
    const auto path = [](int i, const QString& parent) {
        return QStringLiteral("LDAP://CN=User %1,%2,DC=big,DC=example").arg(number(i), parent);
    };
    if (order == Order::InOrder) {
        for (int i = 0; i < users; ++i) paths.append(path(i, QStringLiteral("CN=Users")));
    } else {
        for (int unit = 0; unit < kUnits; ++unit) {
            for (int i = unit; i < users; i += kUnits) paths.append(path(i, unitName(unit)));
        }
    }
    return paths;
}

// The scattered names are distinct only while n is not a multiple of 7919. The product is taken in
// 64 bits because it passes the range of a 32-bit int from i = 271,182 on.
QStringList sampleNames(int n, Order order) {
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        // 7919 is prime, so i * 7919 mod n visits every number below n once.
        const int k = order == Order::InOrder ? i : int((int64_t(i) * 7919) % n);
        names.append(QStringLiteral("LDAP://CN=User %1,CN=Users,DC=big,DC=example").arg(number(k)));
    }
    return names;
}

// The result owns the temporary directory, and the store file is deleted with it, so the result
// must outlive every use of its path.
BuiltStore buildStore(int users, Order order) {
    BuiltStore built;
    built.dir = std::make_unique<QTemporaryDir>();
    built.path = built.dir->filePath(QStringLiteral("network.db"));
    built.json = usersNetworkJson(users, order);
    platform::embedded::createNetworkFile(built.path, built.json);
    return built;
}

}  // namespace benchtable
