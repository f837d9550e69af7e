/*
 * Supplies the container members with defaults that throw E_NOINTERFACE, so an object that is no
 * container need override none of them, and opens the enumerator behind a Children range.
 */
#include "directory/IADs.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {
// The noreturn mark lets the callers that return a value end without a return statement.
[[noreturn]] void notContainer() {
    throw DirError(err::E_NOINTERFACE);
}
}  // namespace

QStringList IADs::Filter() const {
    notContainer();
}
void IADs::SetFilter(const QStringList&) {
    notContainer();
}
std::unique_ptr<Enumerator> IADs::NewEnum() {
    notContainer();
}
ObjectPtr IADs::GetObject(const QString&, const QString&) {
    notContainer();
}
ObjectPtr IADs::Create(const QString&, const QString&) {
    notContainer();
}
void IADs::Delete(const QString&, const QString&) {
    notContainer();
}
ObjectPtr IADs::MoveHere(const QString&, const QString&) {
    notContainer();
}

Children::Children(const ObjectPtr& object) {
    if (!object) throw DirError(err::E_POINTER);
    m_enum = object->NewEnum();
}

}  // namespace directory
