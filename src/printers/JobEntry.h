#pragma once
// The print-job list entry: written from a job's description and name when a queue's jobs
// are listed, and read back to find the name of the job the user chose.
#include <QString>

namespace printers {

// The description, three blanks, then the name between "[-" and "-]".
QString PrintJobEntry(const QString& description, const QString& name);

// The name held by an entry: from after its first "[-" to its end, less the closing two
// characters, trimmed of blanks. An entry without "[-" or "-]" is its own name, trimmed.
// A description that itself holds "[-" therefore stays part of the name.
QString PrintJobNameOf(const QString& entry);

}  // namespace printers
