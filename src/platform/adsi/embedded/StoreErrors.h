#pragma once
// What a failure of the network file means to the person using the program, said in their
// terms and naming the file; the SQL that failed goes to the debug log only.
#include <QString>

#include "directory/DirError.h"

struct sqlite3;

namespace platform::embedded {

// The failure the connection db just reported while doing what (SQL or a step's name).
directory::DirError storeFailure(sqlite3* db, const QString& path, const char* what);
// The same for a bare result code, when there is no connection to ask.
directory::DirError storeFailure(int code, const QString& path);

}  // namespace platform::embedded
