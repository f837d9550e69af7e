/*
 * Checks names against length and character rules and prepares refused ones for display. Each
 * check returns silently for an accepted name and throws E_INVALID_NAME at the first rule broken,
 * with the name passed through shownName so that the message stays short and readable.
 * accountNameFrom instead alters a name to fit, using the same reserved set as checkAccountName.
 */
#include "platform/adsi/NameRules.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"

namespace platform::adsi {

namespace {

// The text with its control characters written as \xNN, a character at a time: messages about
// names are made for every name refused, and a refused name is often full of them.
QString visibleControlsOf(QStringView text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    QString shown;
    shown.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 32 || c == 127) {
            // The two digits cover the whole range let in here: 10 becomes \x0a and 127 becomes
            // \x7f. The array has no terminator, so its length is given below.
            const char16_t escape[] = {u'\\', u'x', kHex[c >> 4], kHex[c & 15]};
            shown.append(QStringView(escape, 4));
        } else {
            shown += ch;
        }
    }
    return shown;
}

[[noreturn]] void invalid(const QString& name, const char* why) {
    // Both texts go into one arg() call, so a "%2" inside the name is shown as it is and not
    // replaced.
    throw directory::DirError(directory::err::E_INVALID_NAME,
                              QStringLiteral("The name \"%1\" is not valid: %2.")
                                  .arg(shownName(name), QString::fromLatin1(why)));
}

void checkCommon(const QString& name, qsizetype maxLength, const QString& reserved) {
    if (name.trimmed().isEmpty()) invalid(name, "it is empty");
    if (name.size() > maxLength) invalid(name, "it is too long");
    for (QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127) invalid(name, "it holds a control character");
        if (reserved.contains(c)) invalid(name, "it holds a reserved character");
    }
}

}  // namespace

QString shownName(const QString& name) {
    if (name.size() <= kShownName) return visibleControlsOf(name);
    QStringView kept = QStringView(name).left(kShownName);
    // A cut between the halves of a surrogate pair would leave a broken character, so the lone
    // first half is dropped too.
    if (kept.back().isHighSurrogate()) kept.chop(1);
    return visibleControlsOf(kept) + QChar(0x2026);
}

QString visibleControls(const QString& text) {
    return visibleControlsOf(text);
}

void checkDnLength(const QString& dn, const QString& name) {
    if (dn.size() > kMaxDnLength)
        throw directory::DirError(
            directory::err::E_INVALID_NAME,
            QStringLiteral("The name \"%1\" is not valid: in its container its full name would "
                           "be longer than %2 characters.")
                .arg(shownName(name))
                .arg(kMaxDnLength));
}

const QString& accountReserved() {
    static const QString reserved = QStringLiteral("\"/\\[]:|<>+=;?*,@");
    return reserved;
}

// Full stops are removed after the cut because the cut can expose one: "abc.def" at length 4
// becomes "abc." and then "abc". A name of nothing but full stops comes back empty.
QString accountNameFrom(const QString& commonName, qsizetype maxLength) {
    QString name = commonName.left(maxLength);
    for (QChar& c : name) {
        if (accountReserved().contains(c) || c.unicode() < 32) c = u'_';
    }
    while (name.endsWith(u'.')) name.chop(1);
    return name;
}

void checkAccountName(const QString& name) {
    checkCommon(name, kMaxAccountName, accountReserved());
    if (name.endsWith(u'.')) invalid(name, "it ends in a full stop");
}

// Differs from the account rules in allowing "@" and a final full stop.
void checkShareName(const QString& name) {
    checkCommon(name, kMaxShareName, QStringLiteral("\"/\\[]:|<>+=;?*,"));
}

// With no reserved set, a comma or slash is accepted here.
void checkCommonName(const QString& value) {
    checkCommon(value, kMaxCommonName, QString());
}

}  // namespace platform::adsi
