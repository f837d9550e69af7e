/*
 * Builds a namespace root that lists the children of the earlier provider's root and then the real
 * domains. makeProviderObject binds the earlier root and wraps it in a Provider, which passes most
 * property access and lookups on to it and hands out a Chained enumerator for listing. The earlier
 * root may be null: identity members then fall back to the path or to fixed values, while members
 * that go through previous() throw.
 */
#include "platform/adsi/realdomain/ProviderObject.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::realdomain {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
namespace err = directory::err;

namespace {

// Forward-only walk over two sources. A null from Next() means the end, so m_then must hold no
// null entry: the domains behind it would look absent.
class Chained final : public directory::Enumerator {
  public:
    Chained(std::unique_ptr<directory::Enumerator> first, std::vector<ObjectPtr> then)
        : m_first(std::move(first)), m_then(std::move(then)) {}
    ObjectPtr Next() override {
        if (m_first) {
            if (ObjectPtr o = m_first->Next()) return o;
            // Dropping the drained enumerator sends later calls straight to the list. With two
            // children and one domain, calls one and two come from m_first, the third returns the
            // domain and the fourth null.
            m_first.reset();
        }
        return m_next < m_then.size() ? m_then[m_next++] : nullptr;
    }

  private:
    std::unique_ptr<directory::Enumerator> m_first;
    std::vector<ObjectPtr> m_then;
    size_t m_next = 0;
};

class Provider final : public directory::IADs {
  public:
    Provider(QString path, ObjectPtr previous, std::vector<ObjectPtr> domains)
        : m_path(std::move(path)), m_previous(std::move(previous)), m_domains(std::move(domains)) {}

    QString Name() const override { return m_previous ? m_previous->Name() : m_path; }
    QString Class() const override {
        return m_previous ? m_previous->Class() : QStringLiteral("Namespace");
    }
    QString ADsPath() const override { return m_path; }
    QString GUID() const override { return m_previous ? m_previous->GUID() : QString(); }
    QString Parent() const override { return QStringLiteral("ADs:"); }
    QString Schema() const override { return m_previous ? m_previous->Schema() : QString(); }
    Variant Get(const QString& name) override { return previous().Get(name); }
    void Put(const QString& name, const Variant& v) override { previous().Put(name, v); }
    void GetInfo() override {}
    void SetInfo() override { throw DirError(err::E_NOTIMPL); }
    Variant GetProperty(const QString& name) override {
        // These three are answered here because previous() would throw when there is no earlier
        // root.
        if (name.compare(QLatin1String("ADsPath"), Qt::CaseInsensitive) == 0) return ADsPath();
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return Name();
        if (name.compare(QLatin1String("Class"), Qt::CaseInsensitive) == 0) return Class();
        return previous().GetProperty(name);
    }
    void PutProperty(const QString& name, const Variant& v) override {
        previous().PutProperty(name, v);
    }
    Variant Invoke(const QString& m, const directory::VariantList& a) override {
        return previous().Invoke(m, a);
    }
    bool IsContainer() const override { return true; }
    QStringList Filter() const override { return m_filter; }
    void SetFilter(const QStringList& classes) override {
        // Kept here as well, so that Filter() can answer without an earlier root.
        m_filter = classes;
        if (m_previous) m_previous->SetFilter(classes);
    }
    std::unique_ptr<directory::Enumerator> NewEnum() override {
        // The pointer list is copied, so each enumerator has its own position while the domain
        // objects stay shared.
        return std::make_unique<Chained>(m_previous ? m_previous->NewEnum() : nullptr, m_domains);
    }
    ObjectPtr GetObject(const QString& cls, const QString& name) override {
        return previous().GetObject(cls, name);
    }

  private:
    // Turns a missing earlier root into a DirError, so the delegating members need no null check
    // of their own.
    directory::IADs& previous() {
        if (!m_previous) throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
        return *m_previous;
    }

    QString m_path;
    ObjectPtr m_previous;
    std::vector<ObjectPtr> m_domains;
    QStringList m_filter;
};

}  // namespace

ObjectPtr makeProviderObject(const QString& path, const directory::ProviderBinder& previous,
                             std::vector<ObjectPtr> domains) {
    ObjectPtr before;
    if (previous) {
        try {
            before = previous(path);
        } catch (const DirError&) {
            // The embedded network may be closed; the real domains are still listed.
        }
    }
    return std::make_shared<Provider>(path, std::move(before), std::move(domains));
}

}  // namespace platform::realdomain
