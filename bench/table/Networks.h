#pragma once
// The networks the ratio table measures: one Active Directory domain "BIG"
// (DC=big,DC=example) of n users, with n / 10 computers beside them. In order, every user
// sits in CN=Users and a listing hands the names over sorted; scattered, the users are dealt
// out over sixteen organizational units, so that a search of the domain hands them over
// unit by unit, the way a real directory with several containers does.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace benchtable {

enum class Order { InOrder, Scattered };

QString orderName(Order order);
QString usersNetworkJson(int users, Order order);

// The ADsPath of every user of that network, in the order the users query hands them over.
QStringList userPathsInQueryOrder(int users, Order order);
// n distinct names, sorted, or in a scattered (but fixed) order.
QStringList sampleNames(int n, Order order);

// A store file built from a network, and the network's description.
struct BuiltStore {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    QString json;
};
BuiltStore buildStore(int users, Order order);

}  // namespace benchtable
