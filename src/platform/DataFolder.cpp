#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString dataFolder() {
    // The path from the program's folder to the data folder is fixed when the program is
    // configured for installation; it is relative, so the installation can move as a whole.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" DIRWARDEN_DATA_RELATIVE));
}

}  // namespace platform
