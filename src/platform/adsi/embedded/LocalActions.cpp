#include "platform/adsi/embedded/LocalActions.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

namespace state {
constexpr int32_t Stopped = 1;
constexpr int32_t Running = 4;
constexpr int32_t Paused = 7;
bool pending(int32_t s) {
    return s == 2 || s == 3 || s == 5 || s == 6;
}
}  // namespace state

constexpr int32_t kStartDisabled = 4;
constexpr int32_t kQueuePaused = 1;

bool named(const QString& method, const char* name) {
    return method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

enum class Control { Start, Stop, Pause, Continue };

int32_t nextState(const Attributes& attrs, Control control) {
    int32_t status = static_cast<int32_t>(attrs.integer(QStringLiteral("Status"), state::Stopped));
    std::optional<Variant> canPause = attrs.find(QStringLiteral("$canPause"));
    const bool pausable = !canPause || canPause->toBool();
    if (state::pending(status)) throw DirError(err::E_SERVICE_CANNOT_ACCEPT_CTRL);
    switch (control) {
        case Control::Start:
            if (status != state::Stopped) throw DirError(err::E_SERVICE_ALREADY_RUNNING);
            if (attrs.integer(QStringLiteral("StartType"), 3) == kStartDisabled)
                throw DirError(err::E_SERVICE_DISABLED);
            return state::Running;
        case Control::Stop:
            if (status == state::Stopped) throw DirError(err::E_SERVICE_NOT_ACTIVE);
            return state::Stopped;
        case Control::Pause:
        case Control::Continue:
            if (status == state::Stopped) throw DirError(err::E_SERVICE_NOT_ACTIVE);
            if (!pausable) throw DirError(err::E_INVALID_SERVICE_CONTROL);
            return control == Control::Pause ? state::Paused : state::Running;
    }
    return status;
}

void setStatus(StoredObject& object, const std::function<int32_t(const Attributes&)>& next) {
    if (object.isNew()) throw DirError(err::E_ADS_OBJECT_UNBOUND);
    Store& store = object.net().store();
    Transaction t(store.db());
    Attributes attrs = Attributes::fromJson(store.attributes(object.row().id));
    Variant status(next(attrs));
    attrs.set(QStringLiteral("Status"), status);
    store.setAttributes(object.row().id, attrs.toJson());
    t.commit();
    object.cacheStored(QStringLiteral("Status"), status);
}

directory::ObjectPtr childCollection(StoredObject& object, const char* cls) {
    std::shared_ptr<Network> net = object.netPtr();
    int64_t id = object.row().id;
    QString key = QString::fromLatin1(cls);
    return std::make_shared<Collection>(object.ADsPath(), [net, id, key]() {
        auto cursor = net->store().children(id, Scope::Local, {key});
        return makeRowEnumerator(net, std::move(cursor),
                                 [net](const ObjectRow& row) { return net->winNtObject(row); });
    });
}

std::optional<Variant> serviceMethod(StoredObject& object, const QString& method) {
    static const std::pair<const char*, Control> controls[] = {{"Start", Control::Start},
                                                               {"Stop", Control::Stop},
                                                               {"Pause", Control::Pause},
                                                               {"Continue", Control::Continue}};
    for (const auto& [name, control] : controls) {
        if (named(method, name)) {
            Control c = control;
            setStatus(object, [c](const Attributes& attrs) { return nextState(attrs, c); });
            return Variant();
        }
    }
    return std::nullopt;
}

void purge(StoredObject& queue) {
    Store& store = queue.net().store();
    Transaction t(store.db());
    auto jobs = store.children(queue.row().id, Scope::Local, {QStringLiteral("printjob")});
    std::vector<int64_t> ids;
    while (auto row = jobs->next()) ids.push_back(row->id);
    jobs.reset();
    for (int64_t id : ids) store.remove(id);
    t.commit();
}

}  // namespace

std::optional<Variant> invokeLocalMethod(StoredObject& object, const QString& method,
                                         const VariantList& args) {
    const QString& cls = object.row().cls;
    if (!args.isEmpty()) return std::nullopt;
    if (cls == QLatin1String("service") || cls == QLatin1String("fileservice")) {
        if (auto done = serviceMethod(object, method)) return done;
    }
    if (cls == QLatin1String("fileservice")) {
        if (named(method, "Sessions")) return Variant(childCollection(object, "session"));
        if (named(method, "Resources")) return Variant(childCollection(object, "resource"));
    }
    if (cls == QLatin1String("printqueue")) {
        if (named(method, "PrintJobs")) return Variant(childCollection(object, "printjob"));
        if (named(method, "Pause")) {
            setStatus(object, [](const Attributes&) { return kQueuePaused; });
            return Variant();
        }
        if (named(method, "Resume")) {
            setStatus(object, [](const Attributes&) { return int32_t(0); });
            return Variant();
        }
        if (named(method, "Purge")) {
            purge(object);
            return Variant();
        }
    }
    return std::nullopt;
}

}  // namespace platform::embedded
