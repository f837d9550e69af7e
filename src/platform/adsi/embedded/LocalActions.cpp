/*
 * Runs argument-free methods of services, the file service and print queues against the store.
 * invokeLocalMethod offers each call to controlService first and then chooses by the object's
 * class. A nullopt tells the caller the method was not handled, while an empty Variant means it
 * ran and has nothing to return. Pause, Resume and Purge write inside a transaction; the listings
 * read the store only once they are enumerated.
 */
#include "platform/adsi/embedded/LocalActions.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/ServiceControl.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
using directory::VariantList;
namespace err = directory::err;

namespace {

// Resume writes 0 over this value, so Status is replaced whole and not combined bit by bit.
constexpr int32_t kQueuePaused = 1;

bool named(const QString& method, const char* name) {
    return method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// next gets the attributes as read inside the transaction, so a status worked out from them rests
// on the same data that is written back.
void setStatus(StoredObject& object, const std::function<int32_t(const Attributes&)>& next) {
    if (object.isNew()) throw DirError(err::E_ADS_OBJECT_UNBOUND);
    Store& store = object.net().store();
    Transaction t(store.db());
    Attributes attrs = Attributes::fromJson(store.attributes(object.row().id));
    Variant status(next(attrs));
    attrs.set(QStringLiteral("Status"), status);
    store.setAttributes(object.row().id, attrs.toJson());
    t.commit();
    // Comes after the commit, so a write that throws leaves the object's cached Status as it was.
    object.cacheStored(QStringLiteral("Status"), status);
}

// The lambda holds the network and the id, not the object, so the collection can still be
// enumerated after the object is gone.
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

void purge(StoredObject& queue) {
    Store& store = queue.net().store();
    Transaction t(store.db());
    auto jobs = store.children(queue.row().id, Scope::Local, {QStringLiteral("printjob")});
    std::vector<int64_t> ids;
    while (auto row = jobs->next()) ids.push_back(row->id);
    // The ids are gathered and the cursor closed before the first removal, so no row is deleted
    // under an open read.
    jobs.reset();
    for (int64_t id : ids) store.remove(id);
    t.commit();
}

}  // namespace

std::optional<Variant> invokeLocalMethod(StoredObject& object, const QString& method,
                                         const VariantList& args) {
    const QString& cls = object.row().cls;
    // Even a known name fails with arguments: Pause with one argument gives nullopt.
    if (!args.isEmpty()) return std::nullopt;
    if (auto done = controlService(object, method)) return done;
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
