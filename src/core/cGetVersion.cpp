/*
 * Reads the system's version record once, in the constructor, and turns it into a display text and
 * a verdict. ClassifyOS builds the version text first, then branches on the platform and ends in
 * either Accept or Refuse, which set the validity, type and error text together so that they
 * cannot disagree. The constructor therefore leaves a finished object, and the getters only read
 * it.
 */
#include "core/cGetVersion.h"

#include <cstring>

#include "core/Blanks.h"
#include "directory/SystemServices.h"

namespace {

// The text before the first NUL, trimmed; empty when the field holds no NUL.
QString servicePackText(const char (&field)[128]) {
    // The search is bounded by the field's size, so a field without a terminator is not read past
    // its end.
    const void* nul = std::memchr(field, '\0', sizeof field);
    if (nul == nullptr) return {};
    return core::trimBlanks(QString::fromLatin1(field, static_cast<const char*>(nul) - field));
}

// The numeric value of the text's last character: a digit gives 0 to 9, anything else 0.
int servicePackNumber(const QString& text) {
    if (text.isEmpty()) return 0;
    const QChar last = text.back();
    return last >= u'0' && last <= u'9' ? last.unicode() - u'0' : 0;
}

const char* const kBelowNt4Sp4 = ". You must be running at least NT 4.0 with SP 4 or greater";

}  // namespace

cGetVersion::cGetVersion() {
    ClassifyOS();
}

// Keeps the low 16 bits, because Windows 98 packs the version into the high half of the build
// number: 0x040A08AE gives 0x08AE, which is 2222. A low half of 0x8000 or more turns negative, and
// ClassifyOS then leaves the build out of the text.
int16_t cGetVersion::LoWord(uint32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

void cGetVersion::ClassifyOS() {
    directory::OsVersionRecord record;
    record.recordSize = sizeof record;
    // The request's own result tells nothing more: a failed request leaves the record zero.
    directory::systemServices().requestVersion(record);

    const QString servicePack = servicePackText(record.servicePack);
    const int build = LoWord(record.buildNumber);
    const int servicePackNo = servicePackNumber(servicePack);

    // Version 4.0, build 1381 and "Service Pack 6" give "4.0 Build 1381 SP 6". Parts that are zero
    // are left out.
    QString version =
        QString::number(record.majorVersion) + u'.' + QString::number(record.minorVersion);
    if (build > 0) version += QStringLiteral(" Build ") + QString::number(build);
    if (servicePackNo > 0) version += QStringLiteral(" SP ") + QString::number(servicePackNo);

    // Platform 0 also takes in the all-zero record of a failed request, so a version that cannot
    // be read ends in a refusal.
    switch (record.platformId) {
        case 0:
            m_strOSVersionText = QStringLiteral("Win32s ") + version;
            Refuse(QStringLiteral("You are running Win32s. This is not supported!"));
            break;
        case 1:
            m_strOSVersionText = QStringLiteral("Windows 98 ") + version;
            Accept(osWin98);
            break;
        case 2:
            m_strOSVersionText = QStringLiteral("Windows NT ") + version;
            // Version 3 and below is refused whatever its service pack; version 4 depends on the
            // service pack, and version 5 on the build alone.
            if (record.majorVersion <= 3) {
                Refuse(QStringLiteral("You are running ") + m_strOSVersionText +
                       QLatin1String(kBelowNt4Sp4));
            } else if (record.majorVersion == 4) {
                if (servicePackNo >= 4)
                    Accept(osNT4);
                else
                    Refuse(QStringLiteral("You are running ") + m_strOSVersionText +
                           QLatin1String(kBelowNt4Sp4));
            } else if (record.majorVersion == 5) {
                // The minor version is not looked at, so 5.1 with build 2600 is accepted as
                // osWin2000 too.
                if (build >= 2031)
                    Accept(osWin2000);
                else
                    Refuse(QStringLiteral("You are running ") + m_strOSVersionText +
                           QStringLiteral(". For Win2000, you must be running at least ") +
                           QStringLiteral("build 2031 (Beta 3)."));
            } else {
                Refuse(QStringLiteral("Unknown operating system: ") + m_strOSVersionText);
            }
            break;
        default:
            m_strOSVersionText = version;
            Refuse(QStringLiteral("Unknown operating system: ") + m_strOSVersionText);
            break;
    }
}

// Clears the error text, so an accepted system has no reason for refusal.
void cGetVersion::Accept(eOSType type) {
    m_blnIsValidOS = true;
    m_lngTypeValidOS = type;
    m_strOSTypeError.clear();
}

void cGetVersion::Refuse(const QString& reason) {
    m_blnIsValidOS = false;
    m_lngTypeValidOS = osInvalid;
    m_strOSTypeError = reason;
}
