/*
 * Forwards the typed views to the IADs object they hold. Properties and methods go by name through
 * get, put and call, while the container view calls the object's own members once its constructor
 * has checked that it is a container.
 */
#include "directory/TypedViews.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

View::View(ObjectPtr object) : m_object(std::move(object)) {
    // Tests the member, since the parameter has been moved from; the other members then use
    // m_object without a null check.
    if (!m_object) throw DirError(err::E_POINTER);
}

Variant View::get(const char* name) const {
    return m_object->GetProperty(QString::fromLatin1(name));
}

void View::put(const char* name, const Variant& value) const {
    m_object->PutProperty(QString::fromLatin1(name), value);
}

Variant View::call(const char* name, const VariantList& args) const {
    return m_object->Invoke(QString::fromLatin1(name), args);
}

IADsContainer::IADsContainer(ObjectPtr object) : View(std::move(object)) {
    // this-> is needed because the parameter object, already moved from, hides the accessor.
    if (!this->object()->IsContainer()) throw DirError(err::E_NOINTERFACE);
}

ObjectPtr IADsContainer::GetObject(const QString& cls, const QString& name) const {
    return object()->GetObject(cls, name);
}

ObjectPtr IADsContainer::Create(const QString& cls, const QString& name) const {
    return object()->Create(cls, name);
}

void IADsContainer::Delete(const QString& cls, const QString& name) const {
    object()->Delete(cls, name);
}

ObjectPtr IADsContainer::MoveHere(const QString& sourcePath, const QString& newName) const {
    return object()->MoveHere(sourcePath, newName);
}

}  // namespace directory
