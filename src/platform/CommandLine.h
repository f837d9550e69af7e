#pragma once
// The command line of the program and its tools: it names the platform's settings instead of
// the environment and imports a network file. The program itself takes no arguments.
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace platform {

// Reads the command line before the toolkit starts, so that it is answered where there is no
// display: writes --help and --version to out and returns 0, writes one line and the usage to
// err for an unknown option or a bad value and returns 2; nullopt when the program is to
// start. The toolkit's own options (-platform, -style ...) are passed over; nothing is set.
std::optional<int> answerCommandLine(const QStringList& arguments, QTextStream& out,
                                     QTextStream& err);
// The same for the program's arguments, on standard output and standard error.
std::optional<int> answerCommandLine(int argc, char** argv);

// Reads arguments (the program file first). Writes --help and --version to out, sets
// --network, --os and --adsi-version as the environment variables of the same meaning and
// imports --import into the network file. Returns the status to end with at once: 0 after
// --help or --version, 1 when the import failed (one line on err), 2 for an unknown option or
// a bad value (one line and the usage on err, and nothing is set or imported). Returns
// nullopt when the program is to start.
std::optional<int> applyCommandLine(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err);
// The same on standard output and standard error.
std::optional<int> applyCommandLine(const QStringList& arguments);

}  // namespace platform
