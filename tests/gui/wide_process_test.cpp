// tarvik.exe started with a UTF-16 command line (CreateProcessW): a file
// named outside the ANSI code page opens and its caption reads back exactly
// (GetWindowTextW from this process); a folder opens its list in front of
// the empty main window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "fixture_writer.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer_run.h"

namespace {

const DWORD WaitLimitMs = 5000;

std::string ViewerExe;

std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    for (char c : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

std::wstring WideText(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

bool WriteWide(const std::wstring& path, const ReplayFixture& fixture)
{
    std::vector<unsigned char> bytes = BuildReplayBytes(fixture);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A control's text, asked of the control itself (GetWindowTextW from
// another process reads only the text the system keeps for a window, which
// a status bar's parts are not).
std::wstring ControlTextW(HWND control)
{
    wchar_t text[512] = L"";
    SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string DriverShown(HWND window)
{
    char text[64] = "";
    GetDlgItemTextA(window, IDC_DRIVER, text, sizeof text);
    return text;
}

struct ListSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchList(HWND window, LPARAM param)
{
    ListSearch* search = reinterpret_cast<ListSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && IsWindowVisible(window) && GetDlgItem(window, IDC_LIST_ROWS)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForList(DWORD process)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < WaitLimitMs) {
        ListSearch search = {process, nullptr};
        EnumWindows(MatchList, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(20);
    }
    return nullptr;
}

// Names outside the code page, in a folder named outside it too.
const wchar_t FolderName[] = L"\x0417\x0430\x0435\x0437\x0434\x044B";  // Заезды
const wchar_t* const NameTable[] = {
    L"\x041B\x044B\x0436\x0438 \x0433\x043E\x043D\x043A\x0430.rpl",  // Лыжи гонка
    L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1.rpl",                      // Ελλάδα
    L"\x8D5B\x8F66.rpl",                                              // 赛车
    L"\xD83C\xDFC1 flag.rpl",                                         // 🏁 flag
};

class WideProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = Wide(dir.path()) + L"\\" + FolderName;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        int k = 0;
        for (const wchar_t* name : NameTable) {
            ReplayFixture f = BelievableFixture();
            f.driver = "W" + std::to_string(k++);
            ASSERT_TRUE(WriteWide(folder + L"\\" + name, f));
        }
    }
    TempDir dir;
    TempDir scratch;
    std::wstring folder;
};

TEST_F(WideProcessTest, AFileNamedInAnyScriptOpensWithItsExactCaption)
{
    int k = 0;
    for (const wchar_t* name : NameTable) {
        SCOPED_TRACE(k);
        ViewerRun run(ViewerExe, scratch.File("stderr.txt"));
        // Quoted, and bare from the folder as the current one.
        std::wstring arguments = k % 2 == 0 ? L"\"" + folder + L"\\" + name + L"\"" : std::wstring(name);
        ASSERT_TRUE(run.StartWide(arguments, folder)) << run.Errors();
        EXPECT_EQ(WideText(run.window), std::wstring(L"Tarvik : [") + name + L"]");
        EXPECT_EQ(DriverShown(run.window), "W" + std::to_string(k));
        EXPECT_EQ(run.Close(), 0);
        EXPECT_EQ(run.Errors(), "");
        k++;
    }
}

TEST_F(WideProcessTest, AFolderOpensItsListInFrontOfTheEmptyMainWindow)
{
    ViewerRun run(ViewerExe, scratch.File("stderr.txt"));
    ASSERT_TRUE(run.StartWide(L"\"" + folder + L"\"", Wide(dir.path()))) << run.Errors();
    HWND list = WaitForList(run.ProcessId());
    ASSERT_TRUE(list);
    EXPECT_EQ(WideText(list), FolderName);
    EXPECT_EQ(WideText(run.window), L"Tarvik");
    EXPECT_EQ(DriverShown(run.window), "");
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    DWORD start = GetTickCount();
    while (SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) < 4 && GetTickCount() - start < WaitLimitMs)
        Sleep(20);
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 4);
    start = GetTickCount();
    HWND status = GetDlgItem(list, IDC_LIST_STATUS);
    while (ControlTextW(status) != L"4 replays" && GetTickCount() - start < WaitLimitMs)
        Sleep(20);
    EXPECT_EQ(ControlTextW(status), L"4 replays");
    EXPECT_EQ(run.Close(), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: viewer_wide_process_tests PATH-OF-tarvik.exe\n");
        return 2;
    }
    ViewerExe = WindowsPath(argv[1]);
    return RUN_ALL_TESTS();
}
