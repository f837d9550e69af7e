#include "platform/adsi/netapi/NetShares.h"

#include <stdbool.h>
#include <stdint.h>

#include <samba-4.0/netapi.h>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/netapi/NetApiSession.h"

namespace platform::netapi {

namespace {

constexpr uint32_t kDiskTree = 0;  // STYPE_DISKTREE; the high bits mark special shares

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Copies the texts, as the structure lies in a buffer that is freed right after.
ShareInfo fromInfo2(const SHARE_INFO_2& s) {
    ShareInfo out;
    out.name = text(s.shi2_netname);
    out.path = text(s.shi2_path);
    out.remark = text(s.shi2_remark);
    // The unsigned "no limit" value 0xFFFFFFFF becomes -1 here, and Info2 turns it back.
    out.maxUses = static_cast<int32_t>(s.shi2_max_uses);
    out.currentUses = static_cast<int32_t>(s.shi2_current_uses);
    // An administrative disk share of type 0x80000000 masks to 0 and counts as a disk, while the
    // IPC share 0x80000003 masks to 3 and does not.
    out.disk = (s.shi2_type & 0xFFFF) == kDiskTree;
    return out;
}

// Holds the UTF-8 texts a SHARE_INFO_2 points into.
struct Info2 {
    // info keeps raw pointers into these arrays, so they must stay unchanged while a call uses it.
    QByteArray name, path, remark;
    // The braces zero the fields that the constructor does not set.
    SHARE_INFO_2 info{};
    explicit Info2(const ShareInfo& s)
        : name(s.name.toUtf8()), path(s.path.toUtf8()), remark(s.remark.toUtf8()) {
        info.shi2_netname = name.constData();
        info.shi2_type = kDiskTree;
        info.shi2_remark = remark.constData();
        info.shi2_max_uses = static_cast<uint32_t>(s.maxUses);
        info.shi2_path = path.constData();
    }
};

// Calls an enumeration block after block, as long as the server says more follows, and hands
// each entry of every block to take; the last status is the call's.
template <typename Info, typename Call, typename Take>
uint32_t readBlocks(const Call& call, const Take& take) {
    // Starting from kMoreData makes the loop run at least once. A server answering 234 and then 0
    // is called twice, the second time with the resume value that the first call left.
    uint32_t resume = 0, status = kMoreData;
    while (status == kMoreData) {
        uint8_t* buffer = nullptr;
        uint32_t read = 0, total = 0;
        status = call(&buffer, &read, &total, &resume);
        if (status == 0 || status == kMoreData) {
            const auto* infos = reinterpret_cast<const Info*>(buffer);
            // take must copy what it needs, because the buffer is freed before the next block is
            // asked for.
            for (uint32_t i = 0; infos && i < read; ++i) take(infos[i]);
        }
        if (buffer) NetApiBufferFree(buffer);
    }
    return status;
}

}  // namespace

QString serverOf(const ldap::DomainPtr& domain, const QString& computer) {
    // The controller the domain's connection reached (the first one, before any call).
    const QString controller = domain->connection().reached().host;
    const QString firstLabel = controller.section(u'.', 0, 0);
    if (computer.compare(firstLabel, Qt::CaseInsensitive) == 0) return controller;
    try {
        if (computer.compare(controllerName(domain), Qt::CaseInsensitive) == 0) return controller;
    } catch (const directory::DirError& e) {
        // A refused sign-in is not made again for the computer's calls: each one with a wrong
        // password counts against the account's lockout threshold.
        if (e.number() == directory::err::E_LOGON_FAILURE) throw;
        // Without the controller's own name the computer is reached by its DNS name.
    }
    return computer.toLower() + u'.' + domain->settings().dnsName;
}

std::vector<ShareInfo> enumShares(const ldap::DomainPtr& domain, const QString& server) {
    auto shares = std::make_shared<std::vector<ShareInfo>>();
    callServer(domain, server, [shares](const char* host) {
        return readBlocks<SHARE_INFO_2>(
            [host](uint8_t** buffer, uint32_t* read, uint32_t* total, uint32_t* resume) {
                return NetShareEnum(host, 2, buffer, UINT32_MAX, read, total, resume);
            },
            [&shares](const SHARE_INFO_2& info) { shares->push_back(fromInfo2(info)); });
    });
    return *shares;
}

ShareInfo shareInfo(const ldap::DomainPtr& domain, const QString& server, const QString& name) {
    auto info = std::make_shared<ShareInfo>();
    const QByteArray share = name.toUtf8();
    callServer(domain, server, [info, share](const char* host) {
        uint8_t* buffer = nullptr;
        const uint32_t status = NetShareGetInfo(host, share.constData(), 2, &buffer);
        if (status == 0 && buffer)
            *info = fromInfo2(*reinterpret_cast<const SHARE_INFO_2*>(buffer));
        if (buffer) NetApiBufferFree(buffer);
        return status;
    });
    return *info;
}

void addShare(const ldap::DomainPtr& domain, const QString& server, const ShareInfo& share) {
    auto info = std::make_shared<Info2>(share);
    callServer(domain, server, [info](const char* host) {
        uint32_t parmErr = 0;
        return NetShareAdd(host, 2, reinterpret_cast<uint8_t*>(&info->info), &parmErr);
    });
}

void setShare(const ldap::DomainPtr& domain, const QString& server, const ShareInfo& share) {
    auto info = std::make_shared<Info2>(share);
    callServer(domain, server, [info](const char* host) {
        uint32_t parmErr = 0;
        return NetShareSetInfo(host, info->name.constData(), 2,
                               reinterpret_cast<uint8_t*>(&info->info), &parmErr);
    });
}

void deleteShare(const ldap::DomainPtr& domain, const QString& server, const QString& name) {
    const QByteArray share = name.toUtf8();
    callServer(domain, server,
               [share](const char* host) { return NetShareDel(host, share.constData(), 0); });
}

std::vector<OpenFile> enumOpenFiles(const ldap::DomainPtr& domain, const QString& server) {
    auto files = std::make_shared<std::vector<OpenFile>>();
    callServer(domain, server, [files](const char* host) {
        return readBlocks<FILE_INFO_3>(
            [host](uint8_t** buffer, uint32_t* read, uint32_t* total, uint32_t* resume) {
                return NetFileEnum(host, nullptr, nullptr, 3, buffer, UINT32_MAX, read, total,
                                   resume);
            },
            [&files](const FILE_INFO_3& info) {
                files->push_back({info.fi3_id, text(info.fi3_pathname), text(info.fi3_username),
                                  static_cast<int32_t>(info.fi3_num_locks)});
            });
    });
    return *files;
}

}  // namespace platform::netapi
