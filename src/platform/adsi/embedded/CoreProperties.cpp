/*
 * Maps six names to getters of IADs through a fixed table, which both public functions search with
 * the same case-insensitive lookup. coreProperty calls the getter at the time of the request, so
 * no value is kept here.
 */
#include "platform/adsi/embedded/CoreProperties.h"

namespace platform::embedded {

using directory::IADs;

namespace {

struct CoreMember {
    const char* name;
    QString (IADs::*read)() const;
};

constexpr CoreMember kCoreMembers[] = {
    {"Name", &IADs::Name}, {"Class", &IADs::Class},   {"ADsPath", &IADs::ADsPath},
    {"GUID", &IADs::GUID}, {"Parent", &IADs::Parent}, {"Schema", &IADs::Schema},
};

const CoreMember* findCore(const QString& name) {
    for (const CoreMember& m : kCoreMembers) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) return &m;
    }
    return nullptr;
}

}  // namespace

std::optional<directory::Variant> coreProperty(const IADs& object, const QString& name) {
    const CoreMember* m = findCore(name);
    // No value means the name is not a core member; an empty text would be an answer.
    if (!m) return std::nullopt;
    return directory::Variant((object.*(m->read))());
}

bool isCoreProperty(const QString& name) {
    return findCore(name) != nullptr;
}

}  // namespace platform::embedded
