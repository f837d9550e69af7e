#pragma once
// What a server checks before it shares a folder or changes a share: the folder must exist
// on that computer, and a maximum user count is -1 (no limit) or a count.
#include <QString>

#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

// A new share of the file service, with the attributes it is to be saved with. Fails with
// the server's numbers: no path (invalid parameter), a folder that is not there (unknown
// device or directory), a bad maximum (invalid parameter).
void checkNewShare(Store& store, const ObjectRow& fileService, const Attributes& attrs);
// A share's values as they are to be saved.
void checkShareValues(const Attributes& attrs);

// True when the computer behind the file service has the folder. A file service that lists
// its "$folders" has those, the folders of its shares and every folder above them; one whose
// "$fileSystem" is "host" has the folders of this machine; for any other the network does
// not describe the disks, and every folder counts as there.
bool folderExists(Store& store, const ObjectRow& fileService, const QString& path);

}  // namespace platform::embedded
