/*
 * Measures what the running process holds and supplies the files and steps for loading replays
 * many times over, so that growth between loads can be seen. MeasureProcess combines three
 * sources: handle values probed one by one, the figures Windows reports, and the Linux proc folder
 * that Wine makes reachable. The proc figures depend on OwnProcFolder, which searches once and
 * keeps its answer; without a folder they are -1. WriteRunFiles makes the series of good and bad
 * files, LoadAsLoadFile puts one into the main dialog, and PrintFigures writes one table row per
 * measurement.
 */
#include "repeated_use.h"

#include <windows.h>

#include <psapi.h>
#include <stdlib.h>
#include <string.h>

#include "fixture_writer.h"
#include "gui_support.h"
#include "hostile_files.h"
#include "replay_layout.h"
#include "viewer.h"

// Differs from the "D0007" style of the other files' drivers, so the last file can be recognised
// after a run.
const char LastRunDriver[] = "LastOne";

namespace {

// Kernel handles are multiples of 4 from 4 up, given out lowest first: the
// probe stops this many values past the highest one in use.
const int KernelProbeGap = 1024;
// GDI and USER handles: Wine takes a handle's low word (its index) alone.
const unsigned HandleIndexLimit = 0x10000;
const unsigned FirstUserIndex = 0x20;  // USER handles step by 2 from here

// Tries each possible value and counts those that GetHandleInformation accepts. Every hit resets
// the gap: if the highest handle is 256, the probe ends after 4352, which is 1024 steps of 4
// further on.
long CountKernelHandles()
{
    long count = 0;
    int gap = 0;
    for (ULONG_PTR value = 4; gap < KernelProbeGap; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            count++;
            gap = 0;
        } else {
            gap++;
        }
    }
    return count;
}

// Index 0 is the null handle and is left out; GetObjectType returns 0 for an index that is not in
// use.
long CountGdiObjects()
{
    long count = 0;
    for (unsigned index = 1; index < HandleIndexLimit; index++) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(index))))
            count++;
    }
    return count;
}

// Counts windows and menus only. Windows of other processes are visible too, so each window's
// owner is compared with this process; menus are counted without such a check.
long CountUserObjects()
{
    const DWORD self = GetCurrentProcessId();
    long count = 0;
    for (unsigned index = FirstUserIndex; index < HandleIndexLimit; index += 2) {
        HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(index));
        DWORD owner = 0;
        if (IsWindow(window) && GetWindowThreadProcessId(window, &owner) && owner == self)
            count++;
        else if (IsMenu(reinterpret_cast<HMENU>(window)))
            count++;
    }
    return count;
}

// Returns -1, not 0, when the folder is unknown or cannot be listed, so that a failed count is not
// taken for a real one.
long CountUnixFds()
{
    std::string folder = OwnProcFolder();
    WIN32_FIND_DATAA entry;
    HANDLE find = folder.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((folder + "\\fd\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    long count = 0;
    do {
        if (strcmp(entry.cFileName, ".") != 0 && strcmp(entry.cFileName, "..") != 0)
            count++;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return count;
}

// The arguments of a Unix process's command line.
std::vector<std::string> CommandLineOf(const std::string& procFolder)
{
    // Stays empty when the file cannot be opened, for instance because the process has just ended;
    // IsThisProgram rejects an empty list.
    std::vector<std::string> args;
    FILE* file = fopen((procFolder + "\\cmdline").c_str(), "rb");
    if (!file)
        return args;
    char text[4096];
    size_t got = fread(text, 1, sizeof text, file);
    fclose(file);
    // Wine rewrites the command line in place: what is left over is NULs.
    while (got > 0 && text[got - 1] == '\0')
        got--;
    // Arguments are separated by NULs, so "a", NUL, NUL, "b" gives three, the middle one empty.
    // Empty arguments at the end are lost with the trimmed NULs.
    for (size_t at = 0; at < got;) {
        size_t end = at;
        while (end < got && text[end] != '\0')
            end++;
        args.emplace_back(text + at, end - at);
        at = end + 1;
    }
    return args;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Wine starts the Unix process with this program's path (as it was given:
// absolute or not) and its arguments as the command line.
bool IsThisProgram(const std::vector<std::string>& args, const std::string& unixPath)
{
    if (args.empty() || static_cast<int>(args.size()) != __argc)
        return false;
    // An absolute path must match in full. A relative one depends on an unknown folder, so only
    // the file name is compared.
    if (args[0][0] == '/' ? args[0] != unixPath : BaseName(args[0]) != BaseName(unixPath))
        return false;
    for (int i = 1; i < __argc; i++) {
        if (args[i] != __argv[i])
            return false;
    }
    return true;
}

// Wine's Z: drive normally stands for the Unix root, so "Z:\home\t.exe" becomes "/home/t.exe", the
// form found in the proc files.
std::string FindOwnProcFolder()
{
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string unixPath = module;
    if (unixPath.compare(0, 2, "Z:") == 0 || unixPath.compare(0, 2, "z:") == 0)
        unixPath.erase(0, 2);
    for (char& c : unixPath) {
        if (c == '\\')
            c = '/';
    }
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return "";
    std::string found;
    int matches = 0;
    do {
        // Process folders are named by number; the rest of proc is skipped. In a do-while loop
        // continue goes to the condition, so the next entry is still fetched.
        if (entry.cFileName[0] < '1' || entry.cFileName[0] > '9')
            continue;
        std::string folder = std::string("Z:\\proc\\") + entry.cFileName;
        if (IsThisProgram(CommandLineOf(folder), unixPath)) {
            found = folder;
            matches++;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    // Two copies running with the same arguments cannot be told apart, so no folder is returned
    // rather than perhaps the wrong one.
    return matches == 1 ? found : "";
}

unsigned long KiB(SIZE_T bytes)
{
    return static_cast<unsigned long>(bytes / 1024);
}

}  // namespace

const std::string& OwnProcFolder()
{
    // The search runs at the first call only; an empty result is kept too and not tried again.
    static const std::string folder = FindOwnProcFolder();
    return folder;
}

long ProcStatusKiB(const char* name)
{
    std::string folder = OwnProcFolder();
    FILE* status = folder.empty() ? nullptr : fopen((folder + "\\status").c_str(), "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    size_t length = strlen(name);
    while (fgets(line, sizeof line, status)) {
        // The colon check stops a name from matching a longer one that begins with it. From
        // "VmRSS:   1234 kB" strtol skips the blanks and stops before the unit, giving 1234.
        if (strncmp(line, name, length) == 0 && line[length] == ':') {
            value = strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    fclose(status);
    return value;
}

ProcessFigures MeasureProcess()
{
    // Figures whose Windows call fails stay 0, whereas those from proc become -1.
    ProcessFigures f = {};
    HANDLE self = GetCurrentProcess();
    f.kernelHandles = CountKernelHandles();
    f.gdiObjects = CountGdiObjects();
    f.userObjects = CountUserObjects();
    DWORD handles = 0;
    if (GetProcessHandleCount(self, &handles))
        f.reportedHandles = handles;
    f.reportedGdi = GetGuiResources(self, GR_GDIOBJECTS);
    f.reportedUser = GetGuiResources(self, GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    // The size tells the function that the extended structure is passed; PrivateUsage exists only
    // there.
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        f.privateKiB = KiB(memory.PrivateUsage);
        f.pagefileKiB = KiB(memory.PagefileUsage);
        f.workingSetKiB = KiB(memory.WorkingSetSize);
    }
    f.rssKiB = ProcStatusKiB("VmRSS");
    f.unixFds = CountUnixFds();
    return f;
}

void PrintFiguresHeading(FILE* out)
{
    // The column widths must stay equal to those in PrintFigures.
    fprintf(out, "%6s %8s %5s %5s %17s %9s %9s %9s %8s %5s %8s\n", "loads", "handles", "gdi",
            "user", "reported h/g/u", "private", "pagefile", "workset", "rss", "fds", "ms/load");
    fprintf(out, "%6s %8s %5s %5s %17s %9s %9s %9s %8s %5s %8s\n", "", "(probed)", "", "", "",
            "KiB", "KiB", "KiB", "KiB", "", "");
}

void PrintFigures(FILE* out, int loads, const ProcessFigures& f, double msPerLoad)
{
    char reported[32];
    snprintf(reported, sizeof reported, "%lu/%lu/%lu", f.reportedHandles, f.reportedGdi, f.reportedUser);
    // A negative time means that none was measured and prints as "-".
    char perLoad[16] = "-";
    if (msPerLoad >= 0)
        snprintf(perLoad, sizeof perLoad, "%.3f", msPerLoad);
    fprintf(out, "%6d %8ld %5ld %5ld %17s %9lu %9lu %9lu %8ld %5ld %8s\n", loads, f.kernelHandles,
            f.gdiObjects, f.userObjects, reported, f.privateKiB, f.pagefileKiB, f.workingSetKiB,
            f.rssKiB, f.unixFds, perLoad);
    // Flushed row by row, so the figures so far survive if a later load ends the process.
    fflush(out);
}

void LoadAsLoadFile(const std::string& path)
{
    LoadReplay(path.c_str());
    // Paints what the load left invalid at once, child controls included, instead of waiting for
    // WM_PAINT; the messages still queued are handled after it.
    RedrawWindow(MainDialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
}

std::vector<std::string> WriteRunFiles(const std::string& dir, int count)
{
    std::vector<std::string> paths;
    const std::vector<unsigned char> full = BuildReplayBytes(BelievableFixture());
    char name[64];
    for (int i = 0; i < count; i++) {
        snprintf(name, sizeof name, "\\run-%04d.rpl", i);
        std::string path = dir + name;
        bool last = i == count - 1;
        // Every tenth file is a bad one: i = 9 takes case 0, 19 case 1, up to 59 for the path
        // never written, and 69 starts again. The last file is always good, even at i = 99 of 100,
        // so a run ends in a known state.
        if (i % 10 == 9 && !last) {
            // The hostile ones, in turn.
            switch ((i / 10) % 6) {
            case 0:
                // The modulo keeps the cut shorter than the full file, and its length varies with
                // i; for i = 9 it is 333 modulo the full size.
                WriteBytes(path, std::vector<unsigned char>(full.begin(), full.begin() + (i * 37) % full.size()));
                break;
            case 1:
                WriteBytes(path, FilledBytes(0xFF, Layout::FullSize));
                break;
            case 2:
                WriteBytes(path, RandomBytes(static_cast<uint32_t>(i), Layout::FullSize));
                break;
            case 3:
                WriteBytes(path, {});
                break;
            case 4:
                // A folder with a replay's name: the path exists but cannot be read as a file.
                CreateDirectoryA(path.c_str(), nullptr);
                break;
            default:
                break;  // never written: a path that does not exist
            }
        } else {
            ReplayFixture f = BelievableFixture();
            char driver[16];
            snprintf(driver, sizeof driver, "D%04d", i);
            f.driver = last ? LastRunDriver : driver;
            f.laps = i;
            // Runs from -20 to 20 and starts again: i = 0 gives -20, 40 gives 20, 41 gives -20.
            f.rideHeight = static_cast<int16_t>(i % 41 - 20);
            f.timeTableSelector = i & 1;
            f.records[i % 8].name = driver;
            WriteReplayFile(path, f);
        }
        // Added for bad and missing files too, so paths[i] always belongs to number i.
        paths.push_back(path);
    }
    return paths;
}
