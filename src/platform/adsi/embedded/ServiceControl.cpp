/*
 * Runs a small state machine over the attributes stored for a service. controlService() settles a
 * change already reported, asks transition() whether the request is allowed and stores the pending
 * state with two notes: where it ends and how many reads still see it. serviceStatus() counts
 * those reads down and then makes the final state the stored one. Time plays no part: a change
 * advances through status reads, or settles when the next request arrives after one.
 */
#include "platform/adsi/embedded/ServiceControl.h"

#include <algorithm>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

namespace state {
// The numbers are those of the Win32 service states, kept as they are in the stored Status.
constexpr int32_t Stopped = 1;
constexpr int32_t StartPending = 2;
constexpr int32_t StopPending = 3;
constexpr int32_t Running = 4;
constexpr int32_t ContinuePending = 5;
constexpr int32_t PausePending = 6;
constexpr int32_t Paused = 7;
bool pending(int32_t s) {
    return s == StartPending || s == StopPending || s == ContinuePending || s == PausePending;
}
}  // namespace state

constexpr int32_t kStartDisabled = 4;

// The store's notes on a change under way: the state it settles in, and how many status
// reads are still to see the pending state.
const QString kStatus = QStringLiteral("Status");
const QString kSettlesTo = QStringLiteral("$settlesTo");
const QString kPendingReads = QStringLiteral("$pendingReads");

enum class Control { Start, Stop, Pause, Continue };

bool named(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isService(const StoredObject& object) {
    const QString& cls = object.row().cls;
    return cls == QLatin1String("service") || cls == QLatin1String("fileservice");
}

// A service without the note accepts the control; the note has to be there and false to forbid it.
bool allows(const Attributes& attrs, const QString& note) {
    std::optional<Variant> v = attrs.find(note);
    return !v || v->toBool();
}

// A service with no stored Status counts as stopped.
int32_t storedStatus(const Attributes& attrs) {
    return static_cast<int32_t>(attrs.integer(kStatus, state::Stopped));
}

// A change that has been reported once has finished: its state becomes the stored one.
// True when attrs changed.
bool settle(Attributes& attrs) {
    // While a read is still owed the pending state stays. With Status 2, $settlesTo 4 and
    // $pendingReads 0, Status becomes 4 and both notes go.
    if (!attrs.has(kSettlesTo) || attrs.integer(kPendingReads, 0) > 0) return false;
    attrs.set(kStatus, Variant(static_cast<int32_t>(attrs.integer(kSettlesTo))));
    attrs.remove(kSettlesTo);
    attrs.remove(kPendingReads);
    return true;
}

QStringList dependencies(const Attributes& attrs) {
    std::optional<Variant> deps = attrs.find(QStringLiteral("Dependencies"));
    if (!deps) return {};
    // A single dependency may be stored as plain text rather than a list; entries of a list that
    // are not text are skipped.
    if (deps->kind() == Variant::Kind::Text) return {deps->toText()};
    QStringList names;
    if (deps->kind() == Variant::Kind::List) {
        for (const Variant& v : deps->toList())
            if (v.kind() == Variant::Kind::Text) names.append(v.toText());
    }
    return names;
}

// True when another service of the same computer depends on this one and is not stopped.
bool hasActiveDependants(Store& store, const ObjectRow& service) {
    auto siblings =
        store.children(service.parent, Scope::Local,
                       {QStringLiteral("service"), QStringLiteral("fileservice")}, true);
    Statement& other = siblings->statement();
    while (other.step()) {
        if (other.integer(kRowId) == service.id) continue;
        Attributes attrs = Attributes::fromJson(std::string(other.view(kRowAttributes)));
        // Settled in this copy alone, nothing is written back. A dependant whose stop has been
        // reported once thus counts as stopped, while one whose stop was not yet read still
        // blocks.
        settle(attrs);
        if (storedStatus(attrs) == state::Stopped) continue;
        for (const QString& dep : dependencies(attrs))
            if (dep.compare(service.name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

struct Transition {
    int32_t pending;
    int32_t settled;
};

// Where the request takes the service, or nullopt when it is there already; throws the
// controller's refusal.
std::optional<Transition> transition(Store& store, const ObjectRow& row, const Attributes& attrs,
                                     Control control) {
    const int32_t status = storedStatus(attrs);
    // controlService() has settled attrs before this, so a pending status here is one no read has
    // reported yet. A Stop straight after a Start is refused; after one status read it meets
    // Running instead.
    if (state::pending(status)) throw DirError(err::E_SERVICE_CANNOT_ACCEPT_CTRL);
    switch (control) {
        case Control::Start:
            // A paused service refuses Start too; Continue is what resumes it.
            if (status != state::Stopped) throw DirError(err::E_SERVICE_ALREADY_RUNNING);
            if (attrs.integer(QStringLiteral("StartType"), 3) == kStartDisabled)
                throw DirError(err::E_SERVICE_DISABLED);
            return Transition{state::StartPending, state::Running};
        case Control::Stop:
            if (status == state::Stopped) throw DirError(err::E_SERVICE_NOT_ACTIVE);
            if (!allows(attrs, QStringLiteral("$canStop")))
                throw DirError(err::E_INVALID_SERVICE_CONTROL);
            if (hasActiveDependants(store, row)) throw DirError(err::E_DEPENDENT_SERVICES_RUNNING);
            return Transition{state::StopPending, state::Stopped};
        case Control::Pause:
        case Control::Continue:
            if (status == state::Stopped) throw DirError(err::E_SERVICE_NOT_ACTIVE);
            if (!allows(attrs, QStringLiteral("$canPause")))
                throw DirError(err::E_INVALID_SERVICE_CONTROL);
            // Pausing a paused service, or continuing a running one, succeeds without a change.
            if (control == Control::Pause)
                return status == state::Paused
                           ? std::nullopt
                           : std::optional(Transition{state::PausePending, state::Paused});
            return status == state::Running
                       ? std::nullopt
                       : std::optional(Transition{state::ContinuePending, state::Running});
    }
    return std::nullopt;
}

void requireStored(const StoredObject& service) {
    if (service.isNew()) throw DirError(err::E_ADS_OBJECT_UNBOUND);
}

}  // namespace

std::optional<Variant> controlService(StoredObject& service, const QString& method) {
    static const std::pair<const char*, Control> controls[] = {{"Start", Control::Start},
                                                               {"Stop", Control::Stop},
                                                               {"Pause", Control::Pause},
                                                               {"Continue", Control::Continue}};
    // nullopt means the method is not handled here; an empty Variant at the end means it was
    // carried out.
    if (!isService(service)) return std::nullopt;
    const auto* found = std::find_if(std::begin(controls), std::end(controls),
                                     [&](const auto& c) { return named(method, c.first); });
    if (found == std::end(controls)) return std::nullopt;
    requireStored(service);
    Store& store = service.net().store();
    // Read, decide and write under one write lock, so a second program on the same network
    // cannot slip a change in between.
    Transaction t(store.db());
    Attributes attrs = Attributes::fromJson(store.attributes(service.row().id));
    settle(attrs);
    // A refusal throws here, before setAttributes(), so it stores nothing.
    std::optional<Transition> next = transition(store, service.row(), attrs, found->second);
    if (next) {
        attrs.set(kStatus, Variant(next->pending));
        attrs.set(kSettlesTo, Variant(next->settled));
        attrs.set(kPendingReads, Variant(int32_t(1)));
    }
    // Written even without a transition, since settle() may have changed attrs.
    store.setAttributes(service.row().id, attrs.toJson());
    t.commit();
    service.cacheStored(kStatus, Variant(storedStatus(attrs)));
    return Variant();
}

std::optional<Variant> serviceStatus(StoredObject& service, const QString& name) {
    if (!named(name, "Status") || !isService(service) || service.isNew()) return std::nullopt;
    Store& store = service.net().store();
    Attributes attrs = Attributes::fromJson(store.attributes(service.row().id));
    // A service with no change under way is answered from this first read, without opening a
    // transaction.
    if (attrs.has(kSettlesTo)) {
        Transaction t(store.db());
        // Read again inside the transaction, because another program may have settled or replaced
        // the change since the first read.
        attrs = Attributes::fromJson(store.attributes(service.row().id));
        // After a Start the first read lowers the count from 1 to 0 and returns 2; the second
        // settles and returns 4. If the notes are gone by now, neither branch applies.
        if (!settle(attrs) && attrs.has(kSettlesTo))
            attrs.set(kPendingReads, Variant(int32_t(attrs.integer(kPendingReads) - 1)));
        store.setAttributes(service.row().id, attrs.toJson());
        t.commit();
    }
    std::optional<Variant> status = attrs.find(kStatus);
    if (status) service.cacheStored(kStatus, *status);
    return status;
}

}  // namespace platform::embedded
