#pragma once
// A small network for the printer tests: a file server whose queues cover a full set of
// settings, a status that cannot be read, a list of devices and a door-open status, with jobs
// of every awkward kind; and a workstation without printers.
#include <QString>

namespace printerstest {

inline const char* const kPrinterNetwork = R"json(
{
  "domains": [
    { "type": "nt", "name": "SALES", "pdc": "SALESPDC",
      "objects": [
        { "class": "computer", "name": "SALESPDC" },
        { "class": "computer", "name": "WS01" },
        { "class": "computer", "name": "FS01", "machine": { "printQueues": [
          { "name": "Laser",
            "properties": { "PrinterPath": "\\\\FS01\\Laser", "Description": "Sales laser",
                            "Model": "LaserWriter 16/600", "Datatype": "RAW",
                            "PrintProcessor": "WinPrint", "Location": "1st floor",
                            "BannerPage": "C:\\WINNT\\system32\\sysprint.sep",
                            "PrintDevices": "LPT1:", "Priority": 2, "DefaultJobPriority": 3,
                            "StartTime": { "date": "1899-12-30T00:00:00" },
                            "UntilTime": { "date": "1899-12-30T18:30:00" },
                            "Status": 1024 },
            "jobs": [
              { "name": "12", "properties": { "Description": "report", "User": "alice",
                  "Notify": "bob", "Status": 1, "Priority": 2, "Size": 1048576,
                  "TotalPages": 4, "TimeSubmitted": { "date": "2026-12-21T09:30:00" } } },
              { "name": "7", "properties": { "Description": "", "Status": 1025, "Size": 10 } },
              { "name": "30", "properties": { "Description": "plan [-rev B", "Status": 0 } },
              { "name": "31", "properties": { "User": "carol", "Size": 99 },
                "deniedProperties": [ "Description", "Status" ] },
              { "name": "spool-a", "properties": { "Description": "Scan", "Status": 8,
                  "TotalPages": 2 } }
            ] },
          { "name": "Plotter",
            "properties": { "PrinterPath": "\\\\FS01\\Plotter", "Description": "Plans",
                            "PrintDevices": [ "LPT2:", "COM1:" ], "Status": 8 },
            "deniedProperties": [ "Status" ] },
          { "name": "Door", "properties": { "Status": 4194304 } }
        ] } }
      ] }
  ]
}
)json";

}  // namespace printerstest
