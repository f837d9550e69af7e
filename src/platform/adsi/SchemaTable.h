#pragma once
// The schema both namespaces publish: per class its mandatory and optional properties in
// schema order, and per property its syntax. Served as IADsClass and IADsProperty objects
// at "WinNT://DOMAIN/Schema/Class" and "LDAP://schema/class".
#include <QString>
#include <QStringList>

namespace platform::adsi {

enum class Namespace { WinNT, Ldap };

struct SchemaClass {
    QString name;
    QStringList mandatory;
    QStringList optional;
    bool container = false;
};

// The class of that name (any case); nullptr for one the namespace does not have.
const SchemaClass* schemaClass(Namespace ns, const QString& name);
// The property's name as the schema spells it and its syntax; empty name when unknown.
struct SchemaProperty {
    QString name;
    QString syntax;
};
SchemaProperty schemaProperty(Namespace ns, const QString& name);

}  // namespace platform::adsi
