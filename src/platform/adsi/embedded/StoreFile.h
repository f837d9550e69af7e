#pragma once
// The network file on disk: what must be at its path before the store opens it, checked
// without changing a byte of a file that is refused, and the owner-only modes a new file
// and its folders get, since the file holds password hashes.
#include <QString>

struct sqlite3;

namespace platform::embedded::storefile {

// The format the meta table names; another value is another version's file.
inline constexpr const char* kFormat = "dirwarden-network-1";

// Throws DirError saying why path cannot be opened as a network file: nothing there, a link
// to nothing, a folder, unreadable, not a network file, made by another version. A file in
// WAL mode, as every network file is, is not changed by the store's own connections either
// (they only set WAL mode), so its format is left to checkFormat on them: true then. That
// spares the start a connection of its own, and journal files made and removed again.
bool checkExisting(const QString& path);
// The format part of the check, through a connection already open on the file.
void checkFormat(sqlite3* db, const QString& path);
// True when nothing at all, not even a dangling link, is at path.
bool nothingAt(const QString& path);
// Makes the missing folders leading to path, each readable by its owner only.
void makeFolders(const QString& path);
// Replaces whatever file is at path by an empty one readable by its owner only.
void createEmpty(const QString& path);

}  // namespace platform::embedded::storefile
