// Hostile input through the viewer itself: paths that do not exist or are
// not files, a locked file, empty, cut, sparse-huge, all-0xFF, random and
// NUL-less files, paths past MAX_PATH, names too long for the caption and
// odd command lines. Each is loaded into the main dialog in this process as
// "Load file" loads it, or given to tarvik.exe on its command line, and the
// window is read back from its controls: it shows what the file holds and
// nothing of the file before, and the next good file shows whole. Nothing
// is written, and a thousand loads leave no handles or objects behind.
//
//   viewer_hostile_tests PATH-OF-tarvik.exe [gtest options]
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <winioctl.h>

#include <map>
#include <string>
#include <vector>

#include "fixture_writer.h"
#include "test_support.h"
#include "gui_support.h"
#include "hostile_files.h"
#include "repeated_use.h"
#include "replay_layout.h"
#include "replay_summary.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer.h"
#include "viewer_run.h"
#include "window_view.h"

namespace {

std::string ViewerExe;

const DWORD StepLimitMs = 10000;  // one step in the test process
const char GearLine[] = "Error in read GearRatio\n";

// The window shows want, or the controls that differ, one line each.
void ExpectShows(const WindowView& want, const WindowView& got, const std::string& what = "")
{
    std::string diff = ViewDiff(want, got);
    EXPECT_TRUE(diff.empty()) << what << (what.empty() ? "" : ":\n") << diff;
}

// Runs each case in turn. A fault shows in the first cases it touches:
// after a few failed cases the rest would only repeat it, slowly (a list
// that is never emptied makes each load slower than the last, a window that
// never changes makes each wait run to its limit).
template <typename Case, typename Run>
void RunCases(const std::vector<Case>& cases, Run run)
{
    const int FailedCaseLimit = 3;
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (const Case& c : cases) {
        int parts = result->total_part_count();
        run(c);
        if (result->total_part_count() > parts && ++failed == FailedCaseLimit) {
            ADD_FAILURE() << "stopped after " << FailedCaseLimit << " failed cases";
            return;
        }
    }
}

// ---- a hang ends the program within seconds ----------------------------------

// While armed, a step that does not end within StepLimitMs ends the test
// program with a line naming it, rather than leaving ctest to time out.
class Watchdog {
public:
    explicit Watchdog(const std::string& step)
    {
        Shared().step = step;
        Shared().deadline = GetTickCount() + StepLimitMs;
        Shared().armed = true;
        if (!Shared().thread)
            Shared().thread = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    }
    ~Watchdog() { Shared().armed = false; }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The step now running, or "" between steps.
    static const char* Step() { return Shared().armed ? Shared().step.c_str() : ""; }

private:
    struct State {
        volatile bool armed = false;
        volatile DWORD deadline = 0;
        std::string step;
        HANDLE thread = nullptr;
    };
    static State& Shared()
    {
        static State state;
        return state;
    }
    static DWORD WINAPI Watch(void*)
    {
        for (;;) {
            Sleep(200);
            State& s = Shared();
            if (s.armed && static_cast<LONG>(GetTickCount() - s.deadline) > 0) {
                // Standard output: a test may be holding standard error.
                printf("hung for %lu ms: %s\n", StepLimitMs, s.step.c_str());
                fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    }
};

// A crash in this process ends it at once with a line saying during what,
// instead of waiting in Wine's debugger (this build of GoogleTest catches
// no structured exceptions).
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    printf("crashed with exception 0x%08lX during: %s\n", exception->ExceptionRecord->ExceptionCode,
           Watchdog::Step());
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 4);
    return EXCEPTION_EXECUTE_HANDLER;
}

// ---- the hostile inputs ------------------------------------------------------

struct WindowCase {
    std::string name;
    std::string path;          // as handed to the viewer
    bool loads = true;         // false: the viewer loads nothing, the window stays as it was
    WindowView want;           // when it loads
    bool heldShut = false;     // opened by the test without sharing while it loads
    bool longCaption = false;  // the caption is checked by the shortening rule
};

// Opens path for reading with a share mode of 0 for as long as it lives:
// the file exists (its status can be read) but nobody else can open it.
class Lock {
public:
    explicit Lock(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~Lock()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// An ASCII path as the wide functions take it past MAX_PATH.
std::wstring WidePrefixed(const std::string& path)
{
    std::wstring wide = L"\\\\?\\";
    for (char c : path)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// Whether the system finds something at path: opening it for reading
// either works or fails for a reason other than "no such file or folder".
// A load of a path that is not found changes nothing at all.
bool Exists(const std::string& path)
{
    HANDLE file = CreateFileW(TestPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return false;
    default:
        return true;
    }
}

// Loads path and reads the window back; the gear pass's lines are taken
// off standard error.
WindowView LoadAndRead(const std::string& path)
{
    testing::internal::CaptureStderr();
    LoadAsLoadFile(path);
    testing::internal::GetCapturedStderr();
    return ReadView(MainDialog);
}

// The believable file cut to size bytes. What the file holds shows as
// usual, what it lacks reads as zero bytes: the window shows what the same
// file with every byte from size on zeroed shows, except for the gears: the
// first gear, in the window's order, that the file does not hold whole
// stops the labels, and it and every later label are empty.
WindowCase CutCase(const std::string& dir, const std::string& scratch, long size)
{
    std::vector<unsigned char> full = BuildReplayBytes(BelievableFixture());
    char name[32];
    snprintf(name, sizeof name, "cut-%04ld.rpl", size);
    WindowCase c;
    c.name = name;
    c.path = dir + "\\" + name;
    WriteBytes(c.path, std::vector<unsigned char>(full.begin(), full.begin() + size));

    std::vector<unsigned char> zeroed = full;
    for (size_t i = static_cast<size_t>(size); i < zeroed.size(); i++)
        zeroed[i] = 0;
    std::string zeroedPath = scratch + "\\zeroed-" + name;
    WriteBytes(zeroedPath, zeroed);
    c.want = LoadAndRead(zeroedPath);
    c.want.caption = Caption(name);
    bool stopped = false;
    for (const auto& gear : GearControlTable) {
        stopped = stopped || gear.offset + 4 > size;
        if (stopped)
            c.want.texts[gear.id] = "";
    }
    return c;
}

// Random bytes: the window shows what the same bytes show on a window that
// held nothing before (no value of the file before stays), and each text is
// the file's bytes at its offset up to their first NUL or the field's width.
WindowCase RandomCase(const std::string& dir, uint32_t seed, long size)
{
    WindowCase c;
    c.name = "random bytes, seed " + std::to_string(seed);
    std::string name = "random-" + std::to_string(seed) + ".rpl";
    c.path = dir + "\\" + name;
    std::vector<unsigned char> bytes = RandomBytes(seed, size);
    WriteBytes(c.path, bytes);
    c.want = LoadAndRead(c.path);
    EXPECT_EQ(c.want.caption, Caption(name));

    auto textAt = [&bytes](long offset, int width) {
        std::string text;
        for (int i = 0; i < width && offset + i < static_cast<long>(bytes.size()) && bytes[offset + i]; i++)
            text += static_cast<char>(bytes[offset + i]);
        return text;
    };
    EXPECT_EQ(c.want.texts[IDC_DRIVER], textAt(Layout::DriverName, Layout::DriverNameWidth)) << c.name;
    EXPECT_EQ(c.want.texts[IDC_CAR], textAt(Layout::CarName, Layout::CarNameWidth)) << c.name;
    EXPECT_EQ(c.want.texts[IDC_TRACK], textAt(Layout::TrackId, Layout::TrackIdWidth)) << c.name;
    EXPECT_EQ(c.want.texts[IDC_DIRECTION], "") << c.name;
    EXPECT_EQ(c.want.texts[IDC_GEAR1], "") << c.name;
    const int width = Layout::RecordTextWidth;
    for (int k = 0; k < Layout::RecordCount && k < static_cast<int>(c.want.rows.size()); k++) {
        EXPECT_EQ(c.want.rows[k][1], textAt(Layout::RecordNames + width * k, width)) << c.name << " row " << k;
        EXPECT_EQ(c.want.rows[k][2], textAt(Layout::RecordCars + width * k, width)) << c.name << " row " << k;
    }
    return c;
}

// A folder chain that makes dir\...\deep.rpl longer than MAX_PATH (260),
// made through the wide functions with the "\\?\" prefix (the ANSI ones
// stop at MAX_PATH); empty when this system cannot make it.
std::string LongPathIn(const std::string& dir)
{
    std::string path = dir;
    for (int i = 0; i < 5; i++) {
        path += "\\" + std::string(60, static_cast<char>('a' + i));
        CreateDirectoryW(WidePrefixed(path).c_str(), nullptr);
    }
    path += "\\deep.rpl";
    HANDLE file = CreateFileW(WidePrefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok ? path : "";
}

// File names for the caption: 244 characters fit it whole, longer ones are
// shortened. Bare names, loaded with their folder as the current one, so
// that the path stays short.
const std::string NameOf244 = std::string(240, 'f') + ".rpl";
const std::string NameOf250 = std::string(246, 'n') + ".rpl";

// The caption of a name too long for it: at most 255 characters, the
// name's start, "..." and the name's end with its extension.
void ExpectShortenedCaption(const std::string& caption, const std::string& name)
{
    EXPECT_LE(caption.size(), 255u) << caption;
    EXPECT_EQ(caption.compare(0, 30, Caption(name).substr(0, 30)), 0) << caption;
    EXPECT_NE(caption.find("..."), std::string::npos) << caption;
    const std::string tail = name.substr(name.size() - 20) + "]";
    ASSERT_GE(caption.size(), tail.size());
    EXPECT_EQ(caption.compare(caption.size() - tail.size(), tail.size(), tail), 0) << caption;
    EXPECT_EQ(caption.compare(caption.size() - 5, 5, ".rpl]"), 0) << caption;
}

// Every hostile input, made in dir; scratch holds the files the expected
// windows are worked out from. Runs with the viewer started.
std::vector<WindowCase> MakeWindowCases(const std::string& dir, const std::string& scratch)
{
    std::vector<WindowCase> cases;
    auto add = [&cases](const std::string& name, const std::string& path, const WindowView& want) {
        WindowCase c;
        c.name = name;
        c.path = path;
        c.want = want;
        cases.push_back(c);
        return &cases.back();
    };
    auto addUnloaded = [&cases](const std::string& name, const std::string& path) {
        WindowCase c;
        c.name = name;
        c.path = path;
        c.loads = false;
        cases.push_back(c);
    };
    // Where the system decides whether anything is at the path: shown when
    // it finds something, nothing loaded when it finds nothing.
    auto addChecked = [&](const std::string& name, const std::string& path, const WindowView& shown) {
        bool exists = Exists(path);
        printf("note: the system %s %s\n", exists ? "finds" : "does not find", name.c_str());
        if (exists)
            add(name, path, shown);
        else
            addUnloaded(name, path);
    };

    addUnloaded("a path that does not exist", dir + "\\missing.rpl");
    addUnloaded("an empty path", "");

    CreateDirectoryA((dir + "\\folder.rpl").c_str(), nullptr);
    add("a directory", dir + "\\folder.rpl", ResetView(Caption("folder.rpl")));

    WriteReplayFile(dir + "\\held.rpl", BelievableFixture());
    add("a locked file", dir + "\\held.rpl", ResetView(Caption("held.rpl")))->heldShut = true;

    // The current folder and a drive's root: folders too, the second with
    // no name after its last backslash.
    add("the current folder", ".", ResetView(Caption(".")));
    add("a drive's root", "C:\\", ResetView(Caption("")));

    // Devices: where the system finds one, it is no file to read.
    for (const char* device : {"NUL", "CON", "COM1"})
        addChecked(std::string("the device ") + device, device, ResetView(Caption(device)));

    // A name in the ANSI code page (Windows-1252 here): è is 0xE8.
    const std::string accented = "Pyr\xE8" "n\xE8" "es.rpl";
    WriteReplayFile(dir + "\\" + accented, BelievableFixture());
    add("a file name with accents", dir + "\\" + accented, BelievableView(Caption(accented)));

    // Other spellings of a good file's path. Only the backslash separates
    // the name for the caption, so a path written with slashes is shown
    // whole; a trailing backslash leaves no name, and where the existence
    // check takes such a path the file cannot be opened by it.
    const std::string plain = dir + "\\plain.rpl";
    WriteReplayFile(plain, BelievableFixture());
    std::string slashed = plain;
    for (char& ch : slashed) {
        if (ch == '\\')
            ch = '/';
    }
    const struct {
        const char* name;
        std::string path;
        WindowView shown;
    } spellingTable[] = {
        {"a path with slashes", slashed, BelievableView(Caption(slashed))},
        {"a path with the \"\\\\?\\\" prefix", "\\\\?\\" + plain, BelievableView(Caption("plain.rpl"))},
        {"a file's path with a trailing backslash", plain + "\\", ResetView(Caption(""))},
    };
    for (const auto& spelling : spellingTable)
        addChecked(spelling.name, spelling.path, spelling.shown);

    WriteBytes(dir + "\\empty.rpl", {});
    add("a 0-byte file", dir + "\\empty.rpl", EmptyFileView(Caption("empty.rpl")));

    for (long size : FieldBoundaryCuts())
        cases.push_back(CutCase(dir, scratch, size));

    // Two cuts spelled out. At 3,514 the file ends where the tuning values
    // begin: the race, the records, the flags and every gear show; tuning,
    // driver and car read as zero. At 3,490 it ends inside the 1st gear,
    // the first gear read: no label at all.
    const std::vector<unsigned char> full = BuildReplayBytes(BelievableFixture());
    WindowView tuningCut = BelievableView(Caption("ends-3514.rpl"));
    for (int id : {IDC_DOWNFORCE_LEFT, IDC_DOWNFORCE_RIGHT, IDC_TIREPRESSURE_LEFT, IDC_TIREPRESSURE_RIGHT})
        tuningCut.texts[id] = "0";
    tuningCut.texts[IDC_DRIVER] = "";
    tuningCut.texts[IDC_CAR] = "";
    tuningCut.sliders = ResetView("").sliders;
    WriteBytes(dir + "\\ends-3514.rpl", std::vector<unsigned char>(full.begin(), full.begin() + 3514));
    add("a file that ends where the tuning begins", dir + "\\ends-3514.rpl", tuningCut);
    WindowView gearCut = tuningCut;
    gearCut.caption = Caption("ends-3490.rpl");
    for (const GearControl& gear : GearControlTable)
        gearCut.texts[gear.id] = "";
    WriteBytes(dir + "\\ends-3490.rpl", std::vector<unsigned char>(full.begin(), full.begin() + 3490));
    add("a file that ends inside the 1st gear", dir + "\\ends-3490.rpl", gearCut);

    WriteBytes(dir + "\\all-ff.rpl", FilledBytes(0xFF, Layout::FullSize));
    add("every byte 0xFF", dir + "\\all-ff.rpl", AllFFView(Caption("all-ff.rpl")));

    const struct {
        uint32_t seed;
        long size;
    } randomTable[] = {{1, Layout::FullSize}, {2, 1000}, {3, Layout::FullSize + 517}, {4, 100000}};
    for (const auto& r : randomTable)
        cases.push_back(RandomCase(dir, r.seed, r.size));

    WriteBytes(dir + "\\no-nul.rpl", TextsWithoutNulBytes());
    add("texts without NUL", dir + "\\no-nul.rpl", TextsWithoutNulView(Caption("no-nul.rpl")));

    // A path past MAX_PATH: where the system takes it (Wine does), the file
    // loads whole; where it does not, the viewer loads nothing.
    std::string deep = LongPathIn(dir);
    if (deep.empty())
        printf("note: this system cannot create a path past MAX_PATH; case left out\n");
    else
        addChecked("a path longer than MAX_PATH", deep, BelievableView(Caption("deep.rpl")));

    WriteReplayFile(dir + "\\" + NameOf244, BelievableFixture());
    add("a file name of 244 characters", NameOf244, BelievableView(Caption(NameOf244)));
    WriteReplayFile(dir + "\\" + NameOf250, BelievableFixture());
    add("a file name of 250 characters", NameOf250, BelievableView(""))->longCaption = true;
    return cases;
}

// The view of a window after a load that did nothing: as before, except
// that "Load file" emptied the record list first.
// A load that finds nothing changes nothing at all, the record list too.
WindowView Unloaded(WindowView before)
{
    return before;
}

// Standard error holds nothing but the gear pass's line.
void ExpectOnlyGearLines(const std::string& errors)
{
    std::string rest = errors;
    for (size_t at; (at = rest.find(GearLine)) != std::string::npos;)
        rest.erase(at, sizeof GearLine - 1);
    EXPECT_EQ(rest, "") << "standard error: " << Shown(errors);
}

class HostileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartViewer();
        earlier = scratch.File("earlier.rpl");
        good = scratch.File("good.rpl");
        WriteReplayFile(earlier, EarlierFixture());
        WriteReplayFile(good, BelievableFixture());
        GetCurrentDirectoryA(sizeof savedFolder, savedFolder);
        SetCurrentDirectoryA(dir.path().c_str());
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(savedFolder);
        CloseViewer();
    }

    // Loads the earlier file, then c as "Load file" loads it: the window
    // shows what c must give; then a good file still loads and shows whole.
    void RunCase(const WindowCase& c)
    {
        SCOPED_TRACE(c.name);
        Watchdog watch(c.name);
        LoadAndRead(earlier);
        const WindowView before = ReadView(MainDialog);
        ASSERT_EQ(before.texts.at(IDC_DRIVER), "Earlier");

        testing::internal::CaptureStderr();
        {
            Lock lock(c.heldShut ? c.path : std::string());
            if (c.heldShut) {
                ASSERT_TRUE(lock.held()) << "cannot lock " << c.path;
            }
            LoadAsLoadFile(c.path);
        }
        ExpectOnlyGearLines(testing::internal::GetCapturedStderr());

        ASSERT_TRUE(IsWindow(MainDialog));
        WindowView got = ReadView(MainDialog);
        WindowView want = c.loads ? c.want : Unloaded(before);
        if (c.longCaption) {
            ExpectShortenedCaption(got.caption, c.path);
            want.caption = got.caption;
        }
        ExpectShows(want, got);
        ExpectShows(BelievableView(Caption("good.rpl")), LoadAndRead(good), "the good file after it");
    }

    TempDir dir;      // the hostile files
    TempDir scratch;  // the files around them
    std::string earlier;
    std::string good;
    char savedFolder[MAX_PATH] = "";
};

TEST_F(HostileWindowTest, EveryHostileInputShowsOnlyWhatItHolds)
{
    std::vector<WindowCase> cases = MakeWindowCases(dir.path(), scratch.path());
    EXPECT_GT(cases.size(), 150u);
    RunCases(cases, [this](const WindowCase& c) { RunCase(c); });
}

TEST_F(HostileWindowTest, AMissingPathLeavesEvenTheRowsWhenLoadedDirectly)
{
    // LoadReplay itself, not through "Load file": nothing at all changes.
    LoadAndRead(earlier);
    const WindowView before = ReadView(MainDialog);
    EXPECT_EQ(LoadReplay(dir.File("missing.rpl").c_str()), -1);
    EXPECT_EQ(LoadReplay(""), -1);
    ExpectShows(before, ReadView(MainDialog));
    EXPECT_EQ(before.rows.size(), 8u);
}

// The count of bytes this Unix process has read (Wine reads a file's bytes
// in the process itself), or -1 without its /proc folder.
long long BytesReadSoFar()
{
    const std::string& folder = OwnProcFolder();
    FILE* io = folder.empty() ? nullptr : fopen((folder + "\\io").c_str(), "r");
    if (!io)
        return -1;
    char line[128];
    long long value = -1;
    while (fgets(line, sizeof line, io)) {
        if (strncmp(line, "rchar:", 6) == 0)
            value = _atoi64(line + 6);
    }
    fclose(io);
    return value;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct LoadCost {
    long long bytesRead;
    double ms;
};

LoadCost MeasuredLoad(const std::string& path)
{
    LARGE_INTEGER start, end;
    long long before = BytesReadSoFar();
    QueryPerformanceCounter(&start);
    LoadAsLoadFile(path);
    QueryPerformanceCounter(&end);
    long long after = BytesReadSoFar();
    return {before < 0 || after < 0 ? -1 : after - before, Milliseconds(start, end)};
}

// Makes path a sparse file of size bytes; false when the system refuses.
bool Extend(const std::string& path, long long size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD ignored = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

TEST_F(HostileWindowTest, ASparseGigabyteFileLoadsAsItsFirstBytesAndReadsNoMore)
{
    // Only the first 4,583 bytes hold fields: the window shows the file
    // whose first bytes these are, and the load reads what a load of that
    // 4,583-byte file reads (Wine's own traffic aside), not the gigabyte.
    const long long Gigabyte = 1ll << 30;
    std::string huge = dir.File("huge.rpl");
    std::string small = dir.File("small.rpl");
    ASSERT_TRUE(WriteReplayFile(huge, BelievableFixture()));
    ASSERT_TRUE(WriteReplayFile(small, BelievableFixture()));
    if (!Extend(huge, Gigabyte))
        GTEST_SKIP() << "the file system refuses a sparse 1 GiB file";

    LoadAndRead(earlier);
    MeasuredLoad(small);  // the first load of a run pays for more than the file
    LoadAndRead(earlier);
    LoadCost smallCost = MeasuredLoad(small);
    LoadAndRead(earlier);
    LoadCost hugeCost = MeasuredLoad(huge);
    ExpectShows(BelievableView(Caption("huge.rpl")), ReadView(MainDialog));
    printf("load of a %d-byte file: %.2f ms, %lld bytes read by the process\n", 4583, smallCost.ms,
           smallCost.bytesRead);
    printf("load of a sparse 1 GiB file: %.2f ms, %lld bytes read by the process\n", hugeCost.ms,
           hugeCost.bytesRead);
    if (hugeCost.bytesRead < 0) {
        printf("note: no /proc folder of this process; bytes read not compared\n");
        return;
    }
    // Three passes of 4,583 bytes each, and a few hundred bytes of Wine's.
    EXPECT_GE(smallCost.bytesRead, 3 * Layout::FullSize);
    EXPECT_LT(hugeCost.bytesRead, smallCost.bytesRead + 16 * 1024);
}

// ---- tarvik.exe on hostile command lines -------------------------------------

struct CommandLineCase {
    std::string name;
    std::string arguments;  // after the program's own name
    WindowView want;
    bool gearLine = false;  // standard error holds the gear pass's line
    bool longCaption = false;
};

// Standard error is a text stream: the line ends in CR LF on Windows.
const char GearLineCrLf[] = "Error in read GearRatio\r\n";

// Waits until window's caption reads caption; false at the limit.
bool WaitForCaption(HWND window, const std::string& caption)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < WaitLimitMs) {
        char text[512] = "";
        GetWindowTextA(window, text, sizeof text);
        if (caption == text)
            return true;
        Sleep(20);
    }
    return false;
}

// "Load file" in a running tarvik.exe, worked from this process: the menu
// command, then the file-open dialog's name box and its Open button. True
// when the dialog showed and closed.
bool LoadThroughMenu(HWND window, const std::string& path)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_LOADFILE, 0), 0);
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HWND dialog = nullptr;
    DWORD start = GetTickCount();
    while (!dialog && GetTickCount() - start < StepLimitMs) {
        dialog = FindOwnedDialog(thread, window);
        if (!dialog)
            Sleep(20);
    }
    if (!dialog)
        return false;
    SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(dialog, IDOK);
    start = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - start < StepLimitMs)
        Sleep(20);
    if (!IsWindow(dialog))
        return true;
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return false;
}

// Starts tarvik.exe on c in folder and reads its window from this process:
// it shows c.want; then "Load file" of good shows that file whole, and the
// program ends with 0 on its close box.
void RunCommandLine(const CommandLineCase& c, const std::string& folder, const std::string& good,
                    const std::string& errorFile)
{
    SCOPED_TRACE(c.name + ": command line [" + c.arguments + "]");
    ViewerRun run(ViewerExe, errorFile);
    ASSERT_TRUE(run.Start(c.arguments, folder)) << "no window; standard error:\n" << run.Errors();
    WindowView got = ReadView(run.window);
    WindowView want = c.want;
    if (c.longCaption) {
        ExpectShortenedCaption(got.caption, NameOf250);
        want.caption = got.caption;
    }
    ExpectShows(want, got);

    EXPECT_TRUE(LoadThroughMenu(run.window, good)) << "no file-open dialog";
    EXPECT_TRUE(WaitForCaption(run.window, Caption("good.rpl")));
    ExpectShows(BelievableView(Caption("good.rpl")), ReadView(run.window), "Load file afterwards");
    EXPECT_EQ(run.Close(), 0);
    EXPECT_EQ(run.Errors(), c.gearLine ? GearLineCrLf : "");
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteReplayFile(good, BelievableFixture())); }
    void Run(const CommandLineCase& c) { RunCommandLine(c, dir.path(), good, scratch.File("stderr.txt")); }
    std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
    TempDir dir;
    TempDir scratch;
    const std::string good = scratch.File("good.rpl");
};

TEST_F(CommandLineTest, HostileCommandLinesShowWhatThePathHolds)
{
    std::string spaced = dir.File("path with spaces");
    ASSERT_TRUE(CreateDirectoryA(spaced.c_str(), nullptr));
    std::string a = spaced + "\\a.rpl";
    ASSERT_TRUE(WriteReplayFile(a, BelievableFixture()));
    ASSERT_TRUE(WriteReplayFile(dir.File("a.rpl"), BelievableFixture()));
    ASSERT_TRUE(CreateDirectoryA(dir.File("folder.rpl").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(dir.File("all-ff.rpl"), FilledBytes(0xFF, Layout::FullSize)));
    ASSERT_TRUE(WriteBytes(dir.File("no-nul.rpl"), TextsWithoutNulBytes()));
    ASSERT_TRUE(WriteBytes(dir.File("empty.rpl"), {}));
    ASSERT_TRUE(WriteReplayFile(dir.File(NameOf250), BelievableFixture()));

    std::vector<CommandLineCase> cases = {
        {"two double quotes", "\"\"", InitialView()},
        {"a quoted name and more arguments", "\"a.rpl\" extra args", BelievableView(Caption("a.rpl"))},
        {"a quoted path and more arguments", Quoted(a) + " extra args", BelievableView(Caption("a.rpl"))},
        {"a bare path with spaces", a, BelievableView(Caption("a.rpl"))},
        {"a bare name in the current folder", "path with spaces\\a.rpl", BelievableView(Caption("a.rpl"))},
        {"a path that does not exist", Quoted(dir.File("missing.rpl")), InitialView()},
        // A folder opens as a list, whatever its name: the main window
        // stays as it starts.
        {"a directory", Quoted(dir.File("folder.rpl")), InitialView()},
        {"a 0-byte file", Quoted(dir.File("empty.rpl")), EmptyFileView(Caption("empty.rpl")), true},
        {"every byte 0xFF", Quoted(dir.File("all-ff.rpl")), AllFFView(Caption("all-ff.rpl")), true},
        {"texts without NUL", Quoted(dir.File("no-nul.rpl")), TextsWithoutNulView(Caption("no-nul.rpl"))},
        {"a file name of 250 characters", Quoted(NameOf250), BelievableView(""), false, true},
    };
    std::string deep = LongPathIn(dir.path());
    if (!deep.empty()) {
        cases.push_back({"a path longer than MAX_PATH", Quoted(deep),
                         Exists(deep) ? BelievableView(Caption("deep.rpl")) : InitialView()});
    }
    RunCases(cases, [this](const CommandLineCase& c) { Run(c); });
}

TEST_F(CommandLineTest, ALockedFileOnTheCommandLineShowsAnEmptySummary)
{
    std::string held = dir.File("held.rpl");
    ASSERT_TRUE(WriteReplayFile(held, BelievableFixture()));
    Lock lock(held);
    ASSERT_TRUE(lock.held());
    Run({"a locked file", Quoted(held), ResetView(Caption("held.rpl"))});
}

// ---- nothing written ---------------------------------------------------------

struct FileState {
    bool folder;
    unsigned long long size;
    FILETIME written;
    std::string bytes;  // all of a small file, the first 64 KiB of a big one
};

// Every file and folder under dir, by its path relative to dir.
void CollectFolder(const std::string& dir, const std::string& relative, std::map<std::string, FileState>& state)
{
    WIN32_FIND_DATAA entry;
    std::string folder = relative.empty() ? dir : dir + "\\" + relative;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;  // past MAX_PATH a folder cannot be listed: left out before and after alike
    do {
        std::string name = entry.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = relative.empty() ? name : relative + "\\" + name;
        FileState s = {};
        s.folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        s.size = (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        s.written = entry.ftLastWriteTime;
        if (s.folder) {
            CollectFolder(dir, path, state);
        } else {
            FILE* file = fopen((dir + "\\" + path).c_str(), "rb");
            if (file) {
                std::vector<char> head(64 * 1024);
                s.bytes.assign(head.data(), fread(head.data(), 1, head.size(), file));
                fclose(file);
            }
        }
        state[path] = s;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

std::map<std::string, FileState> FolderState(const std::string& dir)
{
    std::map<std::string, FileState> state;
    CollectFolder(dir, "", state);
    return state;
}

TEST_F(HostileWindowTest, NothingWritten)
{
    // Every hostile file loaded in this process and a few as tarvik.exe's
    // command line, with their folder as the current one: afterwards the
    // folder holds the same files with the same bytes and modification
    // times, and nothing new. The folder is taken stock of before the
    // viewer loads anything with it as the current folder.
    SetCurrentDirectoryA(scratch.path().c_str());
    std::vector<WindowCase> cases = MakeWindowCases(dir.path(), scratch.path());
    std::string huge = dir.File("huge.rpl");
    ASSERT_TRUE(WriteReplayFile(huge, BelievableFixture()));
    if (!Extend(huge, 1ll << 30))
        printf("note: no sparse 1 GiB file on this system\n");

    const std::map<std::string, FileState> before = FolderState(dir.path());
    EXPECT_GT(before.size(), 150u);
    SetCurrentDirectoryA(dir.path().c_str());
    testing::internal::CaptureStderr();
    for (const WindowCase& c : cases) {
        Watchdog watch(c.name);
        Lock lock(c.heldShut ? c.path : std::string());
        LoadAsLoadFile(c.path);
    }
    LoadAsLoadFile(huge);
    testing::internal::GetCapturedStderr();
    const char* const processTable[] = {"all-ff.rpl", "folder.rpl", "cut-3480.rpl", "huge.rpl",
                                        "missing.rpl", "random-4.rpl"};
    for (const char* name : processTable) {
        ViewerRun run(ViewerExe, scratch.File("stderr.txt"));
        ASSERT_TRUE(run.Start(name, dir.path())) << name << ": no window; standard error:\n" << run.Errors();
        EXPECT_EQ(run.Close(), 0) << name;
    }
    const std::map<std::string, FileState> after = FolderState(dir.path());

    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        if (now == after.end()) {
            ADD_FAILURE() << name << " disappeared";
            continue;
        }
        EXPECT_EQ(now->second.size, was.size) << name;
        EXPECT_EQ(CompareFileTime(&now->second.written, &was.written), 0) << name << ": modification time changed";
        EXPECT_TRUE(now->second.bytes == was.bytes) << name << ": bytes changed";
    }
    for (const auto& entry : after)
        EXPECT_EQ(before.count(entry.first), 1u) << entry.first << " appeared";
}

// Every hostile file in one folder, listed and boarded: each file a row,
// every board chosen in turn and read, each entry's cells, Copy; the
// folder as it was afterwards.
TEST_F(HostileWindowTest, TheHostileFolderListedAndBoardedWritesNothing)
{
    std::vector<WindowCase> cases = MakeWindowCases(dir.path(), scratch.path());
    const std::map<std::string, FileState> before = FolderState(dir.path());
    Watchdog watch("the hostile folder boarded");
    ASSERT_TRUE(OpenListWindow(AnsiToWide(dir.path().c_str()).c_str()));
    ASSERT_TRUE(RunUntil([] { return !ListScanRunning(); }, 60000)) << "the scan did not end";
    HWND board = OpenBoardWindow();
    ASSERT_TRUE(board);
    HWND chooser = GetDlgItem(board, IDC_BOARD_CHOOSER);
    HWND rows = GetDlgItem(board, IDC_BOARD_ROWS);
    int boards = static_cast<int>(SendMessageW(chooser, CB_GETCOUNT, 0, 0));
    EXPECT_GE(boards, 1) << "the hostile files hold replays of known tracks";
    for (int k = 0; k < boards; k++) {
        SendMessageW(chooser, CB_SETCURSEL, k, 0);
        SendMessageW(board, WM_COMMAND, MAKEWPARAM(IDC_BOARD_CHOOSER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(chooser));
        PumpMessages();
        int count = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; row++)
            for (int column = 0; column < 6; column++)
                ListViewCell(rows, row, column);
        wchar_t status[256] = L"";
        GetDlgItemTextW(board, IDC_BOARD_STATUS, status, 256);
        EXPECT_NE(std::wstring(status).find(L"entr"), std::wstring::npos) << k;
        SendMessageW(board, WM_COMMAND, IDM_COPY, 0);
    }
    EmptyTheClipboard();
    DestroyWindow(ListWindow);
    EXPECT_FALSE(BoardWindow);
    const std::map<std::string, FileState> after = FolderState(dir.path());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        ASSERT_TRUE(now != after.end()) << name << " disappeared";
        EXPECT_TRUE(now->second.bytes == was.bytes) << name << ": bytes changed";
    }
}

// ---- repeated use ------------------------------------------------------------

TEST_F(HostileWindowTest, AThousandLoadsLeaveNoHandlesOrObjectsBehind)
{
    // The counts after 100 loads (the first loads and paints of a run set
    // up caches) against those after 500 and 1,000: a handle, object or
    // window kept per load would show hundreds more.
    const int Count = 1000;
    const int Slack = 4;
    std::vector<std::string> files = WriteRunFiles(scratch.path(), Count);
    testing::internal::CaptureStderr();
    PrintFiguresHeading(stdout);
    PrintFigures(stdout, 0, MeasureProcess(), -1);
    ProcessFigures warm = {};
    int loaded = 0;
    for (int at : {100, 500, Count}) {
        for (; loaded < at; loaded++) {
            Watchdog watch(files[loaded]);
            LoadAsLoadFile(files[loaded]);
        }
        ProcessFigures now = MeasureProcess();
        PrintFigures(stdout, loaded, now, -1);
        if (at == 100) {
            warm = now;
            continue;
        }
        EXPECT_LE(now.kernelHandles, warm.kernelHandles + Slack) << "kernel handles after " << at;
        EXPECT_LE(now.gdiObjects, warm.gdiObjects + Slack) << "GDI objects after " << at;
        EXPECT_LE(now.userObjects, warm.userObjects + Slack) << "USER objects after " << at;
        if (now.unixFds >= 0) {
            EXPECT_LE(now.unixFds, warm.unixFds + Slack) << "file descriptors after " << at;
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(warm.kernelHandles, 0);
    EXPECT_GT(warm.gdiObjects, 0);
    EXPECT_GT(warm.userObjects, 0);
    // The window still shows the last file whole.
    EXPECT_EQ(ControlText(IDC_DRIVER), LastRunDriver);
    EXPECT_EQ(RowCount(), 8);
    EXPECT_EQ(WindowText(MainDialog), Caption("run-0999.rpl"));
}

// ---- the field inspector on hostile input -----------------------------------

// Whether the program can read what is at path as a file: a regular file
// that this process may open for reading (no folder, device or locked
// file). Worked out with the system's calls, not the program's.
bool ReadableFile(const std::string& path)
{
    if (path.empty())
        return false;
    HANDLE file = CreateFileW(TestPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                   !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    return regular;
}

// The first bytes of path (at most Layout::FullSize), read with the
// system's calls.
std::vector<unsigned char> FirstBytes(const std::string& path)
{
    std::vector<unsigned char> bytes(Layout::FullSize);
    HANDLE file = CreateFileW(TestPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE) {
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(file);
    }
    bytes.resize(got);
    return bytes;
}

std::string InspectorCell(HWND window, int row, int column)
{
    return WideToAnsi(ListViewCell(GetDlgItem(window, IDC_FIELDS_LIST), row, column));
}

// A file the program can read opens in an inspector whose rows cover the
// 4,583 bytes exactly, each row's raw bytes those of the file (or "--"
// past its end, which its value says), with a status line; a click on the
// last byte and Copy work. Anything else gets the message box and no
// window.
void InspectCase(const WindowCase& c)
{
    SCOPED_TRACE(c.name);
    Watchdog watch("inspector: " + c.name);
    Lock lock(c.heldShut ? c.path : std::string());
    if (!ReadableFile(c.path)) {
        DialogDriver driver([](HWND dialog) { PressButton(dialog, IDOK); });
        HWND window = OpenFieldWindow(TestPath(c.path).c_str());
        driver.Finish();
        EXPECT_FALSE(window);
        EXPECT_TRUE(driver.found) << "no message box";
        return;
    }
    const std::vector<unsigned char> bytes = FirstBytes(c.path);
    HWND window = OpenFieldWindow(TestPath(c.path).c_str());
    ASSERT_TRUE(window);
    PumpMessages();
    HWND list = GetDlgItem(window, IDC_FIELDS_LIST);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    long at = 0;
    for (int row = 0; row < rows; row++) {
        const long size = strtol(InspectorCell(window, row, 1).c_str(), nullptr, 10);
        ASSERT_GT(size, 0) << "row " << row;
        const std::string raw = InspectorCell(window, row, 4);
        std::string want;
        for (long k = 0; k < size && k < 16; k++) {
            char pair[4];
            if (at + k < static_cast<long>(bytes.size()))
                snprintf(pair, sizeof pair, "%02x", bytes[at + k]);
            else
                snprintf(pair, sizeof pair, "--");
            want += (k ? " " : "") + std::string(pair);
        }
        EXPECT_EQ(raw.substr(0, want.size()), want) << "row " << row << " at " << at;
        const bool pastEnd = at + size > static_cast<long>(bytes.size());
        EXPECT_EQ(InspectorCell(window, row, 5).find("past the end of the file") != std::string::npos, pastEnd)
            << "row " << row << " at " << at;
        at += size;
    }
    EXPECT_EQ(at, static_cast<long>(Layout::FullSize));
    EXPECT_FALSE(WideWindowText(GetDlgItem(window, IDC_FIELDS_STATUS)).empty());
    HWND hex = GetDlgItem(window, IDC_FIELDS_HEX);
    SetFocus(hex);
    SendMessageW(hex, WM_KEYDOWN, VK_END, 0);
    SendMessageW(hex, WM_KEYDOWN, VK_NEXT, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_COPY, 0), 0);
    RedrawWindow(hex, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    DestroyWindow(window);
}

TEST_F(HostileWindowTest, EveryHostileInputOpensInTheInspectorOrGetsItsMessage)
{
    std::vector<WindowCase> cases = MakeWindowCases(dir.path(), scratch.path());
    std::string big = dir.File("ten-megabytes.rpl");
    ASSERT_TRUE(WriteReplayFile(big, BelievableFixture()));
    ASSERT_TRUE(Extend(big, 10ll << 20));
    WindowCase bigCase;
    bigCase.name = "a file of 10 MB";
    bigCase.path = big;
    cases.push_back(bigCase);
    EXPECT_GT(cases.size(), 150u);
    const std::map<std::string, FileState> before = FolderState(dir.path());
    RunCases(cases, [](const WindowCase& c) { InspectCase(c); });
    CloseFieldWindows();
    // Nothing written: the same files, bytes and times, and nothing new.
    const std::map<std::string, FileState> after = FolderState(dir.path());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        ASSERT_TRUE(now != after.end()) << name << " disappeared";
        EXPECT_EQ(now->second.size, was.size) << name;
        EXPECT_EQ(CompareFileTime(&now->second.written, &was.written), 0) << name << ": modification time changed";
        EXPECT_TRUE(now->second.bytes == was.bytes) << name << ": bytes changed";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: viewer_hostile_tests PATH-OF-tarvik.exe [gtest options]\n");
        return 2;
    }
    ViewerExe = WindowsPath(argv[1]);
    SetUnhandledExceptionFilter(ReportCrash);
    return RUN_ALL_TESTS();
}
