/*
 * Each libldap result code is matched to a directory error number and a sentence for the user, and
 * both end up in one DirError. ldapError takes the pair from mapped, which also reads the
 * diagnostic where the code alone is too coarse, then adds libldap's wording and the server's
 * message. The error is returned, not thrown, so raising it is up to the caller. No state is kept
 * between calls.
 */
#include "platform/adsi/ldap/LdapErrors.h"

#include <ldap.h>

#include "directory/ErrorCodes.h"

namespace platform::ldap {

namespace err = directory::err;

namespace {

struct Mapped {
    int32_t number;
    QString text;
};

// Active Directory puts the reason of a refused bind in its message as "data 52e".
Mapped credentialsFault(const QString& diagnostic) {
    // Lowered once, so that the lower-case literals below match however the server spells its
    // message.
    const QString d = diagnostic.toLower();
    if (d.contains(QLatin1String("data 533")))
        return {err::E_ACCOUNT_DISABLED, QStringLiteral("This user's account has been disabled.")};
    if (d.contains(QLatin1String("data 701")))
        return {err::E_ACCOUNT_EXPIRED, QStringLiteral("This user's account has expired.")};
    if (d.contains(QLatin1String("data 775")))
        return {err::E_ACCOUNT_LOCKED_OUT,
                QStringLiteral("The account is locked out and cannot sign in now.")};
    // Two codes share one answer, since the user's remedy is the same for both: set a new
    // password.
    if (d.contains(QLatin1String("data 532")) || d.contains(QLatin1String("data 773")))
        return {err::E_PASSWORD_EXPIRED,
                QStringLiteral("The password of this account has expired; set a new one.")};
    // Also the answer for a code not listed above and for an empty diagnostic, so a server that
    // sends no such detail still gives a usable error.
    return {err::E_LOGON_FAILURE,
            QStringLiteral("Logon failure: unknown user name or bad password. Check the user "
                           "and the password file of this domain.")};
}

// The result code decides; the diagnostic is consulted only for refused credentials and constraint
// violations.
Mapped mapped(int code, const QString& diagnostic) {
    switch (code) {
        case LDAP_INVALID_CREDENTIALS:
            return credentialsFault(diagnostic);
        // A failed TLS handshake can surface as either of these, hence the mention of the
        // certificate.
        case LDAP_SERVER_DOWN:
        case LDAP_CONNECT_ERROR:
            return {err::E_DS_SERVER_DOWN,
                    QStringLiteral("The server is not operational. Check that the domain "
                                   "controller runs, its name and its certificate.")};
        // The first is the client's own wait running out, as when PagedSearch gets no answer; the
        // second is a time limit reported for the operation.
        case LDAP_TIMEOUT:
        case LDAP_TIMELIMIT_EXCEEDED:
            return {err::E_TIMEOUT,
                    QStringLiteral("The domain controller did not answer in time.")};
        case LDAP_STRONG_AUTH_REQUIRED:
        case LDAP_CONFIDENTIALITY_REQUIRED:
            return {err::E_DS_STRONG_AUTH_REQUIRED,
                    QStringLiteral("The domain controller requires an encrypted connection "
                                   "or a stronger sign-in.")};
        // libldap reports a Kerberos failure on the client's side, such as a missing ticket, as a
        // local error. The number equals that of a bad password, so only the text tells them
        // apart.
        case LDAP_LOCAL_ERROR:
        case LDAP_AUTH_UNKNOWN:
        case LDAP_AUTH_METHOD_NOT_SUPPORTED:
            return {err::E_LOGON_FAILURE,
                    QStringLiteral("The sign-in failed. For Kerberos, get a ticket with kinit "
                                   "(it may have expired).")};
        case LDAP_NO_SUCH_OBJECT:
            return {err::E_DS_NO_SUCH_OBJECT, err::describe(err::E_DS_NO_SUCH_OBJECT)};
        case LDAP_ALREADY_EXISTS:
            return {err::E_ADS_OBJECT_EXISTS, err::describe(err::E_ADS_OBJECT_EXISTS)};
        case LDAP_INSUFFICIENT_ACCESS:
            return {err::E_ACCESSDENIED, err::describe(err::E_ACCESSDENIED)};
        case LDAP_UNWILLING_TO_PERFORM:
            return {err::E_DS_UNWILLING_TO_PERFORM, err::describe(err::E_DS_UNWILLING_TO_PERFORM)};
        case LDAP_CONSTRAINT_VIOLATION:
            // Tells a password refused by the domain's rules from other constraint violations,
            // which carry the same result code.
            if (diagnostic.contains(QLatin1String("0000052D"), Qt::CaseInsensitive))
                return {err::E_PASSWORD_RESTRICTION, err::describe(err::E_PASSWORD_RESTRICTION)};
            return {err::E_DS_CONSTRAINT_VIOLATION, err::describe(err::E_DS_CONSTRAINT_VIOLATION)};
        case LDAP_NAMING_VIOLATION:
            return {err::E_DS_NAMING_VIOLATION, err::describe(err::E_DS_NAMING_VIOLATION)};
        case LDAP_NOT_ALLOWED_ON_NONLEAF:
            return {err::E_DS_CANT_ON_NON_LEAF, err::describe(err::E_DS_CANT_ON_NON_LEAF)};
        case LDAP_INVALID_DN_SYNTAX:
            return {err::E_DS_INVALID_DN_SYNTAX, err::describe(err::E_DS_INVALID_DN_SYNTAX)};
        case LDAP_NO_SUCH_ATTRIBUTE:
            return {err::E_DS_NO_ATTRIBUTE_OR_VALUE,
                    err::describe(err::E_DS_NO_ATTRIBUTE_OR_VALUE)};
        case LDAP_TYPE_OR_VALUE_EXISTS:
            return {err::E_DS_ATTRIBUTE_OR_VALUE_EXISTS,
                    err::describe(err::E_DS_ATTRIBUTE_OR_VALUE_EXISTS)};
        case LDAP_INVALID_SYNTAX:
            return {err::E_DS_INVALID_ATTRIBUTE_SYNTAX,
                    QStringLiteral("A value does not have the syntax of its attribute.")};
        // From PagedSearch this comes only when no entry had arrived; otherwise it keeps the
        // entries as a partial result or goes on in pages.
        case LDAP_SIZELIMIT_EXCEEDED:
            return {err::E_DS_SIZELIMIT_EXCEEDED,
                    QStringLiteral("The result is larger than the server's size limit.")};
        case LDAP_REFERRAL:
            return {err::E_DS_REFERRAL,
                    QStringLiteral("The object is held by another server (a referral), which "
                                   "is not followed.")};
        case LDAP_FILTER_ERROR:
            return {err::E_ADS_INVALID_FILTER, err::describe(err::E_ADS_INVALID_FILTER)};
        case LDAP_DECODING_ERROR:
        case LDAP_PROTOCOL_ERROR:
            return {err::E_INVALID_DATA, QStringLiteral("The server's answer could not be read.")};
        // The text is general, but ldapError still appends libldap's name for the code.
        default:
            return {err::E_FAIL, QStringLiteral("The directory operation failed.")};
    }
}

}  // namespace

// For LDAP_INVALID_CREDENTIALS with "data 775" from dc1 the message is "The account is locked out
// and cannot sign in now. (dc1, Invalid credentials: data 775)". A blank diagnostic adds neither
// colon nor text.
directory::DirError ldapError(int code, const QString& diagnostic, const QString& server) {
    Mapped m = mapped(code, diagnostic);
    QString detail = QString::fromUtf8(ldap_err2string(code));
    if (!diagnostic.trimmed().isEmpty()) detail += QStringLiteral(": ") + diagnostic.trimmed();
    // One arg call fills all three places in a single pass, so a "%2" inside the server's words is
    // not taken for a placeholder.
    return directory::DirError(m.number, QStringLiteral("%1 (%2, %3)").arg(m.text, server, detail));
}

}  // namespace platform::ldap
