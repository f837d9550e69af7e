#include "services/cServices.h"

#include "core/modAPI_Error.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"
#include "services/ServiceCodes.h"
#include "ui/Services.h"

using directory::DirError;
using directory::ObjectPtr;
using directory::Variant;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kServiceClass = QStringLiteral("service");
const QString kError = QStringLiteral("Error");
const QString kNotAvailable = QStringLiteral("Not available...");

// An "errors tolerated" step: a read that fails leaves its field as it was.
template <typename Step>
void tolerated(Step&& step) {
    directory::Tolerant().run(std::forward<Step>(step));
}

// The error-text component's text for the number; the failure's own description when the
// component itself fails, so that no failure escapes the operation.
QString errorText(const DirError& e) {
    try {
        return modAPI_Error::ApiErrorText(e.number());
    } catch (const DirError&) {
        return e.description();
    }
}

// Turns a missing computer into a DirError, so callers handle it in the same catch or tolerated
// step as a failing directory call.
ObjectPtr requireComputer(const ObjectPtr& computer) {
    if (!computer) throw DirError(directory::err::VB_E_OBJECT_REQUIRED);
    return computer;
}

void filterServices(const ObjectPtr& computer) {
    requireComputer(computer)->SetFilter({QStringLiteral("Service")});
}

// Dependencies come as one text or as a list; list elements are joined with "; ", and empty
// elements at the front add nothing.
QString joinDependencies(const Variant& value) {
    // A value that is neither text nor list gives an empty text, which replaces the "Error"
    // placeholder in Dependencies. Only a read that throws leaves the placeholder.
    if (value.kind() == Variant::Kind::Text) return value.toText();
    if (value.kind() != Variant::Kind::List) return QString();
    QString joined;
    for (const Variant& element : value.toList()) {
        // The test looks at the text so far, not at the position: "", "A", "B" gives "A; B", but
        // "A", "", "B" gives "A; ; B".
        if (joined.isEmpty())
            joined = element.toText();
        else
            joined += QStringLiteral("; ") + element.toText();
    }
    return joined;
}

}  // namespace

cServices::cServices(core::Snapshot xi_typSnapshot) : m_snapshot(std::move(xi_typSnapshot)) {}

void cServices::EnumServices(ui::ListBox& xio_ctrlListBox, const QString& /*xi_strDomainName*/,
                             const QString& /*xi_strComputerName*/,
                             services::ServiceNames& xio_vntNames) {
    services::ServiceNames names;
    const ObjectPtr computer = m_snapshot.NtComputer;
    std::unique_ptr<directory::Enumerator> walk;
    // A computer whose services cannot be had says so: an empty list would read as "none".
    auto failed = [&](const DirError& e) {
        if (computer && names.count() == 0) ui::msgBox(QStringLiteral("Error: ") + e.description());
    };
    const bool filtered = directory::Tolerant().run([&] { filterServices(computer); });
    try {
        if (filtered) walk = computer->NewEnum();
    } catch (const DirError& e) {
        failed(e);
    }
    while (walk) {
        ObjectPtr service;
        // A container that cannot be walked further ends the list with what it gave.
        directory::Tolerant next;
        if (!next.run([&] { service = walk->Next(); })) {
            failed(*next.lastError());
            break;
        }
        if (!service) break;
        const long index = names.append(QString());
        QString entry;
        if (!directory::Tolerant().run(
                [&] { entry = directory::IADsService(service).DisplayName().toText(); }))
            tolerated([&] { entry = service->Name(); });
        const int row = xio_ctrlListBox.AddItem(entry);
        xio_ctrlListBox.SetItemData(row, index);
        tolerated([&] { names.set(index, service->Name()); });
    }
    xio_vntNames = names;
}

void cServices::ClearServiceInfo() {
    for (QString* field :
         {&ServiceName, &OrderGroup, &HostName, &StartType, &Dependencies, &ServiceType,
          &ErrorControl, &ServiceAcctName, &ServiceAcctPath, &StartupParms, &Status, &ADsPath,
          &ADsClass, &DisplayName, &GUID, &HostComputer, &LoadOrderGroup, &Path, &Version})
        field->clear();
    // 0 is not a state that enables a command, so a service that could not be read offers none.
    StatusNum = 0;
}

bool cServices::ServiceInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                            const QString& xi_strServiceName) {
    ClearServiceInfo();
    const ObjectPtr computer = m_snapshot.NtComputer;
    try {
        // Also checks that there is a computer, which lets GetObject below use the pointer without
        // a test of its own.
        filterServices(computer);
    } catch (const DirError& e) {
        ui::msgBox(QStringLiteral("Failed to retrive the computer object. ") + kLineBreak +
                   e.description());
        return false;
    }
    ObjectPtr service;
    try {
        service = computer->GetObject(kServiceClass, xi_strServiceName);
    } catch (const DirError& e) {
        ui::msgBox(QStringLiteral("Failed to retrive info on the service,  ") + xi_strServiceName +
                   kLineBreak + errorText(e));
        return false;
    }
    // The requested name stands in until readProperties gets the service's own; if that read
    // fails, this one stays.
    ServiceName = xi_strServiceName;
    // A fallback for when the host computer cannot be read from the service: domain "CORP" and
    // computer "PC1" give "CORP/PC1", while a domain given as an LDAP path leaves just the
    // computer name.
    HostName = modMain::IsLdapPath(xi_strDomainName)
                   ? xi_strComputerName
                   : xi_strDomainName + QStringLiteral("/") + xi_strComputerName;
    // Set before the reads, since a tolerated read that fails leaves its field alone and so leaves
    // "Error" on show. The fields not named here stay empty in that case.
    for (QString* field : {&OrderGroup, &Status, &StartType, &ServiceAcctName, &ServiceAcctPath,
                           &StartupParms, &Dependencies, &ServiceType, &ErrorControl})
        *field = kError;
    readProperties(service);
    readCodes(service);
    return true;
}

// Each property has a tolerated step of its own, so one that the service does not provide does not
// keep the following ones from being read.
void cServices::readProperties(const ObjectPtr& service) {
    directory::IADsService view(service);
    auto text = [](const Variant& v) { return v.toText(); };
    tolerated([&] { ServiceName = service->Name(); });
    tolerated([&] { OrderGroup = text(view.LoadOrderGroup()); });
    tolerated([&] { HostName = text(view.HostComputer()); });
    tolerated([&] { ADsPath = service->ADsPath(); });
    tolerated([&] { ADsClass = service->Class(); });
    tolerated([&] { DisplayName = text(view.DisplayName()); });
    tolerated([&] { GUID = service->GUID(); });
    tolerated([&] { HostComputer = text(view.HostComputer()); });
    tolerated([&] { LoadOrderGroup = text(view.LoadOrderGroup()); });
    tolerated([&] { Path = text(view.Path()); });
    tolerated([&] { Version = text(view.Version()); });
}

void cServices::readCodes(const ObjectPtr& service) {
    directory::IADsService view(service);
    // On this path StatusNum keeps the 0 from ClearServiceInfo, so no command is offered.
    if (modMain::IsWin98()) {
        Status = QStringLiteral("Can't retrieve Status in Win98");
    } else {
        // A failed read leaves 0 here, so Status becomes "Unknown" and not the "Error" placeholder
        // the other fields keep.
        int32_t state = 0;
        tolerated([&] { state = service->GetProperty(QStringLiteral("Status")).toInt32(); });
        StatusNum = state;
        Status = services::StateText(state);
    }
    tolerated([&] { StartType = services::StartTypeText(view.StartType().toInt32()); });
    tolerated([&] { ServiceAcctName = view.ServiceAccountName().toText(); });
    ServiceAcctPath = kNotAvailable;
    StartupParms = kNotAvailable;
    tolerated([&] { Dependencies = joinDependencies(view.Dependencies()); });
    tolerated([&] { ServiceType = services::ServiceTypeText(view.ServiceType().toInt32()); });
    tolerated([&] { ErrorControl = services::ErrorControlText(view.ErrorControl().toInt32()); });
}

bool cServices::SetServiceStatus(const QString& /*xi_strDomainName*/,
                                 const QString& /*xi_strComputerName*/,
                                 const QString& xi_strServiceName, int32_t xi_typServiceState) {
    // Kept in locals: the pending events below may run another request on this object.
    const QString name = xi_strServiceName;
    ObjectPtr service;
    try {
        service = requireComputer(m_snapshot.NtComputer)->GetObject(kServiceClass, name);
    } catch (const DirError& e) {
        ui::msgBox(QStringLiteral("Failed to get the object for the service, ") + name +
                   kLineBreak + e.description());
        return false;
    }
    static const char* const methods[] = {"Start", "Stop", "Pause", "Continue"};
    std::optional<DirError> failure;
    if (xi_typServiceState >= ServiceStart && xi_typServiceState <= ServiceContinue) {
        directory::Tolerant call;
        call.run([&] { service->Invoke(QString::fromLatin1(methods[xi_typServiceState - 1])); });
        failure = call.lastError();
        if (failure && xi_typServiceState == ServicePause)
            ui::msgBox(QStringLiteral("This service, ") + name +
                       QStringLiteral(", does not support 'Pause'."));
    }
    m_lngLastError = failure ? failure->number() : 0;
    ui::processPendingEvents();
    ui::processPendingEvents();
    if (!failure) return true;
    ui::msgBox(QStringLiteral("Failed to get the service type for the service, ") + name +
               kLineBreak + errorText(*failure));
    return false;
}
