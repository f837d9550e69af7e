#pragma once
// Which computer-information window the Computer Info button opens: the one that reads the
// computer through the management interface, or the one that reads it through the directory.
enum eWmiSelect { WmiFormat = 0, AdsiFormat = 1 };
