/*
 * Decides whether a folder exists on an embedded file service and checks a share's values.
 * folderExists() asks one of three sources: the real file system, nothing at all (every path is
 * accepted), or the folders listed for the service joined with those of its shares. Listed paths
 * are compared through folderKey(), so both sides must pass through it. checkNewShare() builds on
 * this and on checkShareValues().
 */
#include "platform/adsi/embedded/ShareRules.h"

#include <QFileInfo>
#include <QSet>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

const QString kFolders = QStringLiteral("$folders");
const QString kFileSystem = QStringLiteral("$fileSystem");

// One spelling per folder: "\" for either separator, no trailing separator but a root's,
// letter case folded.
QString folderKey(const QString& path) {
    QString key = path.trimmed();
    key.replace(u'/', u'\\');
    // "C:/Data/" becomes "c:\data", while "C:\" keeps its separator and becomes "c:\"; a lone "\"
    // stays as well.
    while (key.size() > 1 && key.endsWith(u'\\') && !key.endsWith(QLatin1String(":\\")))
        key.chop(1);
    return key.toCaseFolded();
}

// The folder and every folder above it.
void addWithParents(QSet<QString>& known, const QString& path) {
    QString key = folderKey(path);
    // A known key ends the walk, since its parents went in with it; this also stops it at a root,
    // which is its own parent. "C:\Data\Logs" adds "c:\data\logs", "c:\data" and "c:\".
    while (!key.isEmpty() && !known.contains(key)) {
        known.insert(key);
        const qsizetype slash = key.lastIndexOf(u'\\');
        if (slash < 0) break;
        key = slash == 0                  ? QStringLiteral("\\")
              : key.at(slash - 1) == u':' ? key.left(slash + 1)
                                          : key.left(slash);
    }
}

QSet<QString> describedFolders(Store& store, const ObjectRow& fileService, const Variant& listed) {
    QSet<QString> known;
    if (listed.kind() == Variant::Kind::List) {
        for (const Variant& v : listed.toList()) addWithParents(known, v.toText());
    }
    auto shares = store.children(fileService.id, Scope::Local, {QStringLiteral("fileshare")});
    std::vector<int64_t> ids;
    while (auto row = shares->next()) ids.push_back(row->id);
    shares.reset();
    for (int64_t id : ids) {
        const QString path =
            Attributes::fromJson(store.attributes(id)).text(QStringLiteral("Path"));
        if (!path.trimmed().isEmpty()) addWithParents(known, path);
    }
    return known;
}

}  // namespace

bool folderExists(Store& store, const ObjectRow& fileService, const QString& path) {
    const Attributes service = Attributes::fromJson(store.attributes(fileService.id));
    if (service.text(kFileSystem).compare(QLatin1String("host"), Qt::CaseInsensitive) == 0) {
        // A relative path is refused, as it would be looked up from the program's working
        // directory.
        const QFileInfo folder(path);
        return folder.isAbsolute() && folder.isDir();
    }
    std::optional<Variant> listed = service.find(kFolders);
    // A missing list accepts every path; an empty one leaves just the folders of existing shares.
    if (!listed) return true;
    return describedFolders(store, fileService, *listed).contains(folderKey(path));
}

void checkShareValues(const Attributes& attrs) {
    std::optional<Variant> maximum = attrs.find(QStringLiteral("MaxUserCount"));
    if (!maximum) return;
    bool valid = maximum->isNumeric();
    if (valid) {
        try {
            // -1 and 0 pass, -2 does not; a number that toInt32() rejects with a DirError is
            // invalid as well.
            valid = maximum->toInt32() >= -1;
        } catch (const DirError&) {
            valid = false;
        }
    }
    if (!valid)
        throw DirError(err::E_INVALID_PARAMETER,
                       QStringLiteral("The maximum user count is -1 (no limit) or a count."));
}

void checkNewShare(Store& store, const ObjectRow& fileService, const Attributes& attrs) {
    std::optional<Variant> path = attrs.find(QStringLiteral("Path"));
    if (!path || path->kind() != Variant::Kind::Text || path->toText().trimmed().isEmpty())
        throw DirError(err::E_INVALID_PARAMETER, QStringLiteral("A share needs a path."));
    // The values come before the folder, so a bad count is reported as an invalid parameter even
    // when the folder is unknown too.
    checkShareValues(attrs);
    if (!folderExists(store, fileService, path->toText()))
        throw DirError(err::E_NERR_UNKNOWN_DEV_DIR);
}

}  // namespace platform::embedded
