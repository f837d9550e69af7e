#pragma once
// A directory object as the directory service hands it out. A backend implements the core
// properties, the property cache, members called by name and, for containers, the container
// operations; the typed views (IADsUser, IADsGroup ...) are thin wrappers over this.
#include <QString>
#include <QStringList>
#include <memory>

#include "directory/Variant.h"

namespace directory {

// Streams the children of a container, or the elements of a collection, one by one.
class Enumerator {
  public:
    virtual ~Enumerator() = default;
    // The next element, or nullptr at the end.
    virtual ObjectPtr Next() = 0;
};

class IADs {
  public:
    virtual ~IADs() = default;

    // Core properties. Name is the relative name: plain under WinNT, "CN=..." under LDAP.
    virtual QString Name() const = 0;
    virtual QString Class() const = 0;
    virtual QString ADsPath() const = 0;
    virtual QString GUID() const = 0;
    virtual QString Parent() const = 0;
    virtual QString Schema() const = 0;

    // The property cache: Get reads it (loading it on first use), Put changes only the cache,
    // SetInfo writes the cache (and brings a created object into being), GetInfo reloads it.
    virtual Variant Get(const QString& name) = 0;
    virtual void Put(const QString& name, const Variant& value) = 0;
    virtual void GetInfo() = 0;
    virtual void SetInfo() = 0;

    // Members of the object's automation interface called by name: properties of its typed
    // interface ("FullName", "Status", "Sessions") and methods ("SetPassword", "Start").
    virtual Variant GetProperty(const QString& name) = 0;
    virtual void PutProperty(const QString& name, const Variant& value) = 0;
    virtual Variant Invoke(const QString& method, const VariantList& args = {}) = 0;

    // Container and collection side; objects that are neither fail with E_NOINTERFACE.
    virtual bool IsContainer() const { return false; }
    virtual QStringList Filter() const;
    virtual void SetFilter(const QStringList& classes);
    virtual std::unique_ptr<Enumerator> NewEnum();
    virtual ObjectPtr GetObject(const QString& className, const QString& relativeName);
    virtual ObjectPtr Create(const QString& className, const QString& relativeName);
    virtual void Delete(const QString& className, const QString& relativeName);
    virtual ObjectPtr MoveHere(const QString& sourcePath, const QString& newName);
};

// Range over an enumerator: for (const ObjectPtr& child : children(obj)) ...
class Children {
  public:
    explicit Children(const ObjectPtr& object);
    class iterator {
      public:
        explicit iterator(Enumerator* e) : m_enum(e) { advance(); }
        iterator() = default;
        const ObjectPtr& operator*() const { return m_current; }
        iterator& operator++() {
            advance();
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_current != other.m_current; }

      private:
        void advance() { m_current = m_enum ? m_enum->Next() : nullptr; }
        Enumerator* m_enum = nullptr;
        ObjectPtr m_current;
    };
    iterator begin() { return iterator(m_enum.get()); }
    iterator end() { return iterator(); }

  private:
    std::unique_ptr<Enumerator> m_enum;
};
inline Children children(const ObjectPtr& object) {
    return Children(object);
}

}  // namespace directory
