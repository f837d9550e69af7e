/*
 * Builds schema objects on request from the tables in adsi, with nothing read from the store. A
 * container made by schemaContainer() hands its namespace and path to schemaElement() when asked
 * for a child, which looks for a class first and a property second. The objects get their values
 * in their constructors.
 */
#include "platform/adsi/embedded/SchemaObjects.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/SimpleObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

VariantList textList(const QStringList& names) {
    VariantList out;
    for (const QString& n : names) out.append(Variant(n));
    return out;
}

class SchemaContainer final : public SimpleObject {
  public:
    SchemaContainer(adsi::Namespace ns, const QString& path, const QString& parent)
        : SimpleObject(QStringLiteral("Schema"), QStringLiteral("Schema"), path, parent),
          m_ns(ns) {}
    bool IsContainer() const override { return true; }
    std::unique_ptr<directory::Enumerator> NewEnum() override {
        // Enumerating the container yields nothing; its classes and properties are reached by name
        // through GetObject().
        struct Empty final : directory::Enumerator {
            directory::ObjectPtr Next() override { return nullptr; }
        };
        return std::make_unique<Empty>();
    }
    directory::ObjectPtr GetObject(const QString&, const QString& name) override {
        return schemaElement(m_ns, ADsPath(), name);
    }

  private:
    adsi::Namespace m_ns;
};

class SchemaClassObject final : public SimpleObject {
  public:
    SchemaClassObject(const adsi::SchemaClass& c, const QString& parent)
        : SimpleObject(c.name, QStringLiteral("Class"), parent + u'/' + c.name, parent) {
        setProperty(QStringLiteral("MandatoryProperties"), Variant(textList(c.mandatory)));
        setProperty(QStringLiteral("OptionalProperties"), Variant(textList(c.optional)));
        setProperty(QStringLiteral("Container"), Variant(c.container));
    }
};

class SchemaPropertyObject final : public SimpleObject {
  public:
    SchemaPropertyObject(const adsi::SchemaProperty& p, const QString& parent)
        : SimpleObject(p.name, QStringLiteral("Property"), parent + u'/' + p.name, parent) {
        setProperty(QStringLiteral("Syntax"), Variant(p.syntax));
    }
};

QString parentOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/'));
}

}  // namespace

directory::ObjectPtr schemaContainer(adsi::Namespace ns, const QString& containerPath) {
    QString parent =
        ns == adsi::Namespace::Ldap ? QStringLiteral("LDAP:") : parentOf(containerPath);
    return std::make_shared<SchemaContainer>(ns, containerPath, parent);
}

directory::ObjectPtr schemaElement(adsi::Namespace ns, const QString& containerPath,
                                   const QString& name) {
    if (const adsi::SchemaClass* c = adsi::schemaClass(ns, name))
        return std::make_shared<SchemaClassObject>(*c, containerPath);
    // A name the schema lacks comes back as a property with an empty name, where the class lookup
    // gives a null pointer. A name that is both would yield the class.
    adsi::SchemaProperty p = adsi::schemaProperty(ns, name);
    if (!p.name.isEmpty()) return std::make_shared<SchemaPropertyObject>(p, containerPath);
    throw DirError(err::E_ADS_UNKNOWN_OBJECT);
}

}  // namespace platform::embedded
