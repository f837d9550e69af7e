/*
 * Turns command-line options into the environment variables that carry the platform's settings,
 * and imports a network description on request. Everything is checked before anything is changed:
 * a parse error or an unusable value ends with the usage text, then help and version are answered,
 * and only after that are variables set and the import run. An empty result lets the program
 * start; a number is the status to end with.
 */
#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/OsProfiles.h"

namespace platform {

namespace {

constexpr int kUsageError = 2;

// The same option objects serve for registering with the parser, checking values and reading them,
// so the three steps cannot disagree on a name.
struct Options {
    QCommandLineOption network{QStringLiteral("network"),
                               QStringLiteral("Runs on the network file FILE (as "
                                              "DIRWARDEN_NETWORK)."),
                               QStringLiteral("FILE")};
    QCommandLineOption import{QStringLiteral("import"),
                              QStringLiteral("Creates the network file from FILE.json, a "
                                             "network description, and runs on it; an existing "
                                             "network file is never replaced."),
                              QStringLiteral("FILE.json")};
    QCommandLineOption os{QStringLiteral("os"),
                          QStringLiteral("The operating-system profile (as DIRWARDEN_OS)."),
                          QStringLiteral("PROFILE")};
    QCommandLineOption adsiVersion{QStringLiteral("adsi-version"),
                                   QStringLiteral("The directory-version component's answer: "
                                                  "major.minor, or absent (as "
                                                  "DIRWARDEN_ADSI_VERSION)."),
                                   QStringLiteral("V")};
};

// Why a value cannot be used; empty when it can.
QString valueProblem(const QCommandLineParser& parser, const Options& o) {
    // The parser accepts an empty value, so it is caught here: "--os=" or a value of blanks gives
    // "--os needs a value."
    for (const QCommandLineOption* option : {&o.network, &o.import, &o.os, &o.adsiVersion}) {
        const QString name = option->names().constFirst();
        if (parser.isSet(*option) && parser.value(*option).trimmed().isEmpty())
            return QStringLiteral("--%1 needs a value.").arg(name);
    }
    const QString os = parser.value(o.os).trimmed();
    // Runs after the loop, so an empty --os has already had the simpler message. The isSet test
    // keeps an absent --os, whose value reads as empty, from being refused as an unknown profile.
    if (parser.isSet(o.os) && !win32::osProfile(os))
        return QStringLiteral(
                   "--os \"%1\" is neither a known profile (%2) nor five values "
                   "\"platform,major,minor,build,service pack\".")
            .arg(os, win32::osProfileNames().join(QLatin1String(", ")));
    // Words that belong to no option are refused: a lone demo gives "Unexpected argument 'demo'."
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument '%1'.")
            .arg(parser.positionalArguments().constFirst());
    return QString();
}

// Overrides the variable for this process when the option was given; otherwise a value already in
// the environment stays in force.
void setFromOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                   const char* variable) {
    if (parser.isSet(option)) qputenv(variable, parser.value(option).toLocal8Bit());
}

}  // namespace

std::optional<int> applyCommandLine(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Looks after the accounts and groups of NT-style and Active Directory "
                       "domains."));
    // Not Qt's help option: it brings --help-all, whose list of Qt's own options only Qt's
    // processing, which ends the process, can print.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    parser.addOptions({o.network, o.import, o.os, o.adsiVersion});

    // valueProblem runs only after a successful parse; otherwise the parser's own error text is
    // shown. Because this comes before help and version, --help beside an empty --os ends with
    // status 2.
    QString problem = parser.parse(arguments) ? valueProblem(parser, o) : parser.errorText();
    if (!problem.isEmpty()) {
        err << "dirwarden: " << problem << "\n\n" << parser.helpText();
        err.flush();
        return kUsageError;
    }
    // Help wins when both options are given.
    if (parser.isSet(help) || parser.isSet(version)) {
        out << (parser.isSet(help) ? parser.helpText()
                                   : QStringLiteral("dirwarden " DIRWARDEN_VERSION "\n"));
        out.flush();
        return 0;
    }
    setFromOption(parser, o.network, "DIRWARDEN_NETWORK");
    setFromOption(parser, o.os, "DIRWARDEN_OS");
    setFromOption(parser, o.adsiVersion, "DIRWARDEN_ADSI_VERSION");
    // The variables are set by now and stay set if the import fails. networkFilePath() is asked
    // after that, so a path it takes from the environment follows --network.
    if (parser.isSet(o.import)) {
        try {
            importNetworkFile(parser.value(o.import), networkFilePath());
        } catch (const directory::DirError& e) {
            err << "dirwarden: --import " << parser.value(o.import) << ": " << e.description()
                << '\n';
            err.flush();
            return 1;
        }
    }
    return std::nullopt;
}

std::optional<int> applyCommandLine(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return applyCommandLine(arguments, out, err);
}

}  // namespace platform
