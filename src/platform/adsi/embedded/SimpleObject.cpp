/*
 * Answers property reads from a small table filled through setProperty(), with names compared
 * without regard to case. Put() and Invoke() throw whatever they are given, and PutProperty() ends
 * in the virtual Put(), so a subclass that accepts writes needs to override only Put().
 */
#include "platform/adsi/embedded/SimpleObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/CoreProperties.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

SimpleObject::SimpleObject(QString name, QString cls, QString path, QString parent, QString schema)
    : m_name(std::move(name)),
      m_class(std::move(cls)),
      m_path(std::move(path)),
      m_parent(std::move(parent)),
      m_schema(std::move(schema)) {}

Variant SimpleObject::Get(const QString& name) {
    for (const auto& [key, value] : m_properties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

void SimpleObject::Put(const QString&, const Variant&) {
    throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
}

Variant SimpleObject::GetProperty(const QString& name) {
    // Core names win: a table entry with the name of a core property is reached through Get() but
    // not here.
    if (std::optional<Variant> core = coreProperty(*this, name)) return *core;
    return Get(name);
}

void SimpleObject::PutProperty(const QString& name, const Variant& value) {
    Put(name, value);
}

Variant SimpleObject::Invoke(const QString&, const directory::VariantList&) {
    throw DirError(err::DISP_E_UNKNOWNNAME);
}

void SimpleObject::setProperty(const QString& name, const Variant& value) {
    for (auto& [key, held] : m_properties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // The key keeps its first spelling: setting "Syntax" and then "syntax" leaves one
            // entry, "Syntax", with the second value.
            held = value;
            return;
        }
    }
    m_properties.emplace_back(name, value);
}

// Name and path are empty, and the source is not called until NewEnum().
Collection::Collection(QString parentPath, Source source)
    : SimpleObject(QString(), QStringLiteral("Collection"), QString(), std::move(parentPath)),
      m_source(std::move(source)) {}

}  // namespace platform::embedded
