/*
 * Holds a directory version taken from a setting string and reports its two numbers. create()
 * refuses the "absent" setting and otherwise splits the text; the digits are converted only when a
 * number is asked for, so a bad half fails its own member alone.
 */
#include "platform/win32/DirectoryVersion.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::win32 {

namespace err = directory::err;

std::unique_ptr<DirectoryVersion> DirectoryVersion::create(const QString& setting) {
    if (setting.trimmed().compare(QLatin1String("absent"), Qt::CaseInsensitive) == 0)
        throw directory::DirError(err::REGDB_E_CLASSNOTREG);
    return std::unique_ptr<DirectoryVersion>(new DirectoryVersion(setting));
}

QString DirectoryVersion::settingFromEnvironment() {
    const QString setting = qEnvironmentVariable("DIRWARDEN_ADSI_VERSION").trimmed();
    return setting.isEmpty() ? QStringLiteral("2.5") : setting;
}

DirectoryVersion::DirectoryVersion(const QString& setting) {
    const qsizetype dot = setting.indexOf(QLatin1Char('.'));
    // "2.5" gives "2" and "5". Without a dot, left(-1) returns the whole text and the minor part
    // stays empty, so "3" has a major version but MinorVersion() throws.
    m_major = setting.left(dot).trimmed();
    m_minor = dot < 0 ? QString() : setting.mid(dot + 1).trimmed();
}

int32_t DirectoryVersion::MajorVersion() {
    return readNumber(m_major);
}

int32_t DirectoryVersion::MinorVersion() {
    return readNumber(m_minor);
}

int32_t DirectoryVersion::readNumber(const QString& text) {
    bool ok = false;
    const int32_t value = text.toInt(&ok, 10);
    if (!ok) throw directory::DirError(err::E_FAIL);
    return value;
}

}  // namespace platform::win32
