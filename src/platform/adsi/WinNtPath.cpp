#include "platform/adsi/WinNtPath.h"

namespace platform::adsi {

namespace {
constexpr int kMaxComponentLength = 256;
constexpr int kMaxComponents = 4;
}  // namespace

std::optional<WinNtPath> WinNtPath::parse(const QString& path) {
    static const QString prefix = QStringLiteral("WinNT://");
    if (!path.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    QString rest = path.mid(prefix.size());
    WinNtPath parsed;
    qsizetype comma = rest.lastIndexOf(u',');
    if (comma >= 0) {
        parsed.className = rest.mid(comma + 1).trimmed();
        rest = rest.left(comma);
        // A comma must be followed by a class, and a slash after it means that the comma was not
        // in the last component.
        if (parsed.className.isEmpty() || parsed.className.contains(u'/')) return std::nullopt;
    }
    parsed.components = rest.split(u'/');
    if (parsed.components.size() > kMaxComponents) return std::nullopt;
    for (const QString& c : parsed.components) {
        if (c.trimmed().isEmpty() || c.size() > kMaxComponentLength) return std::nullopt;
    }
    return parsed;
}

QString winNtClassName(const QString& anyCase) {
    static const QStringList names = {
        QStringLiteral("Domain"),    QStringLiteral("Computer"),   QStringLiteral("User"),
        QStringLiteral("Group"),     QStringLiteral("Service"),    QStringLiteral("FileService"),
        QStringLiteral("FileShare"), QStringLiteral("PrintQueue"), QStringLiteral("PrintJob"),
        QStringLiteral("Session"),   QStringLiteral("Resource"),   QStringLiteral("Schema"),
        QStringLiteral("Class"),     QStringLiteral("Property"),   QStringLiteral("Syntax"),
        QStringLiteral("Namespace")};
    for (const QString& n : names) {
        if (n.compare(anyCase, Qt::CaseInsensitive) == 0) return n;
    }
    return QString();
}

}  // namespace platform::adsi
