#include "computer_info/cComputerInfo.h"

#include "computer_info/SessionEntries.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"
#include "directory/TypedViews.h"

using directory::ObjectPtr;

namespace {

const QString kNotInLdap = QStringLiteral("Not supported in LDAP");

// Reads one property by name into a field; a failed read leaves the field as it was.
void readInto(directory::Tolerant& steps, const ObjectPtr& object, const char* name,
              QString& field) {
    // The assignment comes last, so a failure in GetProperty or toText does not touch the field.
    steps.run([&] { field = object->GetProperty(QLatin1String(name)).toText(); });
}

}  // namespace

cComputerInfo::cComputerInfo(core::Snapshot xi_typSnapshot)
    : m_snapshot(std::move(xi_typSnapshot)) {}

void cComputerInfo::ClearComputerInfo() {
    core::Snapshot chosen = std::move(m_snapshot);
    *this = cComputerInfo(std::move(chosen));
}

void cComputerInfo::ComputerInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                                 bool /*xi_blnIsDomain*/) {
    ClearComputerInfo();
    // This stays outside the tolerant steps, since without the object none of the reads below
    // could work.
    const ObjectPtr computer = modMain::GetContainer(xi_strDomainName, xi_strComputerName, false);
    // Nothing asks these steps for their failures: an unreadable property shows only as an empty
    // field.
    directory::Tolerant steps;
    if (modMain::IsLdapPath(xi_strDomainName)) {
        ProcessorCount = kNotInLdap;
        Processor = kNotInLdap;
    } else {
        readInto(steps, computer, "ProcessorCount", ProcessorCount);
        readInto(steps, computer, "Processor", Processor);
    }
    readInto(steps, computer, "OperatingSystem", OS);
    readInto(steps, computer, "OperatingSystemVersion", OS_Version);
    readInto(steps, computer, "Owner", Owner);
    readInto(steps, computer, "Division", Division);
    readInto(steps, computer, "Class", ADsClass);
    readInto(steps, computer, "ADsPath", ADsPath);
    readInto(steps, computer, "Name", ComputerName);
}

ObjectPtr cComputerInfo::FileService(const QString& xi_strDomainName,
                                     const QString& xi_strComputerName) {
    ObjectPtr container;
    if (modMain::IsLdapPath(xi_strDomainName)) {
        // An LDAP computer's file server is reached through its WinNT side.
        if (!m_snapshot.NtComputer) throw directory::DirError(directory::err::E_ADS_OBJECT_UNBOUND);
        container = m_snapshot.NtComputer;
    } else {
        container = modMain::GetContainer(xi_strDomainName, xi_strComputerName, false);
    }
    const QString path = container->GetProperty(QStringLiteral("ADsPath")).toText();
    return directory::ADsGetObject(path + QStringLiteral("/LanmanServer"));
}

void cComputerInfo::EnumSessions(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                                 const QString& xi_strComputerName, bool /*xi_blnIsDomain*/) {
    // Cleared before the bind, so a server out of reach leaves an empty list, not the previous
    // computer's entries.
    xio_ctrlListBox.Clear();
    directory::IADsFileService files(FileService(xi_strDomainName, xi_strComputerName));
    for (const ObjectPtr& element : directory::children(files.Sessions().toObject())) {
        directory::IADsSession session(element);
        // Not tolerant: a session whose time cannot be read ends the listing, and the error goes
        // to the caller.
        const int32_t seconds = session.ConnectTime().toInt32();
        xio_ctrlListBox.AddItem(computer_info::SessionEntry(session->Name(), seconds));
    }
}

void cComputerInfo::EnumResources(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                                  const QString& xi_strComputerName, bool /*xi_blnIsDomain*/) {
    xio_ctrlListBox.Clear();
    directory::IADsFileService files(FileService(xi_strDomainName, xi_strComputerName));
    for (const ObjectPtr& element : directory::children(files.Resources().toObject())) {
        directory::IADsResource resource(element);
        // Defaults for reads that fail; a lock count of 0 may therefore mean none or unreadable.
        QString path = computer_info::kUnreadable;
        QString user = computer_info::kUnreadable;
        int32_t lockCount = 0;
        directory::Tolerant steps;
        steps.run([&] { path = resource.Path().toText(); });
        steps.run([&] { lockCount = resource.LockCount().toInt32(); });
        steps.run([&] { user = resource.User().toText(); });
        // Reading the name can fail too; then this resource is left out and the loop goes on.
        steps.run([&] {
            xio_ctrlListBox.AddItem(
                computer_info::ResourceEntry(resource->Name(), path, user, lockCount));
        });
    }
}
