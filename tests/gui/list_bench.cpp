// list_bench FOLDER [ROUNDS]: the list window's figures under Wine, in this
// process as the program runs it, over the replays of FOLDER (bench/run
// list). Prints "figure<TAB>value" lines:
//   list.files             rows listed
//   list.fill_ms           window open to the last row in (median)
//   list.open_ms           of which: the window made and shown
//   list.bare_ms           the same files opened, read and closed in a loop
//                          (median, alternated with the fills)
//   list.first_rows_ms     window shown to the first rows in the control
//   list.fill_busy_ms      of a fill, the window thread's time in its
//                          messages (rows taken, the item count set, the
//                          columns fitted, ...), the scan's batches and all
//   list.fill_finish_ms    of which: the message that ends the scan (the
//                          copies marked, the columns fitted to all rows)
//   list.fill_messages     messages the window thread handled in a fill
//   list.longest_gap_ms    the longest wait of a message posted to the
//                          window's thread every 2 ms during a fill
//   list.sort_ms           the slowest sort of the rows by one of the eight
//                          columns, either way (ArrangeRows, as a click runs)
//   list.filter_ms         the slowest filter of the rows by a few texts
//   list.click_ms          the slowest header click, painted
//   list.typed_ms          the slowest filter text put in the box, painted
//   list.listing_ms        the folder's names listed and put in natural
//                          order, as the scan does before its first row
//   list.scan_only_ms      the scan and the rows made, without a window
//   list.scan_bare_rows_ms the same scan with its rows counted, none made:
//                          what making the rows costs the scanning thread
//   list.scan_threads_N_ms the same with the files read on N threads (1, 2,
//                          4, 8, 16), against list.bare_ms
//   list.bare_threads_N_ms the bare loop's opens, reads and closes on N
//                          threads (the folder listed first): what Wine's
//                          server lets overlap, beside the scan's
//   list.bytes_per_row     heap in use with the rows, less without, per row
//   list.blocks_per_row    heap blocks in use with the rows, less without,
//                          per row
//   list.free_per_row      free bytes in the heap with the rows (the gaps
//                          that blocks freed during the scan left), per row
//   list.row_struct_bytes  the size of one row (ListRow) in the rows' array
//   list.pool_per_row      of the heap a row: what the list's record pool
//                          holds of its replay (its arrays, as allocated)
//   list.handles_gained    kernel handles after ten scans (SCANS) less before
//   list.gdi_gained, list.user_gained   the same for GDI and USER objects
#include <windows.h>

#include <commctrl.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "board_source.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "read_pool.h"
#include "repeated_use.h"
#include "replay_layout.h"
#include "replay_scan.h"
#include "resource.h"
#include "viewer.h"

namespace {

// Open, read the bytes a load reads, close: every replay of folder.
size_t BareLoop(const std::wstring& folder)
{
    size_t files = 0;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    static unsigned char bytes[Layout::FullSize];
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        HANDLE file = CreateFileW((folder + L"\\" + entry.cFileName).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        DWORD got = 0;
        ReadFile(file, bytes, sizeof bytes, &got, nullptr);
        CloseHandle(file);
        files++;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return files;
}

// The bare loop on threads threads: the folder's names listed first, then
// each file opened, read and closed by whichever thread claims it next.
struct BareThreads {
    const std::vector<std::wstring>* paths;
    std::atomic<size_t> next{0};
    std::atomic<size_t> read{0};
};

DWORD WINAPI BareReader(void* parameter)
{
    BareThreads& work = *static_cast<BareThreads*>(parameter);
    unsigned char bytes[Layout::FullSize];
    size_t read = 0;
    for (;;) {
        size_t index = work.next.fetch_add(1);
        if (index >= work.paths->size())
            break;
        HANDLE file = CreateFileW((*work.paths)[index].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        DWORD got = 0;
        ReadFile(file, bytes, sizeof bytes, &got, nullptr);
        CloseHandle(file);
        read++;
    }
    work.read += read;
    return 0;
}

size_t BareLoopOnThreads(const std::wstring& folder, int threads)
{
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            paths.push_back(folder + L"\\" + entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    BareThreads work;
    work.paths = &paths;
    std::vector<HANDLE> readers;
    for (int t = 0; t < threads; t++)
        readers.push_back(CreateThread(nullptr, 0, BareReader, &work, 0, nullptr));
    WaitForMultipleObjects(static_cast<DWORD>(readers.size()), readers.data(), TRUE, INFINITE);
    for (HANDLE reader : readers)
        CloseHandle(reader);
    return work.read;
}

const UINT PingMessage = WM_APP + 40;
std::atomic<bool> Pinging;
std::atomic<double> PingSent;
DWORD UiThread;

DWORD WINAPI Pinger(void*)
{
    while (Pinging) {
        PingSent = Now();
        PostThreadMessageW(UiThread, PingMessage, 0, 0);
        Sleep(2);
    }
    return 0;
}

struct Fill {
    double totalMs;
    double openMs;  // the window made and shown, the scan started
    double firstRowsMs;
    double longestGapMs;
    double busyMs;    // in the messages handled
    double finishMs;  // in the one after which the scan had ended
    int messages;
};

// Runs the program's loop as RunMessageLoop does until the scan ends.
Fill FillOnce(const std::wstring& folder, HACCEL accel, bool ping)
{
    Fill fill = {0, 0, -1, 0, 0, 0, 0};
    HANDLE pinger = nullptr;
    if (ping) {
        Pinging = true;
        pinger = CreateThread(nullptr, 0, Pinger, nullptr, 0, nullptr);
    }
    double start = Now();
    OpenListWindow(folder.c_str());
    double shown = Now();
    fill.openMs = shown - start;
    while (ListScanRunning() && Now() - start < 120000) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        if (msg.message == PingMessage) {
            fill.longestGapMs = std::max(fill.longestGapMs, Now() - PingSent.load());
            continue;
        }
        double handled = Now();
        ProcessLoopMessage(accel, &msg);
        double took = Now() - handled;
        fill.busyMs += took;
        fill.messages++;
        if (!ListScanRunning())
            fill.finishMs = took;
        if (fill.firstRowsMs < 0 && ListRowCount() > 0) {
            UpdateWindow(ListWindow);
            fill.firstRowsMs = Now() - shown;
        }
    }
    fill.totalMs = Now() - start;
    if (ping) {
        Pinging = false;
        WaitForSingleObject(pinger, INFINITE);
        CloseHandle(pinger);
    }
    return fill;
}

struct HeapFigures {
    size_t used = 0;    // bytes in blocks in use
    size_t blocks = 0;  // blocks in use
    size_t free = 0;    // bytes in free blocks
};

HeapFigures HeapInUse()
{
    _HEAPINFO info = {};
    HeapFigures heap;
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY) {
            heap.used += info._size;
            heap.blocks++;
        } else {
            heap.free += info._size;
        }
    }
    return heap;
}

// The bytes the arrays of the list's record pool hold.
size_t PoolBytes(const HistoryPool& pool)
{
    size_t bytes = pool.replays.capacity() * sizeof(HistoryReplay) + pool.setups.capacity() +
                   pool.records.replays.capacity() * sizeof(PooledReplay) +
                   pool.records.records.capacity() * sizeof(PooledRecord) +
                   pool.records.texts.size() * sizeof(RecordText) + pool.records.textSlots.capacity() * sizeof(uint32_t);
    for (const auto& board : pool.boardReplays)
        bytes += board.second.capacity() * sizeof(uint32_t);
    return bytes;
}

// The list's scan without a window, its files read on threads threads (the
// window's own: DefaultReadThreads).
std::vector<ListRow> ScannedRows(const std::wstring& folder, int threads = DefaultReadThreads())
{
    std::vector<ListRow> rows;
    ScanOptions options;
    options.threads = threads;
    options.row = [&rows](ScanRow& row) { rows.push_back(MakeListRow(row, static_cast<uint32_t>(rows.size()))); };
    ScanReplayFolder(folder.c_str(), options);
    return rows;
}

// The same scan, its rows counted and none made.
size_t CountedRows(const std::wstring& folder)
{
    size_t rows = 0;
    ScanOptions options;
    options.threads = DefaultReadThreads();
    options.row = [&rows](ScanRow&) { rows++; };
    ScanReplayFolder(folder.c_str(), options);
    return rows;
}

double ListingMs(const std::wstring& folder)
{
    double start = Now();
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find != INVALID_HANDLE_VALUE) {
        do
            names.push_back(entry.cFileName);
        while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return NaturalCompare(a.c_str(), b.c_str()) < 0;
    });
    return Now() - start;
}

// Runs the loop for half a second: the list's watch, started as a scan
// ends, has its folder open and its first listing done.
void SettleWatch()
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 500) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

const wchar_t* const FilterTextTable[] = {L"k", L"keller", L"keller lancia", L"zzz", L"0 1", L""};

void Print(const char* name, double value)
{
    printf("%s\t%.2f\n", name, value);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: list_bench FOLDER [ROUNDS [SCANS]]\n");
        return 2;
    }
    int rounds = argc > 2 ? atoi(argv[2]) : 5;
    // The scans in one window whose objects are counted (fewer for a
    // large folder).
    int objectScans = argc > 3 ? atoi(argv[3]) : 10;
    std::wstring folder = Wide(argv[1]);
    UiThread = GetCurrentThreadId();
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    StartViewer();
    PumpMessages();

    // Warm: the files in the page cache, the code paged in.
    size_t files = BareLoop(folder);
    FillOnce(folder, accel, false);
    HeapFigures withRows = HeapInUse();
    size_t poolBytes = PoolBytes(ListHistoryPool());
    DestroyWindow(ListWindow);
    PumpMessages();
    HeapFigures withoutRows = HeapInUse();

    std::vector<double> fills, bares, firsts, gaps, opens, busies, finishes, messages;
    for (int round = 0; round < rounds; round++) {
        double start = Now();
        BareLoop(folder);
        bares.push_back(Now() - start);
        DestroyWindow(ListWindow);
        PumpMessages();
        Fill fill = FillOnce(folder, accel, false);
        fills.push_back(fill.totalMs);
        firsts.push_back(fill.firstRowsMs);
        opens.push_back(fill.openMs);
        busies.push_back(fill.busyMs);
        finishes.push_back(fill.finishMs);
        messages.push_back(fill.messages);
    }
    for (int round = 0; round < 3; round++) {
        DestroyWindow(ListWindow);
        PumpMessages();
        gaps.push_back(FillOnce(folder, accel, true).longestGapMs);
    }
    int rows = ListRowCount();

    double slowestClick = 0;
    for (int column = 0; column < ListColumnCount; column++) {
        for (int click = 0; click < 2; click++) {
            double start = Now();
            ClickListHeader(column);
            slowestClick = std::max(slowestClick, Now() - start);
        }
    }
    double slowestTyped = 0;
    for (const wchar_t* text : FilterTextTable) {
        double start = Now();
        TypeFilter(text);
        slowestTyped = std::max(slowestTyped, Now() - start);
    }

    std::vector<double> scans, counted;
    for (int round = 0; round < rounds; round++) {
        double start = Now();
        ScannedRows(folder);
        scans.push_back(Now() - start);
        start = Now();
        CountedRows(folder);
        counted.push_back(Now() - start);
    }
    const int threadTable[] = {1, 2, 4, 8, 16};
    std::vector<double> byThreads[5], bareByThreads[5];
    for (int round = 0; round < rounds; round++) {
        for (int k = 0; k < 5; k++) {
            double start = Now();
            BareLoopOnThreads(folder, threadTable[k]);
            bareByThreads[k].push_back(Now() - start);
            start = Now();
            ScannedRows(folder, threadTable[k]);
            byThreads[k].push_back(Now() - start);
        }
    }
    std::vector<ListRow> scanned = ScannedRows(folder);
    std::vector<int> shown;
    double slowestSort = 0;
    for (int column = 0; column < ListColumnCount; column++) {
        for (bool ascending : {true, false}) {
            double start = Now();
            ArrangeRows(scanned, {}, column, ascending, shown);
            slowestSort = std::max(slowestSort, Now() - start);
        }
    }
    double slowestFilter = 0;
    for (const wchar_t* text : FilterTextTable) {
        std::vector<std::wstring> words = FilterWords(text);
        double start = Now();
        ArrangeRows(scanned, words, -1, true, shown);
        slowestFilter = std::max(slowestFilter, Now() - start);
    }
    double listing = ListingMs(folder);

    // Ten scans in one window: what the process holds before and after,
    // each time once the watch that follows a scan has opened its folder.
    FillOnce(folder, accel, false);
    SettleWatch();
    ProcessFigures before = MeasureProcess();
    for (int scan = 0; scan < objectScans; scan++)
        FillOnce(folder, accel, false);
    SettleWatch();
    ProcessFigures after = MeasureProcess();

    Print("list.files", static_cast<double>(files));
    Print("list.rows", rows);
    Print("list.rounds", rounds);
    Print("list.fill_ms", MedianOf(fills));
    Print("list.bare_ms", MedianOf(bares));
    Print("list.open_ms", MedianOf(opens));
    Print("list.first_rows_ms", MedianOf(firsts));
    Print("list.fill_busy_ms", MedianOf(busies));
    Print("list.fill_finish_ms", MedianOf(finishes));
    Print("list.fill_messages", MedianOf(messages));
    Print("list.longest_gap_ms", *std::max_element(gaps.begin(), gaps.end()));
    Print("list.sort_ms", slowestSort);
    Print("list.filter_ms", slowestFilter);
    Print("list.click_ms", slowestClick);
    Print("list.typed_ms", slowestTyped);
    Print("list.listing_ms", listing);
    Print("list.scan_only_ms", MedianOf(scans));
    Print("list.scan_bare_rows_ms", MedianOf(counted));
    for (int k = 0; k < 5; k++) {
        char name[64];
        snprintf(name, sizeof name, "list.scan_threads_%d_ms", threadTable[k]);
        Print(name, MedianOf(byThreads[k]));
        snprintf(name, sizeof name, "list.bare_threads_%d_ms", threadTable[k]);
        Print(name, MedianOf(bareByThreads[k]));
    }
    double perRow = rows > 0 ? 1.0 / rows : 0;
    Print("list.bytes_per_row", static_cast<double>(withRows.used - withoutRows.used) * perRow);
    Print("list.blocks_per_row", (static_cast<double>(withRows.blocks) - static_cast<double>(withoutRows.blocks)) * perRow);
    Print("list.free_per_row", static_cast<double>(withRows.free) * perRow);
    Print("list.row_struct_bytes", sizeof(ListRow));
    Print("list.pool_per_row", static_cast<double>(poolBytes) * perRow);
    Print("list.handles_gained", after.kernelHandles - before.kernelHandles);
    Print("list.gdi_gained", after.gdiObjects - before.gdiObjects);
    Print("list.user_gained", after.userObjects - before.userObjects);
    CloseViewer();
    return 0;
}
