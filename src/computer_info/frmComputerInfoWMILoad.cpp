// How the Computer Info (WMI) window connects and reads when it loads.
#include <QLabel>

#include "computer_info/ReadSteps.h"
#include "computer_info/cComputerInfo.h"
#include "computer_info/frmComputerInfoWMI.h"
#include "computer_info/frmLogon.h"
#include "computer_info/gui/Look.h"
#include "core/modAPI_Error.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/Wmi.h"
#include "ui/Services.h"
#include "ui/gui/QtListBox.h"

using directory::DirError;
using directory::SWbemServices;

namespace {

const QString kCaptionFor = QStringLiteral("Computer Info For: ");

// A row names its label by pointer to member, not by address, so one constant table serves
// whichever window applies it with this->*. The same rows drive both the emptying in clearShown
// and the filling in ShowWmiInfo.
struct LabelRow {
    const char* cls;
    const char* property;
    QLabel* frmComputerInfoWMI::*label;
};

// Which property of which class each label shows; other properties are not shown.
const LabelRow kLabelRows[] = {
    {"Win32_OperatingSystem", "BuildType", &frmComputerInfoWMI::lblBuildType},
    {"Win32_OperatingSystem", "Caption", &frmComputerInfoWMI::lblComputerCaption},
    {"Win32_OperatingSystem", "FreePhysicalMemory", &frmComputerInfoWMI::lblFreePhysicalMem},
    {"Win32_OperatingSystem", "FreeVirtualMemory", &frmComputerInfoWMI::lblFreeVirtualMem},
    {"Win32_OperatingSystem", "Organization", &frmComputerInfoWMI::lblOrganization},
    {"Win32_OperatingSystem", "Version", &frmComputerInfoWMI::lblVersion},
    {"Win32_ComputerSystem", "Description", &frmComputerInfoWMI::lblDesc},
    {"Win32_ComputerSystem", "Domain", &frmComputerInfoWMI::lblDomain},
    {"Win32_ComputerSystem", "NumberOfProcessors", &frmComputerInfoWMI::lblNumProcessors},
    {"Win32_ComputerSystem", "PrimaryOwnerName", &frmComputerInfoWMI::lblOwner},
    {"Win32_ComputerSystem", "SystemType", &frmComputerInfoWMI::lblSystemType},
    {"Win32_ComputerSystem", "TotalPhysicalMemory", &frmComputerInfoWMI::lblTotalPhysicalMemory},
};

// Scans the table for the pair of class and property. The class must match too, because both
// classes have properties of the same name: Caption of Win32_OperatingSystem finds
// lblComputerCaption, while Caption of Win32_ComputerSystem finds no row and so cannot overwrite
// it.
QLabel* frmComputerInfoWMI::*labelFor(const QString& cls, const QString& property) {
    for (const LabelRow& row : kLabelRows) {
        if (cls == QLatin1String(row.cls) &&
            property.compare(QLatin1String(row.property), Qt::CaseInsensitive) == 0)
            return row.label;
    }
    // A null member pointer tests false, which is how ShowWmiInfo skips a property without a
    // label.
    return nullptr;
}

}  // namespace

void frmComputerInfoWMI::Form_Load() {
    m_loaded = true;
    ui::WaitCursor overWindow(this);
    ui::WaitCursor overScreen;
    clearShown();
    const QString target = TargetName();
    const std::shared_ptr<SWbemServices> services = Connect(target);
    if (!services) return;
    directory::Tolerant().run([&] {
        services->Security_().setImpersonationLevel(directory::SWbemSecurity::kImpersonate);
    });
    ShowWmiInfo(*services);
    setWindowTitle(kCaptionFor + m_computerName);
    m_info = std::make_unique<cComputerInfo>(m_handOver.snapshot);
    ShowSessionsAndResources();
}

void frmComputerInfoWMI::clearShown() {
    m_info.reset();
    setWindowTitle(QStringLiteral("Computer Info (WMI)"));
    for (const LabelRow& row : kLabelRows) computer_info::showValue(this->*row.label, QString());
    lstSessions->clear();
    lstResources->clear();
}

// With an LDAP domain the computer is given by its directory name, so the three-character prefix
// has to go: CN=PC01 becomes pc01. With another domain the name is only put in lower case.
QString frmComputerInfoWMI::TargetName() const {
    const QString name = modMain::IsLdapPath(m_domainName)
                             ? modMain::GetLdapObjectShortName(m_computerName)
                             : m_computerName;
    return name.toLower();
}

// Turns a DirError from either way of connecting into one message and a null result, so Form_Load
// has just the null to test.
std::shared_ptr<SWbemServices> frmComputerInfoWMI::Connect(const QString& target) {
    const QString& local = modMain::g_strLocalComputer;
    // An unread local name is empty and must not count as a match, hence the isEmpty test before
    // the comparison, which ignores case because target is in lower case.
    try {
        // This computer is asked as the caller it already is: never with a logon.
        if (!local.isEmpty() && local.compare(target, Qt::CaseInsensitive) == 0)
            return directory::GetWmiObject(QStringLiteral("winmgmts:"));
        return ConnectRemote(target);
    } catch (const DirError& e) {
        ui::msgBox(QStringLiteral("Could not connect to the server, ") + target +
                   QStringLiteral("\r\nError: ") + modAPI_Error::ApiErrorText(e.number()));
        return nullptr;
    }
}

// Tries the caller's own identity first and asks for a logon only when access is denied. A failure
// of the second attempt is not caught here; it goes to Connect, which reports it.
std::shared_ptr<SWbemServices> frmComputerInfoWMI::ConnectRemote(const QString& target) {
    const std::unique_ptr<directory::SWbemLocator> locator = directory::CreateSWbemLocator();
    try {
        // Empty user and password make WMI connect as the current user.
        return locator->ConnectServer(target, QStringLiteral("root\\cimv2"), QString(), QString(),
                                      QString(), QString(), 0);
    } catch (const DirError& e) {
        // Other failures, such as an unreachable computer, would not be cured by a password, so
        // they go straight to Connect.
        if (e.number() != directory::err::WBEM_E_ACCESS_DENIED) throw;
    }
    {
        // The dialog calls UserID and PW on this window, filling m_userID and m_pw. The inner
        // block destroys it, and clears its password box, before the second attempt starts.
        frmLogon logon(*this, this);
        ui::runModal(logon);
    }
    // The password serves this one attempt and is let go whatever its outcome.
    struct Forget {
        frmComputerInfoWMI* window;
        // Runs after the return expression below has been evaluated, and also when ConnectServer
        // throws.
        ~Forget() { window->forgetPassword(); }
    } forget{this};
    return locator->ConnectServer(target, QString(), m_userID, m_pw, QString(), QString(), 0);
}

// Walks the instances of each class and their properties, writing those that have a label. If a
// class yields several instances, a later one overwrites the labels of an earlier one.
void frmComputerInfoWMI::ShowWmiInfo(SWbemServices& services) {
    for (const char* cls : {"Win32_OperatingSystem", "Win32_ComputerSystem"}) {
        const QString className = QString::fromLatin1(cls);
        directory::Tolerant steps;
        std::unique_ptr<directory::SWbemObjectSet> objects;
        // The call returns before the instances are gathered, so an error may first appear in
        // Next. If the call itself fails, objects stays null and the walk is skipped.
        steps.run(
            [&] { objects = services.InstancesOf(className, SWbemServices::kReturnImmediately); });
        // A failing element ends the walk of its class; a failing property only itself.
        while (objects) {
            std::shared_ptr<directory::SWbemObject> object;
            // A failure must leave the loop just as the end of the set does; trying Next again
            // could repeat the same failure without end.
            if (!steps.run([&] { object = objects->Next(); }) || !object) break;
            std::unique_ptr<directory::SWbemPropertySet> properties;
            steps.run([&] { properties = object->Properties_(); });
            while (properties) {
                std::shared_ptr<directory::SWbemProperty> property;
                if (!steps.run([&] { property = properties->Next(); }) || !property) break;
                // The value is read and turned into text only once a label is found, so unlisted
                // properties cost no conversion.
                steps.run([&] {
                    if (QLabel* frmComputerInfoWMI::*label = labelFor(className, property->Name()))
                        computer_info::showValue(this->*label, property->Value().toText());
                });
            }
        }
    }
}

// Needs m_info to be set. It passes the domain and computer names as they were handed over, not
// the shortened lower-case name used for WMI.
void frmComputerInfoWMI::ShowSessionsAndResources() {
    setWindowTitle(kCaptionFor + m_computerName);
    ui::QtListBox sessions(lstSessions);
    ui::QtListBox resources(lstResources);
    computer_info::runReportingOnce({
        [&] { m_info->EnumSessions(sessions, m_domainName, m_computerName, m_useDomain); },
        [&] { m_info->EnumResources(resources, m_domainName, m_computerName, m_useDomain); },
    });
}
