#pragma once
// A few directory objects served under "WinNT:" and "LDAP:" for the helper and schema-lister
// tests, with a log of every path bound. Paths are matched without regard to letter case;
// any other path fails as the directory does.
#include <QHash>
#include <QStringList>
#include <memory>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/IADs.h"

namespace coretest {

class FakeObject : public directory::IADs {
  public:
    QString name, path, parent, schema;
    bool container = false;
    // What Get answers; a name missing here fails as an unset property.
    QHash<QString, directory::Variant> values;
    // What GetProperty answers (Name is always answered).
    QHash<QString, directory::Variant> members;

    QString Name() const override { return name; }
    QString Class() const override { return {}; }
    QString ADsPath() const override { return path; }
    QString GUID() const override { return {}; }
    QString Parent() const override { return parent; }
    QString Schema() const override { return schema; }
    directory::Variant Get(const QString& n) override {
        if (!values.contains(n))
            throw directory::DirError(directory::err::E_ADS_PROPERTY_NOT_FOUND);
        return values.value(n);
    }
    void Put(const QString&, const directory::Variant&) override {}
    void GetInfo() override {}
    void SetInfo() override {}
    directory::Variant GetProperty(const QString& n) override {
        if (n == QLatin1String("Name")) return name;
        if (!members.contains(n)) throw directory::DirError(directory::err::DISP_E_UNKNOWNNAME);
        return members.value(n);
    }
    void PutProperty(const QString&, const directory::Variant&) override {}
    directory::Variant Invoke(const QString&, const directory::VariantList&) override { return {}; }
    bool IsContainer() const override { return container; }
};

class FakeDirectory {
  public:
    FakeDirectory() {
        for (const char* prefix : {"WinNT:", "LDAP:"})
            directory::registerProvider(QLatin1String(prefix),
                                        [this](const QString& p) { return bind(p); });
    }
    ~FakeDirectory() { directory::clearProviders(); }
    FakeDirectory(const FakeDirectory&) = delete;
    FakeDirectory& operator=(const FakeDirectory&) = delete;

    std::shared_ptr<FakeObject> add(const QString& path, const QString& name) {
        auto object = std::make_shared<FakeObject>();
        object->path = path;
        object->name = name;
        m_objects.insert(path.toLower(), object);
        return object;
    }

    QStringList bound;

  private:
    directory::ObjectPtr bind(const QString& path) {
        bound << path;
        const auto it = m_objects.find(path.toLower());
        if (it == m_objects.end()) throw directory::DirError(directory::err::E_ADS_UNKNOWN_OBJECT);
        return *it;
    }
    QHash<QString, std::shared_ptr<FakeObject>> m_objects;
};

}  // namespace coretest
