#pragma once
// The "winmgmts:" moniker: "winmgmts:" [ "{impersonationLevel=...}" ] [ "!" ]
// [ "\\server" ] [ "\namespace" ], with forward slashes allowed in the path as well.
#include <QString>
#include <optional>

namespace platform::wmi {

struct Moniker {
    QString server;     // empty: this computer
    QString nameSpace;  // empty: the default namespace
    std::optional<int32_t> impersonationLevel;
};

// Throws DirError MK_E_SYNTAX for a text that is not such a moniker.
Moniker parseMoniker(const QString& text);

}  // namespace platform::wmi
