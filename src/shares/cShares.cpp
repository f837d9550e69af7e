// The reading operations of cShares: the share list and one share's record.
#include "shares/cShares.h"

#include <functional>

#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "shares/FileService.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;

namespace {

const QString kAccessDenied = QStringLiteral("Access Denied");

// Reads a text the running account may be refused. A refusal is no failure: the field shows
// "Access Denied" and its control is disabled; any other failure is kept for the report.
void readGuarded(directory::Tolerant& steps, const std::function<QString()>& read, QString& field,
                 shares::ShareControls* controls, const QString& control) {
    bool denied = false;
    try {
        field = read();
    } catch (const DirError& e) {
        // A failure other than a refusal is thrown again inside steps.run, which records it. The
        // field then keeps what ClearShareInfo left in it.
        denied = e.number() == directory::err::E_ACCESSDENIED;
        if (denied)
            field = kAccessDenied;
        else
            steps.run([&] { throw e; });
    }
    // This runs after a successful read too, so a control disabled for one share is enabled again
    // for the next.
    if (controls) controls->EnableControl(control, !denied);
}

}  // namespace

// Only the name outlives the reset. ShareInfo may therefore be called with a reference to this
// record's own ShareName and still look up the right share.
void cShares::ClearShareInfo() {
    const QString name = m_info.ShareName;
    m_info = tShareInfo();
    m_info.ShareName = name;
}

// Turns a failed bind into nullptr. The error's number and text are lost here, which is why
// EnumShares can only name the domain and the computer in its message.
ObjectPtr cShares::GetFileService(const QString& domain, const QString& computer) {
    try {
        return shares::bindFileService(domain, computer);
    } catch (const DirError&) {
        return nullptr;
    }
}

bool cShares::EnumShares(const QString& xi_strDomainName, const QString& xi_strComputerName,
                         ui::ListBox& xi_ctrlList) {
    xi_ctrlList.Clear();
    ObjectPtr service = GetFileService(xi_strDomainName, xi_strComputerName);
    if (!service) {
        ui::msgBox(QStringLiteral("Could not get the container for Domain = ") + xi_strDomainName +
                   QStringLiteral(" and the computer name = ") + xi_strComputerName);
        return false;
    }
    directory::Tolerant steps;
    // One share whose name cannot be read does not hide the others.
    steps.run([&] {
        // The outer run takes a failure of the enumeration itself, the inner one that of a single
        // name, after which the loop goes on. Names already added stay in the list, though the
        // result is then false.
        for (const ObjectPtr& share : directory::children(service))
            steps.run([&] { xi_ctrlList.AddItem(share->Name()); });
    });
    if (!steps.failed()) return true;
    ui::msgBox(QStringLiteral("Error: ") + steps.lastError()->description());
    return false;
}

bool cShares::ShareInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                        const QString& xi_strShareName, shares::ShareControls* xio_frmShares) {
    ClearShareInfo();
    directory::Tolerant steps;
    ObjectPtr share;
    // When the bind or the lookup throws, the assignment never happens and share stays null, which
    // the test below relies on.
    steps.run([&] {
        share =
            directory::IADsContainer(shares::bindFileService(xi_strDomainName, xi_strComputerName))
                .GetObject(QStringLiteral("FileShare"), xi_strShareName);
    });
    // Set even when the lookup failed, so the record names the share that was asked for.
    m_info.ShareName = xi_strShareName;
    if (!share) {
        // Without a share nothing was refused: both controls stay usable.
        if (xio_frmShares) {
            xio_frmShares->EnableControl(QStringLiteral("lblFilePath"), true);
            xio_frmShares->EnableControl(QStringLiteral("txtShareDesc"), true);
        }
    } else {
        const directory::IADsFileShare view(share);
        // The control name must equal the widget's object name, because the window finds the
        // control by it.
        readGuarded(
            steps, [&] { return view.Path().toText(); }, m_info.FilePath, xio_frmShares,
            QStringLiteral("lblFilePath"));
        readGuarded(
            steps, [&] { return view.Description().toText(); }, m_info.ShareDesc, xio_frmShares,
            QStringLiteral("txtShareDesc"));
        // Each property has its own run, so one that fails leaves its field cleared and the others
        // are still read. One message then describes the last failure.
        steps.run([&] { m_info.ADsPath = share->ADsPath(); });
        steps.run([&] { m_info.ADsClass = share->Class(); });
        steps.run([&] { m_info.CurrentUserCount = view.CurrentUserCount().toInt32(); });
        steps.run([&] { m_info.MaxUserCount = view.MaxUserCount().toInt32(); });
        steps.run([&] { m_info.HostComputer = view.HostComputer().toText(); });
    }
    if (!steps.failed()) return true;
    ui::msgBox(QStringLiteral("Error: ") + steps.lastError()->description());
    return false;
}
