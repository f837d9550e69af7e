/*
 * Turns a path into a directory object by handing it to the first registered binder whose prefix
 * starts the path. Registration, lookup, binding and enumeration share one process-wide list, so a
 * provider must be registered before a path of its namespace is bound. The path "ADS:" is answered
 * here instead, by a container object whose enumerator calls each binder with its own prefix to
 * get the provider object.
 */
#include "directory/Binding.h"

#include <utility>
#include <vector>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace directory {

namespace {

struct Registration {
    QString prefix;
    ProviderBinder binder;
};

// A function-local static is built on first use, so a provider registered from another file's
// static initializer finds the list ready.
std::vector<Registration>& registry() {
    static std::vector<Registration> providers;
    return providers;
}

[[noreturn]] void notSupported() {
    throw DirError(err::E_NOTIMPL);
}

// "ADS:": its children are the registered provider objects.
class Namespaces final : public IADs {
  public:
    QString Name() const override { return QStringLiteral("ADs:"); }
    QString Class() const override { return QStringLiteral("Namespaces"); }
    QString ADsPath() const override { return QStringLiteral("ADs:"); }
    QString GUID() const override { return QString(); }
    QString Parent() const override { return QString(); }
    QString Schema() const override { return QString(); }
    Variant Get(const QString&) override { throw DirError(err::E_ADS_PROPERTY_NOT_FOUND); }
    void Put(const QString&, const Variant&) override { notSupported(); }
    void GetInfo() override {}
    void SetInfo() override { notSupported(); }
    Variant GetProperty(const QString& name) override {
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return Name();
        if (name.compare(QLatin1String("ADsPath"), Qt::CaseInsensitive) == 0) return ADsPath();
        if (name.compare(QLatin1String("Class"), Qt::CaseInsensitive) == 0) return Class();
        throw DirError(err::DISP_E_UNKNOWNNAME);
    }
    void PutProperty(const QString&, const Variant&) override { notSupported(); }
    Variant Invoke(const QString&, const VariantList&) override {
        throw DirError(err::DISP_E_UNKNOWNNAME);
    }
    bool IsContainer() const override { return true; }
    QStringList Filter() const override { return m_filter; }
    void SetFilter(const QStringList& classes) override { m_filter = classes; }
    std::unique_ptr<Enumerator> NewEnum() override;
    // The name is bound as a full path, such as "WinNT:", and the class name is ignored.
    ObjectPtr GetObject(const QString&, const QString& name) override { return ADsGetObject(name); }

  private:
    QStringList m_filter;
};

class ProviderList final : public Enumerator {
  public:
    // Holds its own copy of the list, so registering or clearing providers during an enumeration
    // does not disturb it.
    explicit ProviderList(std::vector<Registration> providers)
        : m_providers(std::move(providers)) {}
    ObjectPtr Next() override {
        if (m_next >= m_providers.size()) return nullptr;
        const Registration& r = m_providers[m_next++];
        return r.binder(r.prefix);
    }

  private:
    std::vector<Registration> m_providers;
    size_t m_next = 0;
};

std::unique_ptr<Enumerator> Namespaces::NewEnum() {
    return std::make_unique<ProviderList>(registry());
}

bool isNamespacesPath(const QString& path) {
    return path.compare(QLatin1String("ADS:"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Replacing a binder keeps the entry's place, and with it the enumeration order and the precedence
// in matching.
void registerProvider(const QString& prefix, ProviderBinder binder) {
    for (Registration& r : registry()) {
        if (r.prefix.compare(prefix, Qt::CaseInsensitive) == 0) {
            r.binder = std::move(binder);
            return;
        }
    }
    registry().push_back({prefix, std::move(binder)});
}

void clearProviders() {
    registry().clear();
}

// Returns a copy, which stays callable after the entry is replaced; a provider that wraps another
// must fetch it before registering itself.
ProviderBinder registeredProvider(const QString& prefix) {
    for (const Registration& r : registry()) {
        if (r.prefix.compare(prefix, Qt::CaseInsensitive) == 0) return r.binder;
    }
    return {};
}

ObjectPtr ADsGetObject(const QString& path) {
    if (isNamespacesPath(path)) return std::make_shared<Namespaces>();
    // The binder runs from inside the list, so it must not add, replace or clear providers during
    // the call.
    for (const Registration& r : registry()) {
        if (path.startsWith(r.prefix, Qt::CaseInsensitive)) return r.binder(path);
    }
    throw DirError(err::E_ADS_BAD_PATHNAME);
}

}  // namespace directory
