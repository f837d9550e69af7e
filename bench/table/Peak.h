#pragma once
// The memory probe the table starts as a process of its own: "--peak dirwarden <store> <n>"
// opens the Users window on the store, "--peak bare - <n>" fills a bare list with the n names;
// each prints its peak resident size in megabytes.
#include <QStringList>

namespace benchtable {

int peakProbe(const QStringList& args);

}  // namespace benchtable
