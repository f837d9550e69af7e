#pragma once
// The network file on disk: what must be at its path before the store opens it, checked
// without changing a byte of a file that is refused, and the owner-only modes a new file
// and its folders get, since the file holds password hashes.
#include <QString>
#include <thread>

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
// Throws DirError unless a new file can go to path: E_ALREADY_EXISTS when anything is there,
// E_ACCESSDENIED with the system's reason when path cannot be reached (a folder on the way
// that is a file, or one that may not be searched).
void checkRoomFor(const QString& path);
// Removes the building files beside path that no live build holds (their process ended
// before it could place or remove them).
void removeAbandonedBuilds(const QString& path);
// Makes the missing folders leading to path, each readable by its owner only.
void makeFolders(const QString& path);
// Replaces whatever file is at path by an empty one readable by its owner only.
void createEmpty(const QString& path);

// A network file made in full before it appears at its path: it is built in a file of its
// own beside path (path + ".building-" + a random tag, readable by its owner only, locked
// while this object lives), synchronized to the disk, and only then renamed to path in one
// step. Until then path holds what it held before (the old file, or nothing); a build that
// fails, or a process that ends half-way, leaves no file there that could be opened as if
// whole. The building file is removed unless it was placed; one left by a process that
// ended is removed by the next build beside the same path, or when the store there opens.
class NewFile {
  public:
    // writeAhead: the disk writes the pages as the build goes on (a build of some size); a
    // small one is written at place() alone, which costs less than a thread of its own.
    explicit NewFile(const QString& path, bool writeAhead = true);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // The file to build in.
    const QString& buildingPath() const { return m_building; }
    // Synchronizes the building file (closed by then) to the disk and renames it to path,
    // replacing a file there when replace is true; when it is false and anything is at path
    // by then, fails with E_ALREADY_EXISTS and path keeps it. Journal files left at path by
    // a store no longer there are removed first, so they cannot be mistaken for the new
    // file's.
    void place(bool replace);

  private:
    void startWriting();
    void stopWriting();

    QString m_path;
    QString m_building;
    int m_lock = -1;
    bool m_placed = false;
    // Hands what the build has written so far to the disk while the build goes on, so that
    // the synchronization at the end has little left to wait for.
    std::jthread m_writer;
};

}  // namespace platform::embedded::storefile
