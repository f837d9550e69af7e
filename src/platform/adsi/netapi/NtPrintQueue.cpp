#include "platform/adsi/netapi/ComputerData.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/CoreProperties.h"
#include "platform/adsi/embedded/SimpleObject.h"
#include "platform/adsi/ipp/PrintServer.h"
#include "platform/adsi/netapi/ListOf.h"

namespace platform::netapi {

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;
namespace err = directory::err;

namespace {

QString schemaOf(const ServerRef& server, const char* cls) {
    return QStringLiteral("WinNT://") + server.domain->netbiosName() + QStringLiteral("/Schema/") +
           QLatin1String(cls);
}

QString userPath(const ServerRef& server, const QString& user) {
    if (user.isEmpty()) return QString();
    return QStringLiteral("WinNT://") + server.domain->netbiosName() + u'/' + user;
}

// A job as the listing brings it (number and name); the rest is read when first asked for.
class NtPrintJob final : public embedded::SimpleObject {
  public:
    NtPrintJob(const ServerRef& server, const QString& queue, const QString& queuePath,
               const ipp::JobInfo& j)
        : SimpleObject(QString::number(j.id), QStringLiteral("PrintJob"),
                       queuePath + u'/' + QString::number(j.id), queuePath,
                       schemaOf(server, "PrintJob")),
          m_server(server),
          m_queue(queue),
          m_id(j.id) {
        setProperty(QStringLiteral("HostPrintQueue"), Variant(queuePath));
        setProperty(QStringLiteral("Description"), Variant(j.name));
    }

    Variant Get(const QString& name) override {
        if (!m_detailed && !named(name, "HostPrintQueue") && !named(name, "Description")) GetInfo();
        return SimpleObject::Get(name);
    }
    Variant GetProperty(const QString& name) override {
        if (embedded::isCoreProperty(name)) return SimpleObject::GetProperty(name);
        return Get(name);
    }
    void GetInfo() override {
        const ipp::JobInfo j = ipp::jobInfo(m_server.domain, m_server.host, m_queue, m_id);
        setProperty(QStringLiteral("Description"), Variant(j.name));
        setProperty(QStringLiteral("User"), Variant(j.owner));
        setProperty(QStringLiteral("UserPath"), Variant(userPath(m_server, j.owner)));
        setProperty(QStringLiteral("Notify"), Variant(j.owner));
        setProperty(QStringLiteral("NotifyPath"), Variant(userPath(m_server, j.owner)));
        setProperty(QStringLiteral("Size"),
                    Variant(static_cast<int32_t>(qMin<int64_t>(j.bytes, INT32_MAX))));
        setProperty(QStringLiteral("Priority"), Variant(j.priority));
        if (j.submitted.isValid())
            setProperty(QStringLiteral("TimeSubmitted"), Variant::fromDateTime(j.submitted));
        setProperty(QStringLiteral("TotalPages"), Variant(j.pages));
        setProperty(QStringLiteral("PagesPrinted"), Variant(j.pagesPrinted));
        setProperty(QStringLiteral("Status"), Variant(j.status));
        m_detailed = true;
    }

  private:
    ServerRef m_server;
    QString m_queue;
    int32_t m_id;
    bool m_detailed = false;
};

class JobList final : public directory::Enumerator {
  public:
    JobList(ServerRef server, QString queue, QString queuePath, std::vector<ipp::JobInfo> jobs)
        : m_server(std::move(server)),
          m_queue(std::move(queue)),
          m_queuePath(std::move(queuePath)),
          m_jobs(std::move(jobs)) {}
    ObjectPtr Next() override {
        if (m_next >= m_jobs.size()) return nullptr;
        return std::make_shared<NtPrintJob>(m_server, m_queue, m_queuePath, m_jobs[m_next++]);
    }

  private:
    ServerRef m_server;
    QString m_queue;
    QString m_queuePath;
    std::vector<ipp::JobInfo> m_jobs;
    size_t m_next = 0;
};

class NtPrintQueue final : public embedded::SimpleObject {
  public:
    NtPrintQueue(ServerRef server, const ipp::QueueInfo& q)
        : SimpleObject(q.name, QStringLiteral("PrintQueue"), server.path() + u'/' + q.name,
                       server.path(), schemaOf(server, "PrintQueue")),
          m_server(std::move(server)) {
        setProperty(QStringLiteral("HostComputer"), Variant(m_server.path()));
        read(q);
    }

    void GetInfo() override { read(ipp::queueInfo(m_server.domain, m_server.host, Name())); }

    Variant GetProperty(const QString& name) override {
        if (named(name, "PrintJobs")) return Invoke(name, {});
        return SimpleObject::GetProperty(name);
    }

    Variant Invoke(const QString& method, const directory::VariantList& args) override {
        if (!args.isEmpty()) throw DirError(err::DISP_E_BADPARAMCOUNT);
        if (named(method, "PrintJobs")) {
            ServerRef server = m_server;
            const QString queue = Name(), path = ADsPath();
            auto source = [server, queue, path]() -> std::unique_ptr<directory::Enumerator> {
                return std::make_unique<JobList>(server, queue, path,
                                                 ipp::listJobs(server.domain, server.host, queue));
            };
            return Variant(ObjectPtr(std::make_shared<embedded::Collection>(path, source)));
        }
        static const std::pair<const char*, ipp::QueueControl> controls[] = {
            {"Pause", ipp::QueueControl::Pause},
            {"Resume", ipp::QueueControl::Resume},
            {"Purge", ipp::QueueControl::Purge}};
        for (const auto& [n, control] : controls) {
            if (!named(method, n)) continue;
            ipp::controlQueue(m_server.domain, m_server.host, Name(), control);
            return Variant();
        }
        throw DirError(err::DISP_E_UNKNOWNNAME);
    }

  private:
    void read(const ipp::QueueInfo& q) {
        setProperty(QStringLiteral("Description"), Variant(q.description));
        setProperty(QStringLiteral("Location"), Variant(q.location));
        setProperty(QStringLiteral("Model"), Variant(q.model));
        setProperty(QStringLiteral("PrinterPath"), Variant(q.uri));
        if (!q.device.isEmpty()) setProperty(QStringLiteral("PrintDevices"), Variant(q.device));
        setProperty(QStringLiteral("Status"), Variant(q.status));
        setProperty(QStringLiteral("DefaultJobPriority"), Variant(q.defaultPriority));
        setProperty(QStringLiteral("JobCount"), Variant(q.jobCount));
    }

    ServerRef m_server;
};

}  // namespace

std::unique_ptr<directory::Enumerator> listPrintQueues(const ServerRef& server) {
    return std::make_unique<ListOf<ipp::QueueInfo, NtPrintQueue>>(
        server, ipp::listQueues(server.domain, server.host));
}

ObjectPtr openPrintQueue(const ServerRef& server, const QString& name) {
    return std::make_shared<NtPrintQueue>(server, ipp::queueInfo(server.domain, server.host, name));
}

}  // namespace platform::netapi
