#pragma once
// The record of the last user that cUsers read: account state, dates, counters and the
// descriptive texts the Users window shows on its three tabs.
#include <QString>
#include <cstdint>

#include "directory/Variant.h"

// A date-or-text field holds nothing (Empty), a date (Date) or a text (Text): the window tells
// them apart by kind, so a date that was read stays a date.
using DateOrText = directory::Variant;

struct tUserInfo {
    bool IsAcctDisabled = false;
    bool IsAcctLocked = false;
    bool IsPassRequired = false;
    bool IsPasswordExpired = false;
    bool PwdDoesnotExpire = false;
    bool CannotChangePwd = false;
    bool RequireUniquePassword = false;
    DateOrText LastLogon;
    DateOrText LastLogoff;
    DateOrText PassExpireDate;
    DateOrText LastFailedLogin;
    DateOrText PassLastChanged;
    DateOrText AccountExpireDate;
    DateOrText LastFailedLogon;
    int32_t BadLoginCount = 0;
    int32_t PassMinLength = 0;
    int32_t MaxStorage = 0;
    int32_t PrimaryGroupID = 0;
    int32_t PasswordAge = 0;
    QString HomeDirDrive;
    QString Parameters;
    QString FullName;
    QString Description;
    QString LogonHours;
    QString HomeDirectory;
    QString LogonScript;
    QString ProfilePath;
    QString ADsPath;
    QString ADsClass;
    QString Department;
    QString Division;
    QString EmailAddr;
    QString EmployeeID;
    QString FaxNumber;
    QString FirstName;
    QString HomePage;
    QString LastName;
    QString Manager;
    QString NamePrefix;
    QString NameSuffix;
    QString OtherName;
    QString SeeAlso;
    QString TelephoneHome;
    QString TelephoneMobile;
    QString TelephoneNumber;
    QString TelephonePager;
    QString Title;
    // A text or a list of texts as the directory returns it, or a text; Empty when cleared.
    directory::Variant OfficeLocations;
};
