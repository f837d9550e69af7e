#include "platform/CommandLine.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "directory/DirError.h"
#include "platform/TerminalProgress.h"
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

// The toolkit's own options, which it takes out of the arguments once it starts; the
// command line is also read before that, where it passes over them. Those of the X11
// platform are taken only there, yet never meant as ours anywhere.
const char* const kToolkitOptionsWithValue[] = {"platform",
                                                "platformpluginpath",
                                                "platformtheme",
                                                "plugin",
                                                "qwindowgeometry",
                                                "qwindowtitle",
                                                "qwindowicon",
                                                "session",
                                                "style",
                                                "stylesheet",
                                                "qmljsdebugger",
                                                "display",
                                                "geometry",
                                                "title",
                                                "icon",
                                                "name",
                                                "visual"};
// These also take their value after an equals sign.
const char* const kToolkitOptionsJoined[] = {"style", "stylesheet", "qmljsdebugger"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "testability",
                                     "qdevel",  "nograb",      "dograb"};

// The option's name when argument is one of the toolkit's options, with one dash or two.
QString toolkitOptionName(const QString& argument) {
    if (!argument.startsWith('-') || argument.startsWith(QLatin1String("---"))) return {};
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
}

bool isToolkitFlag(const QString& name) {
    return std::any_of(std::begin(kToolkitFlags), std::end(kToolkitFlags),
                       [&](const char* f) { return name == QLatin1String(f); });
}

// How many arguments the toolkit option at argument takes: 0 when it is none of them.
int toolkitOptionLength(const QString& argument) {
    const QString name = toolkitOptionName(argument);
    if (name.isEmpty()) return 0;
    if (isToolkitFlag(name)) return 1;
    for (const char* option : kToolkitOptionsJoined)
        if (name.startsWith(QLatin1String(option) + QLatin1Char('='))) return 1;
    for (const char* option : kToolkitOptionsWithValue)
        if (name == QLatin1String(option)) return 2;
    return 0;
}

QStringList withoutToolkitOptions(const QStringList& arguments) {
    QStringList ours;
    // The toolkit takes its options after a "--" as well.
    for (qsizetype i = 0; i < arguments.size();) {
        const int length = i == 0 ? 0 : toolkitOptionLength(arguments[i]);
        if (length == 0) ours += arguments[i];
        i += std::max(length, 1);
    }
    return ours;
}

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

// Imports the description into the network file; on a terminal a line on standard error
// shows how far it has come, since a large description takes minutes.
void importShowingProgress(const QString& jsonPath) {
    TerminalProgress progress(
        STDERR_FILENO, QStringLiteral("dirwarden: importing ") + QFileInfo(jsonPath).fileName(),
        QStringLiteral("objects"));
    importNetworkFile(jsonPath, networkFilePath(),
                      [&progress](uint64_t done, uint64_t total) { progress.update(done, total); });
}

// Overrides the variable for this process when the option was given; otherwise a value already in
// the environment stays in force.
void setFromOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                   const char* variable) {
    if (parser.isSet(option)) qputenv(variable, parser.value(option).toLocal8Bit());
}

// The parsed command line, and the status to end with when it is answered by reading alone.
class Reading {
  public:
    Reading(const QStringList& arguments, QTextStream& out, QTextStream& err) {
        m_parser.setApplicationDescription(QStringLiteral(
            "Looks after the user accounts, groups, file shares, services, printers and "
            "sessions of NT-style and Active Directory domains, or of a simulated network of "
            "its own."));
        m_parser.addOption(m_help);
        m_parser.addOption(m_version);
        m_parser.addOptions({options.network, options.import, options.os, options.adsiVersion});
        m_status = answer(withoutToolkitOptions(arguments), out, err);
    }
    std::optional<int> status() const { return m_status; }
    const QCommandLineParser& parser() const { return m_parser; }

    const Options options;

  private:
    std::optional<int> answer(const QStringList& arguments, QTextStream& out, QTextStream& err) {
        const QString problem =
            m_parser.parse(arguments) ? valueProblem(m_parser, options) : m_parser.errorText();
        if (!problem.isEmpty()) {
            err << "dirwarden: " << problem << "\n\n" << helpText();
            err.flush();
            return kUsageError;
        }
        if (!m_parser.isSet(m_help) && !m_parser.isSet(m_version)) return std::nullopt;
        out << (m_parser.isSet(m_help) ? helpText()
                                       : QStringLiteral("dirwarden " DIRWARDEN_VERSION "\n"));
        out.flush();
        return 0;
    }
    // The parser names the program after the running application, which the toolkit may
    // not have made yet.
    QString helpText() const {
        const QString text = m_parser.helpText();
        return QStringLiteral("Usage: dirwarden [options]") + text.mid(text.indexOf('\n'));
    }

    QCommandLineParser m_parser;
    // Not Qt's help option: it brings --help-all, whose list of Qt's own options only Qt's
    // processing, which ends the process, can print.
    const QCommandLineOption m_help{
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays help on commandline options.")};
    const QCommandLineOption m_version{{QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Displays version information.")};
    std::optional<int> m_status;
};

}  // namespace

std::optional<int> answerCommandLine(const QStringList& arguments, QTextStream& out,
                                     QTextStream& err) {
    return Reading(arguments, out, err).status();
}

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments += QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return answerCommandLine(arguments, out, err);
}

std::optional<int> applyCommandLine(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err) {
    const Reading reading(arguments, out, err);
    if (reading.status()) return reading.status();
    const QCommandLineParser& parser = reading.parser();
    const Options& o = reading.options;
    setFromOption(parser, o.network, "DIRWARDEN_NETWORK");
    setFromOption(parser, o.os, "DIRWARDEN_OS");
    setFromOption(parser, o.adsiVersion, "DIRWARDEN_ADSI_VERSION");
    if (parser.isSet(o.import)) {
        try {
            importShowingProgress(parser.value(o.import));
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
