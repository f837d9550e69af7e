#pragma once
// The print queues of a real domain's computer from its print scheduler over IPP: the
// scheduler at the computer's host name and the domain's print port, signed in with the
// domain's credentials where it asks. Each call connects, asks and closes, on the network
// library's thread, and its caller waits at most the domain's time-out.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/adsi/ldap/RealDomain.h"

namespace platform::ipp {

struct QueueInfo {
    QString name;
    QString description;
    QString location;
    QString model;
    QString uri;     // where the scheduler takes the queue's jobs
    QString device;  // where the queue prints; empty when the scheduler does not say
    int32_t status = 0;
    int32_t defaultPriority = 0;
    int32_t jobCount = 0;
};

struct JobInfo {
    int32_t id = 0;
    QString name;
    QString owner;
    int64_t bytes = 0;
    int32_t priority = 0;
    QDateTime submitted;
    int32_t pages = 0;
    int32_t pagesPrinted = 0;
    int32_t status = 0;
};

enum class QueueControl { Pause, Resume, Purge };

std::vector<QueueInfo> listQueues(const ldap::DomainPtr& domain, const QString& host);
// The queue of that name; the server's refusal when it has none.
QueueInfo queueInfo(const ldap::DomainPtr& domain, const QString& host, const QString& name);
// The jobs the queue holds, oldest first, by number and name alone: the scheduler answers
// those from what it holds in memory, and the rest from each job's file on disk, which would
// cost a long queue's listing three times as much. jobInfo reads the rest of one job.
std::vector<JobInfo> listJobs(const ldap::DomainPtr& domain, const QString& host,
                              const QString& queue);
// Everything of one job of the queue.
JobInfo jobInfo(const ldap::DomainPtr& domain, const QString& host, const QString& queue,
                int32_t id);
void controlQueue(const ldap::DomainPtr& domain, const QString& host, const QString& queue,
                  QueueControl control);

}  // namespace platform::ipp
