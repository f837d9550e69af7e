/*
 * Holds the published schema as fixed tables and answers look-ups by class or property name. Each
 * namespace has two tables: one lists the classes with their properties, the other groups property
 * names by syntax. A property look-up goes through the class table first, which decides whether
 * the name exists and how it is spelled, and then through the syntax table, with a text syntax as
 * the fallback. The tables are built on first use and never change, so references and pointers
 * into them stay valid.
 */
#include "platform/adsi/SchemaTable.h"

#include <vector>

namespace platform::adsi {

namespace {

// Splits a list written as one literal at its blanks. Adjacent literals are joined by the
// compiler, so each piece but the last needs its blank at the end; without it two names would run
// together into one unknown property. Repeated blanks do no harm, because empty parts are skipped.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// Each row gives the name, the mandatory properties, the optional ones and whether the class is a
// container. The order of the names is the order the schema publishes. A property added here that
// is not plain text also needs an entry in ldapSyntaxes, or it is reported as DirectoryString.
const std::vector<SchemaClass>& ldapClasses() {
    static const std::vector<SchemaClass> classes = {
        {QStringLiteral("user"), words("cn objectClass objectCategory sAMAccountName"),
         words("displayName description givenName sn initials middleName title department "
               "company manager physicalDeliveryOfficeName telephoneNumber mobile pager "
               "homePhone facsimileTelephoneNumber mail wWWHomePage employeeID personalTitle "
               "generationQualifier seeAlso division userAccountControl primaryGroupID "
               "pwdLastSet accountExpires lastLogon lastLogoff badPwdCount badPasswordTime "
               "lockoutTime logonHours scriptPath homeDirectory homeDrive profilePath "
               "userParameters maxStorage memberOf name distinguishedName objectGUID"),
         false},
        {QStringLiteral("group"), words("cn groupType objectClass objectCategory sAMAccountName"),
         words("description member memberOf mail info managedBy name distinguishedName "
               "objectGUID"),
         false},
        {QStringLiteral("computer"), words("cn objectClass objectCategory sAMAccountName"),
         words("dNSHostName operatingSystem operatingSystemVersion operatingSystemServicePack "
               "description location managedBy userAccountControl primaryGroupID pwdLastSet "
               "lastLogon memberOf name distinguishedName objectGUID"),
         true},
        {QStringLiteral("container"), words("cn objectClass objectCategory"),
         words("description name distinguishedName objectGUID"), true},
        {QStringLiteral("organizationalUnit"), words("ou objectClass objectCategory"),
         words("description l st street postalCode managedBy name distinguishedName objectGUID"),
         true},
        {QStringLiteral("builtinDomain"), words("cn objectClass objectCategory"),
         words("description name distinguishedName objectGUID"), true},
        {QStringLiteral("domainDNS"), words("dc objectClass objectCategory"),
         words("description minPwdLength maxPwdAge lockoutThreshold name distinguishedName "
               "objectGUID"),
         true},
    };
    return classes;
}

// Same layout as the LDAP table. Empty braces in second place mean that the class has no mandatory
// property, as for User, while Group has groupType. Properties that are neither text nor listed in
// winNtSyntaxes would be reported as String.
const std::vector<SchemaClass>& winNtClasses() {
    static const std::vector<SchemaClass> classes = {
        {QStringLiteral("User"),
         {},
         words("Description FullName AccountExpirationDate BadLoginCount HomeDirDrive "
               "HomeDirectory LastLogin LastLogoff LoginHours LoginScript MaxStorage "
               "Parameters PasswordAge PasswordExpired PasswordMinimumLength PasswordRequired "
               "PrimaryGroupID Profile UserFlags"),
         false},
        {QStringLiteral("Group"), words("groupType"), words("Description"), false},
        {QStringLiteral("Computer"),
         {},
         words("Owner Division OperatingSystem OperatingSystemVersion Processor ProcessorCount"),
         true},
        {QStringLiteral("Domain"),
         {},
         words("MinPasswordLength MinPasswordAge MaxPasswordAge MaxBadPasswordsAllowed "
               "PasswordHistoryLength AutoUnlockInterval LockoutObservationInterval"),
         true},
        {QStringLiteral("Service"), words("StartType ServiceType DisplayName Path ErrorControl"),
         words("HostComputer LoadOrderGroup ServiceAccountName Dependencies Version "
               "StartupParameters"),
         false},
        {QStringLiteral("FileService"),
         words("StartType ServiceType DisplayName Path ErrorControl"),
         words("HostComputer LoadOrderGroup ServiceAccountName Dependencies Description "
               "MaxUserCount"),
         true},
        {QStringLiteral("FileShare"), words("Path"),
         words("Description CurrentUserCount HostComputer MaxUserCount"), false},
        {QStringLiteral("PrintQueue"),
         {},
         words("PrinterPath Model Datatype PrintProcessor Description Location StartTime "
               "UntilTime DefaultJobPriority Priority BannerPage PrintDevices NetAddresses"),
         false},
        {QStringLiteral("PrintJob"),
         {},
         words("HostPrintQueue User UserPath TimeSubmitted TotalPages Size Description "
               "Priority StartTime UntilTime Notify NotifyPath"),
         false},
        {QStringLiteral("Session"),
         {},
         words("User UserPath Computer ComputerPath ConnectTime IdleTime"),
         false},
        {QStringLiteral("Resource"), {}, words("User UserPath Path LockCount"), false},
    };
    return classes;
}

// One row of a syntax table: property names separated by blanks, and the syntax they all share.
struct Syntax {
    const char* names;
    const char* syntax;
};

// Syntax belongs to the property name alone, not to a class: description has the same syntax in
// every class that lists it. Names left out here are texts. An entry does not make a property
// known by itself: instanceType has a row but no class lists it, so schemaProperty does not find
// it.
const std::vector<Syntax>& ldapSyntaxes() {
    static const std::vector<Syntax> table = {
        {"objectClass", "OID"},
        {"objectCategory member memberOf manager managedBy seeAlso distinguishedName", "DN"},
        {"userAccountControl primaryGroupID groupType badPwdCount maxStorage instanceType "
         "minPwdLength lockoutThreshold",
         "Integer"},
        {"pwdLastSet accountExpires lastLogon lastLogoff badPasswordTime lockoutTime maxPwdAge",
         "INTEGER8"},
        {"logonHours objectGUID", "OctetString"},
    };
    return table;
}

// Works as ldapSyntaxes does, for the WinNT names. Because a name has one syntax for the whole
// namespace, StartTime is a Date for a PrintQueue and for a PrintJob alike.
const std::vector<Syntax>& winNtSyntaxes() {
    static const std::vector<Syntax> table = {
        {"AccountExpirationDate LastLogin LastLogoff TimeSubmitted StartTime UntilTime", "Date"},
        {"BadLoginCount MaxStorage PasswordAge PasswordExpired PasswordMinimumLength "
         "PrimaryGroupID UserFlags groupType ProcessorCount StartType ServiceType ErrorControl "
         "MaxUserCount CurrentUserCount DefaultJobPriority Priority TotalPages Size "
         "ConnectTime IdleTime LockCount MinPasswordLength MinPasswordAge MaxPasswordAge "
         "MaxBadPasswordsAllowed PasswordHistoryLength AutoUnlockInterval "
         "LockoutObservationInterval",
         "Integer"},
        {"PasswordRequired BannerPage", "Boolean"},
        {"LoginHours", "OctetString"},
        {"Dependencies PrintDevices NetAddresses", "List"},
    };
    return table;
}

// The first row that holds the name wins, so a name should stand in one row only. Without a match
// the result is empty and *spelled is left as it was; spelled must not be null.
QString findSyntax(const std::vector<Syntax>& table, const QString& name, QString* spelled) {
    for (const Syntax& s : table) {
        for (const QString& n : words(s.names)) {
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                *spelled = n;
                return QString::fromLatin1(s.syntax);
            }
        }
    }
    return QString();
}

// Gives the spelling of the first class that lists the property, so a property shared by several
// classes should be spelled alike in all of them. Empty when no class has it.
QString spellingIn(const std::vector<SchemaClass>& classes, const QString& name) {
    for (const SchemaClass& c : classes) {
        // Pointers keep the two lists from being copied into the loop's initializer list.
        for (const QStringList* list : {&c.mandatory, &c.optional}) {
            for (const QString& p : *list) {
                if (p.compare(name, Qt::CaseInsensitive) == 0) return p;
            }
        }
    }
    return QString();
}

}  // namespace

const SchemaClass* schemaClass(Namespace ns, const QString& name) {
    // Must stay a reference: the function returns a pointer to an element, which would dangle if
    // the table were copied here.
    const auto& classes = ns == Namespace::Ldap ? ldapClasses() : winNtClasses();
    for (const SchemaClass& c : classes) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// For example "userflags" in WinNT is found among the User properties, takes the spelling
// "UserFlags" and gets the syntax Integer.
SchemaProperty schemaProperty(Namespace ns, const QString& name) {
    const auto& classes = ns == Namespace::Ldap ? ldapClasses() : winNtClasses();
    QString spelled = spellingIn(classes, name);
    // Unknown names end here, before the fallback below could give them a text syntax.
    if (spelled.isEmpty()) return {};
    // The class table has already given the spelling, so the one findSyntax reports is not needed.
    QString ignored;
    QString syntax =
        findSyntax(ns == Namespace::Ldap ? ldapSyntaxes() : winNtSyntaxes(), spelled, &ignored);
    // Found in a class but in no syntax row means text: displayName becomes DirectoryString in
    // LDAP, FullName becomes String in WinNT.
    if (syntax.isEmpty())
        syntax =
            ns == Namespace::Ldap ? QStringLiteral("DirectoryString") : QStringLiteral("String");
    return {spelled, syntax};
}

}  // namespace platform::adsi
