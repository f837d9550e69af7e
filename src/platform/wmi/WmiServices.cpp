/*
 * Wraps plain lists of instances and properties in the object interfaces a management client
 * walks. A services object asks its source for the instances of a class and returns them as a
 * collection; each object in turn gives its properties as another collection of the same template.
 * Wrappers are made one at a time as the caller steps on, and each holds its own data, so it can
 * outlive the collection it came from.
 */
#include "platform/wmi/WmiServices.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::wmi {

using directory::DirError;
using embedded::ManagementInstance;
using embedded::ManagementProperty;
namespace err = directory::err;

namespace {

constexpr int32_t kAnonymous = 1;
constexpr int32_t kDelegate = 4;

// Declared ahead of the template because its Next() calls them; the item's type picks the
// overload.
std::shared_ptr<directory::SWbemProperty> makeElement(const ManagementProperty& property);
std::shared_ptr<directory::SWbemObject> makeElement(const ManagementInstance& instance);

// Walks a list that the collection owns.
template <typename Element, typename Item>
class ListCollection : public directory::SWbemCollection<Element> {
  public:
    explicit ListCollection(QList<Item> items) : m_items(std::move(items)) {}
    std::shared_ptr<Element> Next() override {
        // The position only moves forward, so a collection can be walked once, and after the end
        // each further call gives null again.
        if (m_next >= m_items.size()) return nullptr;
        return makeElement(m_items[m_next++]);
    }

  private:
    QList<Item> m_items;
    qsizetype m_next = 0;
};

class Property : public directory::SWbemProperty {
  public:
    explicit Property(ManagementProperty p) : m_p(std::move(p)) {}
    QString Name() override { return m_p.name; }
    directory::Variant Value() override {
        // A property's error is raised only when its value is read, so its name and the other
        // properties stay available.
        if (m_p.error != 0) throw DirError(m_p.error);
        return m_p.value;
    }

  private:
    ManagementProperty m_p;
};

class Object : public directory::SWbemObject {
  public:
    explicit Object(ManagementInstance instance) : m_instance(std::move(instance)) {}
    std::unique_ptr<directory::SWbemPropertySet> Properties_() override {
        // Each call copies the list into a new collection, so a new walk starts at the first
        // property and does not disturb one in progress.
        return std::make_unique<ListCollection<directory::SWbemProperty, ManagementProperty>>(
            m_instance);
    }

  private:
    ManagementInstance m_instance;
};

std::shared_ptr<directory::SWbemProperty> makeElement(const ManagementProperty& property) {
    return std::make_shared<Property>(property);
}

std::shared_ptr<directory::SWbemObject> makeElement(const ManagementInstance& instance) {
    return std::make_shared<Object>(instance);
}

}  // namespace

void WmiSecurity::setImpersonationLevel(int32_t level) {
    // Levels run from 1 to 4, the numbers the moniker parser yields. A refused level leaves the
    // earlier one in force.
    if (level < kAnonymous || level > kDelegate) throw DirError(err::WBEM_E_INVALID_PARAMETER);
    m_level = level;
}

WmiServices::WmiServices(InstanceSource source, bool remote)
    : m_source(std::move(source)), m_remote(remote) {}

std::unique_ptr<directory::SWbemObjectSet> WmiServices::InstancesOf(const QString& className,
                                                                    int32_t /*flags*/) {
    // The level is looked at on each request, so a change made after connecting still counts.
    // Local data is given out at any level.
    if (m_remote && m_security.ImpersonationLevel() == kAnonymous)
        throw DirError(err::WBEM_E_ACCESS_DENIED);
    // The source runs now, not during the walk, so an unknown class on this computer fails here.
    return std::make_unique<ListCollection<directory::SWbemObject, ManagementInstance>>(
        m_source(className));
}

}  // namespace platform::wmi
