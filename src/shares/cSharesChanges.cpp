// The changing operations of cShares: creating, changing and deleting shares.
#include "core/Blanks.h"
#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "directory/Variant.h"
#include "shares/FileService.h"
#include "shares/cShares.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;

namespace {

const QString kShareClass = QStringLiteral("fileshare");
const QString kLineBreak = QStringLiteral("\r\n");

void report(const QString& leadIn, const QString& name, const directory::Tolerant& steps) {
    ui::msgBox(leadIn + name + kLineBreak + shares::errorText(*steps.lastError()));
}

}  // namespace

bool cShares::AddShare(const QString& xi_strDomainName, const QString& xi_strComputerName) {
    directory::Tolerant steps;
    ObjectPtr share;
    steps.run([&] {
        share =
            directory::IADsContainer(shares::bindFileService(xi_strDomainName, xi_strComputerName))
                .Create(kShareClass, m_info.ShareName);
    });
    // Every step is tried, but a step without a share is skipped so that the failure
    // reported is the one that stopped the share from being made.
    if (share) {
        const directory::IADsFileShare view(share);
        steps.run([&] { view.setPath(m_info.FilePath); });
        steps.run([&] { view.setMaxUserCount(Variant(m_info.MaxUserCount)); });
        steps.run([&] { view.setDescription(m_info.ShareDesc); });
        steps.run([&] { share->SetInfo(); });
    }
    if (!steps.failed()) return true;
    report(QStringLiteral("Error Adding a new Share, "), m_info.ShareName, steps);
    return false;
}

bool cShares::UpdateShare(const QString& xi_strDomainName, const QString& xi_strComputerName) {
    directory::Tolerant steps;
    ObjectPtr share;
    steps.run([&] {
        share =
            directory::IADsContainer(shares::bindFileService(xi_strDomainName, xi_strComputerName))
                .GetObject(kShareClass, m_info.ShareName);
        share->GetInfo();
    });
    if (share) {
        const directory::IADsFileShare view(share);
        // A blank description would wipe the old one: it is not written.
        if (!core::trimBlanks(m_info.ShareDesc).isEmpty())
            steps.run([&] { view.setDescription(m_info.ShareDesc); });
        // A share nobody may connect to is never what is meant: 0 stands for no limit.
        const int32_t maximum = m_info.MaxUserCount == 0 ? -1 : m_info.MaxUserCount;
        directory::Tolerant().run([&] { view.setMaxUserCount(Variant(maximum)); });
        steps.run([&] { share->SetInfo(); });
    }
    if (!steps.failed()) return true;
    report(QStringLiteral("Error Updating the Share, "), m_info.ShareName, steps);
    return false;
}

bool cShares::DeleteShare(const QString& xi_strDomainName, const QString& xi_strComputerName,
                          const QString& xi_strShareName, const QString& xi_strCurrUserCount) {
    directory::Tolerant steps;
    ObjectPtr service;
    int32_t users = 0;
    steps.run([&] { service = shares::bindFileService(xi_strDomainName, xi_strComputerName); });
    // A count that is no number says nothing about who is connected: nothing is deleted.
    if (service) steps.run([&] { users = Variant(xi_strCurrUserCount).toInt32(); });
    if (!steps.failed()) {
        if (users > 0 &&
            !ui::question(QStringLiteral("There are ") + QString::number(users) +
                          QStringLiteral(" users conencted to this share. ") + kLineBreak +
                          QStringLiteral("Are you sure you want to delete the share?")))
            return false;
        steps.run([&] { directory::IADsContainer(service).Delete(kShareClass, xi_strShareName); });
    }
    if (!steps.failed()) return true;
    report(QStringLiteral("Error Deleting the Share, "), xi_strShareName, steps);
    return false;
}
