#include "core/cLDAP_Properties.h"

#include "directory/Binding.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"

using directory::ObjectPtr;
using directory::Variant;

Variant cLDAP_Properties::GetMandatoryProps(const ObjectPtr& xi_objContainer) const {
    return ListProps(xi_objContainer, Kind::Mandatory);
}

Variant cLDAP_Properties::GetOptionalProps(const ObjectPtr& xi_objContainer) const {
    return ListProps(xi_objContainer, Kind::Optional);
}

QString cLDAP_Properties::ListProps(const ObjectPtr& object, Kind kind) const {
    QString text;
    directory::Tolerant tolerant;
    ObjectPtr schemaClass;
    directory::VariantList names;
    // Without the class or its list of names there is nothing to list.
    if (!object || !tolerant.run([&] { schemaClass = directory::ADsGetObject(object->Schema()); }))
        return text;
    tolerant.run([&] {
        const directory::IADsClass cls(schemaClass);
        names = (kind == Kind::Mandatory ? cls.MandatoryProperties() : cls.OptionalProperties())
                    .toList();
    });

    for (const Variant& name : names) {
        // One property that fails (no schema object, no value, a value with no text form)
        // gives no line; the others are still listed.
        tolerant.run([&] {
            const directory::IADsProperty property(
                directory::ADsGetObject(schemaClass->Parent() + u'/' + name.toText()));
            Variant value;
            tolerant.run([&] { value = object->Get(property->Name()); });
            if (value.isEmpty()) return;
            const QString line = property->Name() + u'(' + property.Syntax().toText() +
                                 QStringLiteral("):") + value.toText() + QStringLiteral("\r\n");
            text += line;
        });
    }
    return text;
}
