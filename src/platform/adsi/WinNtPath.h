#pragma once
// A parsed "WinNT://" path: its slash-separated components and the optional class after the
// last comma ("WinNT://CORP/alice,user" is {"CORP", "alice"} with class "user").
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::adsi {

struct WinNtPath {
    QStringList components;
    QString className;  // empty when the path names no class

    // nullopt for anything but "WinNT://" + one to four non-empty components ("WinNT:" itself
    // is the provider object and is not parsed here).
    static std::optional<WinNtPath> parse(const QString& path);
};

// The WinNT class names of the path forms, as the provider spells them ("User", "Group" ...),
// for a class name in any case; empty for a class the provider does not have.
QString winNtClassName(const QString& anyCase);

}  // namespace platform::adsi
