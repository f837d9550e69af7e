#include "users/cUsers.h"

#include <array>

#include "core/modMain.h"
#include "directory/DirError.h"
#include "directory/Query.h"
#include "ui/ListFill.h"
#include "users/UserContainers.h"
#include "users/UserFlagDecoding.h"
#include "users/UserRecordReader.h"

using directory::ObjectPtr;
using directory::Variant;

namespace {

// A quote inside the path would end the quoted base of the command early.
QString quotedBase(const QString& path) {
    QString escaped = path;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString userQueryText(const QString& domainPath) {
    return QStringLiteral("Select sAMAccountName,Description,ADsPath,Name ") +
           QStringLiteral("FROM ") + quotedBase(domainPath) + QStringLiteral(" ") +
           QStringLiteral("WHERE objectCategory = 'person'");
}

// The position of a column in the query's records, looked up once for all rows; -1 when the
// records have no such column.
int columnIndex(const directory::Recordset& records, QLatin1StringView name) {
    if (records.isEOF()) return -1;
    for (int i = 0; i < records.FieldCount(); ++i) {
        if (records.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// A cell of the query's record: absent and null give "", and a value that cannot be text
// (a list of several values) leaves the cell empty. A text is read where the record holds it;
// another value is converted into spare.
QStringView cellText(const directory::Recordset& records, int index, QString& spare) {
    if (index < 0) return {};
    try {
        const Variant& value = records.Fields(index).Value();
        if (const QString* text = value.heldText()) return *text;
        spare = value.isNull() ? QString() : value.toText();
    } catch (const directory::DirError&) {
        spare = QString();
    }
    return spare;
}

// Equal texts, the common case of a listing, are told apart from the rest at once.
bool sameText(const QString& a, const QString& b) {
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

void cUsers::EnumUsers(ui::ListBox& xio_ctrlListBox, const QString& xi_strDomainName,
                       const QString& xi_strComputerName, bool xi_blnIsDomain) {
    xio_ctrlListBox.Clear();
    const bool isLdap = modMain::IsLdapPath(xi_strDomainName);
    if (modMain::IsWin2000() && isLdap) {
        directory::Connection connection;
        connection.Provider = QStringLiteral("AdsDsoObject");
        connection.Mode = 0;
        connection.Open(QString(), QString(), QString(), -1);
        directory::Recordset records = connection.Execute(userQueryText(xi_strDomainName), -1);
        m_ldapUserTable.clear();
        const int sam = columnIndex(records, QLatin1StringView("sAMAccountName"));
        const int path = columnIndex(records, QLatin1StringView("ADsPath"));
        const int name = columnIndex(records, QLatin1StringView("Name"));
        const int description = columnIndex(records, QLatin1StringView("Description"));
        ui::ListFill fill(xio_ctrlListBox);
        // The texts are read in place, and copied only into the table and the list: the step
        // to the next row then writes its texts into the same buffers.
        std::array<QString, 4> spare;
        for (; !records.isEOF(); records.MoveNext()) {
            std::array<QStringView, 4> row;
            row[core::LdapLookupTable::SamAccountName] = cellText(records, sam, spare[0]);
            row[core::LdapLookupTable::ADsPath] = cellText(records, path, spare[1]);
            row[core::LdapLookupTable::CommonName] = cellText(records, name, spare[2]);
            row[core::LdapLookupTable::Description] = cellText(records, description, spare[3]);
            m_ldapUserTable.appendViews(row);
            const directory::Field& entry =
                path >= 0 ? records.Fields(path) : records.Fields(QStringLiteral("ADsPath"));
            if (const QString* text = entry.Value().heldText())
                fill.add(*text);
            else
                fill.add(entry.Value().toText());
        }
        return;
    }

    const ObjectPtr container =
        modMain::GetContainer(xi_strDomainName, xi_strComputerName, xi_blnIsDomain);
    ui::ListFill fill(xio_ctrlListBox);
    if (isLdap) {
        // A filter keeps classes, so the text "CN=users" would hide every child; the Users
        // container is of class "container", and the loop picks it out by name.
        container->SetFilter({QStringLiteral("container")});
        for (const ObjectPtr& child : directory::children(container)) {
            if (!sameText(child->Name(), QStringLiteral("CN=Users"))) continue;
            // The directory hands over the users alone (and, in a real one, the computers,
            // whose class derives from user: the test below passes those over).
            child->SetFilter({QStringLiteral("user")});
            for (const ObjectPtr& account : directory::children(child)) {
                if (sameText(account->Class(), QStringLiteral("user")))
                    fill.add(account->ADsPath());
            }
        }
    } else {
        container->SetFilter({QStringLiteral("User")});
        for (const ObjectPtr& child : directory::children(container)) fill.add(child->Name());
    }
}

QString cUsers::GetSamAccountName(const QString& xi_strFullPath) const {
    return m_ldapUserTable.lookUp(xi_strFullPath, core::LdapLookupTable::SamAccountName);
}

QString cUsers::GetCommonName(const QString& xi_strFullPath) const {
    return m_ldapUserTable.lookUp(xi_strFullPath, core::LdapLookupTable::CommonName);
}

QString cUsers::GetDescription(const QString& xi_strFullPath) const {
    return m_ldapUserTable.lookUp(xi_strFullPath, core::LdapLookupTable::Description);
}

void cUsers::ClearUserInfo() {
    static_cast<tUserInfo&>(*this) = tUserInfo();
    m_userFlagTexts.clear();
}

void cUsers::UserInfo(const QString& xi_strDomainName, const QString& xi_strComputerName,
                      const QString& xi_strUserName, const QString& /*xi_strAdsiUserName*/,
                      bool xi_blnIsDomain) {
    ClearUserInfo();
    const ObjectPtr user = users::winNtUser(m_snapshot.NtDomain, xi_strDomainName,
                                            xi_strComputerName, xi_strUserName, xi_blnIsDomain);
    if (!user) return;

    try {
        user->GetInfo();
    } catch (const directory::DirError&) {
        // A stale cache still answers the reads below as well as it can.
    }
    if (modMain::IsLdapPath(xi_strDomainName))
        users::readLdapBranch(*user, *this);
    else
        users::readWinNtBranch(*user, *this);
    users::readCommon(*user, *this);

    try {
        const int32_t flags = user->Get(QStringLiteral("UserFlags")).toInt32();
        if (flags != 0) DescribeUserFlags(flags);
    } catch (const directory::DirError&) {
        // Unreadable flags leave the texts empty, as for a value of 0.
    }
}

int32_t cUsers::DescribeUserFlags(int32_t value) {
    users::Decoded decoded = users::describe(value);
    m_userFlagTexts = std::move(decoded.texts);
    PwdDoesnotExpire = decoded.pwdDoesnotExpire;
    CannotChangePwd = decoded.cannotChangePwd;
    return static_cast<int32_t>(m_userFlagTexts.size());
}

QString cUsers::PrimaryGroupIdText() const {
    return users::primaryGroupText(PrimaryGroupID);
}
