// Repeated use of the viewer in the test process: files loaded one after
// another as "Load file" loads them, and what the process holds meanwhile.
#ifndef TARVIK_REPEATED_USE_H
#define TARVIK_REPEATED_USE_H

#include <stdio.h>

#include <string>
#include <vector>

// This process's folder in /proc, as a Windows path ("Z:\proc\1234"), or
// empty. Under Wine /proc/self names the wineserver, which opens files for
// its clients; the folder is the one whose command line starts with this
// program's own path, when exactly one does.
const std::string& OwnProcFolder();

// What this process holds. Wine 8 answers GetProcessHandleCount and
// GetGuiResources with 0, and GetProcessMemoryInfo with a PrivateUsage of
// 0, so the counts are also taken by probing: every kernel handle value,
// every GDI handle index and every USER handle index (windows and menus of
// this process). Wine's WorkingSetSize is the Unix process's resident set;
// the Unix side is also read from the process's own /proc folder.
struct ProcessFigures {
    long kernelHandles;
    long gdiObjects;
    long userObjects;
    unsigned long reportedHandles;  // GetProcessHandleCount
    unsigned long reportedGdi;      // GetGuiResources(GR_GDIOBJECTS)
    unsigned long reportedUser;     // GetGuiResources(GR_USEROBJECTS)
    unsigned long privateKiB;       // PROCESS_MEMORY_COUNTERS_EX.PrivateUsage
    unsigned long pagefileKiB;      // PagefileUsage
    unsigned long workingSetKiB;    // WorkingSetSize
    long rssKiB;                    // VmRSS of its /proc status; -1 without it
    long unixFds;                   // entries of its /proc fd folder; -1 without it
};

ProcessFigures MeasureProcess();

// A "Name:   value kB" line of the process's /proc status ("VmRSS",
// "VmHWM"), or -1 without it.
long ProcStatusKiB(const char* name);

void PrintFiguresHeading(FILE* out);
void PrintFigures(FILE* out, int loads, const ProcessFigures& figures, double msPerLoad);

// Loads path into the main dialog as "Load file" does (the record list
// emptied, then LoadReplay), paints every control and runs the messages
// that are waiting.
void LoadAsLoadFile(const std::string& path);

// Writes count replay paths for one run into dir, each file different from
// the one before it: mostly complete files with their own driver, laps and
// tuning; every tenth a hostile one (cut, all 0xFF, random bytes, empty, a
// folder, a path that does not exist). The last is always complete, with
// the driver name LastRunDriver.
std::vector<std::string> WriteRunFiles(const std::string& dir, int count);
extern const char LastRunDriver[];

#endif
