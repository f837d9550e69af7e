/*
 * Reads and controls print queues by sending IPP requests through the CUPS library. Each public
 * function hands withScheduler a body, which runs on the network library's thread once a
 * connection is open; the body builds a request and passes it to ask, and ask gives each printer
 * or job group of the answer to readQueue or readJob. Results travel back in shared pointers,
 * because the caller's wait is limited and the body may still be running when the caller has left.
 * Errors leave as DirError, most of them from failed, which translates the IPP status.
 */
#include "platform/adsi/ipp/PrintServer.h"

#include <cups/cups.h>

#include <functional>
#include <memory>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ipp/PrinterStates.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/netapi/NetApiThread.h"

namespace platform::ipp {

using directory::DirError;
namespace err = directory::err;

namespace {

constexpr int32_t kNoSuchPrinter = 1801;  // ERROR_INVALID_PRINTER_NAME

// Each name here has its branch in readQueue. An attribute added to one place and not the other is
// either never sent or never read.
const char* const kQueueAttributes[] = {
    "printer-name",  "printer-info",          "printer-location", "printer-make-and-model",
    "printer-state", "printer-state-reasons", "queued-job-count", "printer-uri-supported",
    "device-uri",    "job-priority-default"};

// With only these two asked for, readJob fills id and name and leaves the other fields of JobInfo
// at their defaults.
const char* const kJobListing[] = {"job-id", "job-name"};

const char* const kJobAttributes[] = {
    "job-id",       "job-name",         "job-originating-user-name", "job-k-octets",
    "job-priority", "time-at-creation", "job-impressions",           "job-impressions-completed",
    "job-state"};

// Shared between withScheduler and the queued call, so the bytes stay valid for a call that
// outlasts its caller. The last owner to go overwrites them.
struct Secret {
    QByteArray password;
    ~Secret() { password.fill('\0'); }
};

// Hands the password only to a connection that is encrypted: over plain HTTP it would go
// to the network as it stands. A Kerberos sign-in has none and never asks.
const char* passwordFor(const char*, http_t* http, const char*, const char*, void* data) {
    auto* secret = static_cast<Secret*>(data);
    // A null answer tells CUPS that there is no password to offer, which ends the sign-in attempt.
    if (!secret || secret->password.isEmpty() || !httpIsEncrypted(http)) return nullptr;
    return secret->password.constData();
}

// The time-out callback of an HTTP connection: 0 ends the request, where 1 would go on waiting.
int giveUp(http_t*, void*) {
    return 0;
}

// The account name the scheduler knows: "name" of "name@dns.name" or "DOMAIN\name".
QByteArray accountName(const QString& user) {
    QString name = user.section(u'@', 0, 0);
    if (name.contains(u'\\')) name = name.section(u'\\', -1);
    return name.toUtf8();
}

// Copied into the queued call, which therefore does not depend on the caller's settings or
// strings. label names the server in error messages, as in "ps1:631".
struct Server {
    QByteArray host;
    int port = 631;
    int timeoutSeconds = 10;
    QString label() const { return QString::fromUtf8(host) + u':' + QString::number(port); }
};

// Turns the last IPP status into a DirError. It has to run on the thread that sent the request and
// before another CUPS call, since the library keeps only the latest status, and keeps it per
// thread.
[[noreturn]] void failed(const Server& server, const char* what) {
    const ipp_status_t status = cupsLastError();
    const QString said = QString::fromUtf8(cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        throw DirError(err::fromWin32(kNoSuchPrinter),
                       QStringLiteral("%1 (%2)").arg(said, server.label()));
    if (status == IPP_STATUS_ERROR_NOT_AUTHENTICATED || status == IPP_STATUS_ERROR_FORBIDDEN ||
        status == IPP_STATUS_ERROR_NOT_AUTHORIZED)
        throw DirError(err::E_ACCESSDENIED, QStringLiteral("The print server %1 refused %2: %3")
                                                .arg(server.label(), QLatin1String(what), said));
    // From server-error-internal-error (0x0500) upward the trouble is on the server's side, for
    // example 0x0502, service unavailable. The specific refusals are picked out above, and the
    // client errors that remain, such as a malformed request, become E_FAIL.
    if (status >= IPP_STATUS_ERROR_INTERNAL)
        throw DirError(
            err::E_BAD_NETPATH,
            QStringLiteral("The print server %1 cannot be reached: %2").arg(server.label(), said));
    throw DirError(err::E_FAIL, QStringLiteral("The print server %1 refused %2: %3")
                                    .arg(server.label(), QLatin1String(what), said));
}

using Body = std::function<void(http_t*, const Server&)>;

// Connects to the domain's scheduler on host, signed in as the settings say, and runs body.
void withScheduler(const ldap::DomainPtr& domain, const QString& host, Body body) {
    // The scheduler is trusted on the terms the controller is: nothing goes out before the
    // domain's directory connection has checked it.
    domain->trustController();
    const realdomain::DomainSettings& s = domain->settings();
    const bool kerberos = s.auth == realdomain::Authentication::Kerberos;
    auto secret = std::make_shared<Secret>();
    // The password is read here, so that a refused file fails the caller at once.
    if (!kerberos) secret->password = ldap::readPasswordFile(s.passwordFile);
    const QByteArray user = kerberos ? QByteArray() : accountName(s.bindUser);
    const Server server{host.toUtf8(), s.printPort, s.timeoutSeconds};
    // Everything the call needs is captured by value or through a shared pointer: it runs on
    // another thread and may go on after waitFor has given up.
    std::future<netapi::CallResult> done =
        netapi::post([server, secret, user, body = std::move(body)](libnetapi_ctx*) -> uint32_t {
            // Both are the thread's own settings of the library.
            if (!user.isEmpty()) cupsSetUser(user.constData());
            // CUPS stores the bare pointer and does not own the secret; the captured shared
            // pointer keeps it alive while body runs.
            cupsSetPasswordCB2(passwordFor, secret.get());
            // The 1 asks for a blocking connection, and the time-out is in milliseconds here: 10
            // seconds are passed as 10000. httpSetTimeout below takes seconds.
            http_t* http = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                        server.timeoutSeconds * 1000, nullptr);
            // A Windows print server has no IPP scheduler: it fails here, saying so.
            if (!http)
                throw DirError(err::E_BAD_NETPATH,
                               QStringLiteral("No print scheduler answers at %1 (%2); the print "
                                              "queues of a Windows print server cannot be read "
                                              "from here.")
                                   .arg(server.label(), QString::fromUtf8(cupsLastErrorString())));
            std::unique_ptr<http_t, void (*)(http_t*)> closer(http, httpClose);
            // A server that stops answering ends the request after the time-out.
            httpSetTimeout(http, server.timeoutSeconds, giveUp, nullptr);
            // The thread serves other calls later, and the secret goes away with this one, so the
            // callback is withdrawn whether body returns or throws.
            try {
                body(http, server);
            } catch (...) {
                cupsSetPasswordCB2(nullptr, nullptr);
                throw;
            }
            cupsSetPasswordCB2(nullptr, nullptr);
            return 0;
        });
    netapi::waitFor(done, host, s.timeoutSeconds);
}

// The name is percent-encoded, so that a queue called "Front Desk" gives the path
// /printers/Front%20Desk and a special character cannot change the shape of the URI.
QByteArray queueUri(const Server& server, const QString& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, server.host.constData(),
                     server.port, "/printers/%s", queue.toUtf8().constData());
    return QByteArray(uri);
}

// Sends the request and hands each group of the answer's attributes of that tag to take.
void ask(http_t* http, const Server& server, ipp_t* request, const char* resource, const char* what,
         ipp_tag_t group, const std::function<void(ipp_t*, ipp_attribute_t*&)>& take) {
    // cupsDoRequest frees the request whatever the outcome, so the bodies that build one must not
    // delete it; only the answer is owned here.
    std::unique_ptr<ipp_t, void (*)(ipp_t*)> answer(cupsDoRequest(http, request, resource),
                                                    ippDelete);
    // The IPP success codes run from 0 to successful-ok-conflicting-attributes (2), so an answer
    // that ignored or replaced an attribute still counts.
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) failed(server, what);
    if (!take) return;
    ipp_attribute_t* a = ippFirstAttribute(answer.get());
    // take gets the cursor by reference and must move it past the group it reads, or this loop
    // would not end. Two printers in a row are split by a separator whose group tag is zero: the
    // reader stops there, the inner loop skips it, and take is called again for the second
    // printer.
    while (a) {
        while (a && ippGetGroupTag(a) != group) a = ippNextAttribute(answer.get());
        if (a) take(answer.get(), a);
    }
}

// Only the first value is read; an attribute that holds no string gives an empty QString.
QString text(ipp_attribute_t* a) {
    const char* s = ippGetString(a, 0, nullptr);
    return s ? QString::fromUtf8(s) : QString();
}

bool is(ipp_attribute_t* a, const char* name) {
    // Separators between groups have no name, hence the null test.
    const char* n = ippGetName(a);
    return n && qstrcmp(n, name) == 0;
}

// Reads one printer's attributes, up to the next group.
QueueInfo readQueue(ipp_t* answer, ipp_attribute_t*& a) {
    QueueInfo q;
    // A printer that sends no state counts as idle, state 3.
    int state = 3;
    QStringList reasons;
    for (; a && ippGetGroupTag(a) == IPP_TAG_PRINTER; a = ippNextAttribute(answer)) {
        if (is(a, "printer-name"))
            q.name = text(a);
        else if (is(a, "printer-info"))
            q.description = text(a);
        else if (is(a, "printer-location"))
            q.location = text(a);
        else if (is(a, "printer-make-and-model"))
            q.model = text(a);
        else if (is(a, "printer-uri-supported"))
            q.uri = text(a);
        else if (is(a, "device-uri"))
            q.device = text(a);
        else if (is(a, "printer-state"))
            state = ippGetInteger(a, 0);
        else if (is(a, "queued-job-count"))
            q.jobCount = ippGetInteger(a, 0);
        else if (is(a, "job-priority-default"))
            q.defaultPriority = ippGetInteger(a, 0);
        else if (is(a, "printer-state-reasons")) {
            // This attribute can hold several keywords, and printerStatus weighs them all.
            for (int i = 0; i < ippGetCount(a); ++i)
                reasons.append(QString::fromUtf8(ippGetString(a, i, nullptr)));
        }
    }
    // Worked out after the loop because the state and its reasons may arrive in either order.
    // State 5 with "media-empty-error" gives 0x5; state 4 with the reason "none" gives 0x400.
    q.status = printerStatus(state, reasons);
    return q;
}

JobInfo readJob(ipp_t* answer, ipp_attribute_t*& a) {
    // Attributes the server leaves out keep the defaults of JobInfo, so a job without a state
    // reports status 0, the same as a pending one.
    JobInfo j;
    for (; a && ippGetGroupTag(a) == IPP_TAG_JOB; a = ippNextAttribute(answer)) {
        if (is(a, "job-id"))
            j.id = ippGetInteger(a, 0);
        else if (is(a, "job-name"))
            j.name = text(a);
        else if (is(a, "job-originating-user-name"))
            j.owner = text(a);
        else if (is(a, "job-k-octets"))
            j.bytes = int64_t(ippGetInteger(a, 0)) * 1024;
        else if (is(a, "job-priority"))
            j.priority = ippGetInteger(a, 0);
        else if (is(a, "time-at-creation"))
            j.submitted = QDateTime::fromSecsSinceEpoch(ippGetInteger(a, 0));
        else if (is(a, "job-impressions"))
            j.pages = ippGetInteger(a, 0);
        else if (is(a, "job-impressions-completed"))
            j.pagesPrinted = ippGetInteger(a, 0);
        else if (is(a, "job-state"))
            j.status = jobStatus(ippGetInteger(a, 0));
    }
    return j;
}

// N comes from the array itself, so a name added to a list is counted without another change:
// kJobListing passes 2.
template <std::size_t N>
void requestAttributes(ipp_t* request, const char* const (&names)[N]) {
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(N),
                  nullptr, names);
}

}  // namespace

std::vector<QueueInfo> listQueues(const ldap::DomainPtr& domain, const QString& host) {
    auto queues = std::make_shared<std::vector<QueueInfo>>();
    withScheduler(domain, host, [queues](http_t* http, const Server& server) {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        requestAttributes(request, kQueueAttributes);
        // This inner function may capture by reference, since ask calls it before returning; the
        // outer one holds queues by value because it can outlive listQueues.
        ask(http, server, request, "/", "the list of printers", IPP_TAG_PRINTER,
            [&](ipp_t* answer, ipp_attribute_t*& a) { queues->push_back(readQueue(answer, a)); });
    });
    return *queues;
}

QueueInfo queueInfo(const ldap::DomainPtr& domain, const QString& host, const QString& name) {
    auto queue = std::make_shared<std::optional<QueueInfo>>();
    withScheduler(domain, host, [queue, name](http_t* http, const Server& server) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(server, name).constData());
        requestAttributes(request, kQueueAttributes);
        ask(http, server, request, "/", "the printer's settings", IPP_TAG_PRINTER,
            [&](ipp_t* answer, ipp_attribute_t*& a) { *queue = readQueue(answer, a); });
    });
    // An unknown name normally fails inside ask with the same error number. This covers an answer
    // that reports success but carries no printer group.
    if (!*queue)
        throw DirError(err::fromWin32(kNoSuchPrinter),
                       QStringLiteral("The printer %1 of %2 does not exist.").arg(name, host));
    return **queue;
}

std::vector<JobInfo> listJobs(const ldap::DomainPtr& domain, const QString& host,
                              const QString& queue) {
    auto jobs = std::make_shared<std::vector<JobInfo>>();
    withScheduler(domain, host, [jobs, queue](http_t* http, const Server& server) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(server, queue).constData());
        // cupsUser gives the name set for the current thread, so the request has to be built
        // inside the body, after cupsSetUser has run.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        // Limits the answer to jobs that are waiting, held, printing or stopped; finished and
        // cancelled ones are left out.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                     "not-completed");
        requestAttributes(request, kJobListing);
        ask(http, server, request, "/", "the list of jobs", IPP_TAG_JOB,
            [&](ipp_t* answer, ipp_attribute_t*& a) { jobs->push_back(readJob(answer, a)); });
    });
    return *jobs;
}

JobInfo jobInfo(const ldap::DomainPtr& domain, const QString& host, const QString& queue,
                int32_t id) {
    auto job = std::make_shared<std::optional<JobInfo>>();
    withScheduler(domain, host, [job, queue, id](http_t* http, const Server& server) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(server, queue).constData());
        // A job is addressed by its queue's URI together with its number.
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        requestAttributes(request, kJobAttributes);
        ask(http, server, request, "/", "the job's details", IPP_TAG_JOB,
            [&](ipp_t* answer, ipp_attribute_t*& a) { *job = readJob(answer, a); });
    });
    // Reached when the request succeeded but brought no job group; a refusal by the scheduler has
    // already been thrown by failed.
    if (!*job)
        throw DirError(err::E_INVALID_PARAMETER,
                       QStringLiteral("The job %1 of %2 does not exist.").arg(id).arg(queue));
    return **job;
}

void controlQueue(const ldap::DomainPtr& domain, const QString& host, const QString& queue,
                  QueueControl control) {
    // Purge is what remains after the two tests, so a value added to QueueControl needs a branch
    // of its own here, or it would empty the queue.
    const ipp_op_t op = control == QueueControl::Pause    ? IPP_OP_PAUSE_PRINTER
                        : control == QueueControl::Resume ? IPP_OP_RESUME_PRINTER
                                                          : IPP_OP_PURGE_JOBS;
    withScheduler(domain, host, [op, queue](http_t* http, const Server& server) {
        ipp_t* request = ippNewRequest(op);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     queueUri(server, queue).constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        // The request goes to the scheduler's administrative resource, unlike the reads, which use
        // "/". With no take function only the status is checked, and the group tag is unused.
        ask(http, server, request, "/admin/", "the request", IPP_TAG_ZERO, {});
    });
}

}  // namespace platform::ipp
