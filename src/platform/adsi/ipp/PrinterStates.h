#pragma once
// A print scheduler's printer and job states in the numbers the print-queue and print-job
// objects report: one code of the printer status table, and one job status flag.
#include <QStringList>
#include <cstdint>

namespace platform::ipp {

// printer-state (3 idle, 4 processing, 5 stopped) with its printer-state-reasons: the code of
// the first reason the table knows, else the state's own.
int32_t printerStatus(int state, const QStringList& reasons);

// job-state (3 pending ... 9 completed) as the job status flag.
int32_t jobStatus(int state);

}  // namespace platform::ipp
