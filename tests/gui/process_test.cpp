// The real tarvik.exe as a separate process: its command line, its exit
// code, its standard error and the resources of the file.
//
//   viewer_process_tests PATH-OF-tarvik.exe [gtest options]
#include <windows.h>

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "fixture_writer.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer_run.h"

namespace {

const DWORD StartLimitMs = 10000;  // a first Wine process can be slow to start
const DWORD WaitLimitMs = 5000;

// Set once in main before the tests run; the tests start, copy or inspect the file at this path.
std::string ViewerExe;

std::string WindowText(HWND window)
{
    // Starting from an empty string gives "" when the call fails; longer text is cut to 511
    // characters.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND window, int id)
{
    char text[512] = "";
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// One run of tarvik.exe; ended by TerminateProcess if a test leaves it
// running.
class ViewerProcess {
public:
    // A wait of 0 ms only asks whether the process still runs. After a kill the destructor waits
    // for the real end, since TerminateProcess returns before that and the files the process holds
    // stay locked until then.
    ~ViewerProcess()
    {
        if (info_.hProcess) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info_.hProcess, 99);
                WaitForSingleObject(info_.hProcess, WaitLimitMs);
            }
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        // Checked apart from the process handle: the pipe is made first, so it exists even when
        // CreateProcessA failed.
        if (errors_)
            CloseHandle(errors_);
    }

    // Starts tarvik.exe with arguments, its standard error into a pipe, and
    // waits for its main window to show.
    bool Start(const std::string& arguments)
    {
        if (!Launch(ViewerExe, arguments))
            return false;
        // Idle does not prove that the window is there, and the wait may also fail, so its result
        // is ignored and the loop below looks for the window itself.
        WaitForInputIdle(info_.hProcess, StartLimitMs);
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        DWORD start = GetTickCount();
        while (!window && GetTickCount() - start < StartLimitMs) {
            window = FindMainWindow(info_.dwProcessId);
            if (!window)
                Sleep(20);
        }
        return window != nullptr;
    }

    // Starts the program exe with arguments, its standard error into a
    // pipe; does not wait.
    bool Launch(const std::string& exe, const std::string& arguments)
    {
        // TRUE makes both pipe ends inheritable, which the child needs for the write end; the read
        // end loses the flag again below, so the child gets no copy of it.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE errorWrite = nullptr;
        if (!CreatePipe(&errors_, &errorWrite, &inherit, 0))
            return false;
        SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = errorWrite;
        // The quotes keep a program path with spaces together as the first item of the command
        // line, so the arguments begin where the child expects them.
        std::string commandLine = "\"" + exe + "\"";
        if (!arguments.empty())
            commandLine += " " + arguments;
        // Handles must be inherited (TRUE) for the redirected standard error to reach the child.
        // CreateProcess takes the command line as a writable buffer, hence &commandLine[0].
        BOOL started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &info_);
        // The child now has its own copy of the write end. If this one stayed open, the pipe would
        // never count as broken and Errors() would run to its time limit on every call.
        CloseHandle(errorWrite);
        return started != FALSE;
    }

    DWORD ProcessId() const { return info_.dwProcessId; }

    // The exit code once the process has ended, or -1 when it is still
    // running at the limit.
    long ExitCode(DWORD limitMs = WaitLimitMs)
    {
        if (WaitForSingleObject(info_.hProcess, limitMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return static_cast<long>(code);
    }

    // Everything written to standard error; call after the process ended.
    std::string Errors()
    {
        // Peeks before each read, because ReadFile on an empty pipe would block for as long as a
        // writer lives. At the time limit it returns what has arrived so far.
        std::string out;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < WaitLimitMs) {
            DWORD available = 0;
            if (!PeekNamedPipe(errors_, nullptr, 0, nullptr, &available, nullptr))
                break;  // the writer is gone and everything was read
            if (available == 0) {
                Sleep(10);
                continue;
            }
            char buffer[256];
            DWORD got = 0;
            if (!ReadFile(errors_, buffer, sizeof buffer, &got, nullptr) || got == 0)
                break;
            out.append(buffer, got);
        }
        return out;
    }

    // Null until Start finds the window; Launch alone leaves it null.
    HWND window = nullptr;

private:
    // Zeroed so that the destructor can tell that nothing was started. Use an object for one
    // launch only: a second would overwrite these handles without closing them.
    PROCESS_INFORMATION info_ = {};
    HANDLE errors_ = nullptr;
};

// Gives each test its own TempDir. The locals of a test body are destroyed before the fixture, so
// a ViewerProcess has ended its process by the time dir goes.
class ProcessTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // write the test goes on with the path.
    std::string Write(const std::string& name, const ReplayFixture& fixture)
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteReplayFile(path, fixture)) << path;
        return path;
    }

    TempDir dir;
};

// The same file is named in three ways: quoted, bare with its spaces, and quoted with more text
// behind it. All must open it, and the title must show the file name without its folder.
TEST_F(ProcessTest, OpensTheFileNamedOnItsCommandLine)
{
    std::string folder = dir.File("path with spaces");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string path = folder + "\\a.rpl";
    ASSERT_TRUE(WriteReplayFile(path, BelievableFixture()));
    const std::string commandLines[] = {
        "\"" + path + "\"",
        path,
        "\"" + path + "\" extra args",
    };
    for (const std::string& commandLine : commandLines) {
        ViewerProcess viewer;
        ASSERT_TRUE(viewer.Start(commandLine)) << "no window for [" << commandLine << "]";
        EXPECT_EQ(WindowText(viewer.window), "Tarvik : [a.rpl]") << commandLine;
        EXPECT_EQ(ItemText(viewer.window, IDC_TRACK), "Schwarzwald") << commandLine;
        EXPECT_EQ(ItemText(viewer.window, IDC_DRIVER), "M.Keller") << commandLine;
        // Posted, not sent, so the test does not wait inside the other process's handler; ExitCode
        // does the waiting, with a limit.
        PostMessageA(viewer.window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
        EXPECT_EQ(viewer.ExitCode(), 0) << commandLine;
    }
}

TEST_F(ProcessTest, StartsEmptyWithoutArgumentsAndExitsWithZeroOnFileExit)
{
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start(""));
    EXPECT_EQ(WindowText(viewer.window), "Tarvik");
    EXPECT_EQ(ItemText(viewer.window, IDC_TRACK), "");
    PostMessageA(viewer.window, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
    EXPECT_EQ(viewer.ExitCode(), 0);
}

// The unknown ratio must not stop the load: the driver is still shown and the exit code stays 0.
TEST_F(ProcessTest, AnUnknownGearRatioWritesTheErrorLineToStandardError)
{
    ReplayFixture f = BelievableFixture();
    // 0.05 * 65536 is 3276.8, which rounds to 3277 and truncates to 3276.
    f.gears[2] = 3277;  // 0.05 rounded, not truncated: not a known ratio
    std::string path = Write("gear.rpl", f);
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("\"" + path + "\""));
    EXPECT_EQ(ItemText(viewer.window, IDC_GEAR1), "0.05");
    EXPECT_EQ(ItemText(viewer.window, IDC_GEAR2), "-0.10");
    EXPECT_EQ(ItemText(viewer.window, IDC_GEAR3), "");
    EXPECT_EQ(ItemText(viewer.window, IDC_DRIVER), "M.Keller");
    PostMessageA(viewer.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(viewer.ExitCode(), 0);
    // Standard error is a text stream: the line ends in CR LF on Windows.
    EXPECT_EQ(viewer.Errors(), "Error in read GearRatio\r\n");
}

// The counterpart of the test above: it shows that the error line comes from the changed gear and
// not from every load.
TEST_F(ProcessTest, AKnownFileWritesNothingToStandardError)
{
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("\"" + Write("good.rpl", BelievableFixture()) + "\""));
    PostMessageA(viewer.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(viewer.ExitCode(), 0);
    EXPECT_EQ(viewer.Errors(), "");
}

// A dialog template of the dialog class dialogClass ("" for the system's),
// with one control of controlClass when it is not null.
std::string DialogTemplate(const char* dialogClass, const char* controlClass)
{
    std::string out;
    // Low byte first, as resources are stored: 0x1234 becomes 34 12. The string may hold NUL
    // bytes, so use its size(), not strlen.
    auto word = [&out](unsigned value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    auto dword = [&word](DWORD value) {
        word(value & 0xFFFF);
        word(value >> 16);
    };
    // Widens each character to a 16-bit unit, which is right for ASCII names. For "" only the
    // terminator is written, and as a class that means the system's dialog class.
    auto text = [&word](const char* s) {
        for (; *s; s++)
            word(static_cast<unsigned char>(*s));
        word(0);
    };
    // Without DS_SETFONT in the style no font fields may follow the caption.
    dword(WS_POPUP | WS_CAPTION);  // DLGTEMPLATE
    dword(0);
    word(controlClass ? 1 : 0);
    for (int i = 0; i < 4; i++)
        word(10);  // x, y, cx, cy
    word(0);  // no menu
    text(dialogClass);
    word(0);  // no caption
    if (controlClass) {
        // An item template must start on a multiple of 4 bytes. Everything is written in words, so
        // one word of padding is enough; with the class "" the header takes 18 + 2 + 2 + 2 = 24
        // bytes and needs none.
        while (out.size() % 4)
            word(0);
        dword(WS_CHILD | WS_VISIBLE);  // DLGITEMTEMPLATE
        dword(0);
        for (int i = 0; i < 4; i++)
            word(5);
        word(100);  // the control's id
        text(controlClass);
        word(0);  // no text
        word(0);  // no creation data
    }
    return out;
}

struct UncreatableCase {
    const char* what;
    const char* dialogClass;
    const char* controlClass;
};

// Two ways for the main dialog to fail: no window is made at all, or the
// dialog is made and destroyed again when its control cannot be.
const UncreatableCase UncreatableTable[] = {
    {"a dialog class that no one registers", "NoSuchDialogClass", nullptr},
    {"a control class that no one registers", "", "NoSuchControlClass"},
};

TEST_F(ProcessTest, WhenItsMainDialogCannotBeCreatedItEndsAtOnceWithANonZeroCode)
{
    std::string replay = "\"" + Write("a.rpl", BelievableFixture()) + "\"";
    for (const UncreatableCase& c : UncreatableTable) {
        // A copy of the program with this main dialog template.
        std::string exe = dir.File("no main dialog.exe");
        // FALSE lets the second round overwrite the first copy, which works only because the
        // viewer of the first round is destroyed, and its process ended, by then.
        ASSERT_TRUE(CopyFileA(ViewerExe.c_str(), exe.c_str(), FALSE)) << c.what;
        std::string dialog = DialogTemplate(c.dialogClass, c.controlClass);
        // FALSE keeps the program's other resources, so the dialog is the only difference.
        HANDLE update = BeginUpdateResourceA(exe.c_str(), FALSE);
        ASSERT_TRUE(update) << c.what;
        // A resource is identified by type, name and language. With another language the template
        // would be added beside the old one instead of replacing it, which the size check below is
        // there to notice.
        ASSERT_TRUE(UpdateResourceA(update, RT_DIALOG, MAKEINTRESOURCEA(IDD_MAIN),
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &dialog[0],
                                    static_cast<DWORD>(dialog.size())))
            << c.what;
        ASSERT_TRUE(EndUpdateResourceA(update, FALSE)) << c.what;
        HMODULE copy = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(copy) << c.what;
        HRSRC found = FindResourceA(copy, MAKEINTRESOURCEA(IDD_MAIN), RT_DIALOG);
        EXPECT_EQ(found ? SizeofResource(copy, found) : 0, dialog.size())
            << c.what << ": the template was not replaced";
        FreeLibrary(copy);

        ViewerProcess viewer;
        // Launch and not Start, which would wait for a window that must not come.
        ASSERT_TRUE(viewer.Launch(exe, replay)) << c.what;
        long code = viewer.ExitCode(StartLimitMs);
        EXPECT_NE(code, -1) << c.what << ": still running without a window";
        EXPECT_NE(code, 0) << c.what;
        EXPECT_FALSE(FindMainWindow(viewer.ProcessId())) << c.what;
    }
}

std::string VersionString(const void* block, const char* name)
{
    char* value = nullptr;
    UINT length = 0;
    std::string key = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(block, key.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return "<none>";
    return value;
}

TEST(ViewerFile, VersionIsOnePointElevenBeta)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(ViewerExe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(ViewerExe.c_str(), 0, size, &block[0]));
    // Will point into block, so block must outlive it.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor: 1 and 0x0B, which is 11.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x0001000Bu);  // 1.11
    EXPECT_TRUE(fixed->dwFileFlags & VS_FF_PRERELEASE);
    EXPECT_EQ(VersionString(block.data(), "ProductName"), "Tarvik");
    EXPECT_EQ(VersionString(block.data(), "FileVersion"), "1.11 Beta");
}

// Returning FALSE ends the enumeration after one name. The name is kept as a number, since for a
// resource with an integer id the pointer itself is the id.
BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    *reinterpret_cast<ULONG_PTR*>(param) = reinterpret_cast<ULONG_PTR>(name);
    return FALSE;
}

// Windows shows the first icon group as the file's icon, so the order of the groups matters as
// well as their presence.
TEST(ViewerFile, FirstIconGroupIsTheProgramIconIn32And16Pixels)
{
    HMODULE exe = LoadLibraryExA(ViewerExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    ULONG_PTR first = 0;
    EnumResourceNamesA(exe, reinterpret_cast<LPCSTR>(RT_GROUP_ICON), TakeFirstName,
                       reinterpret_cast<LONG_PTR>(&first));
    EXPECT_EQ(first, static_cast<ULONG_PTR>(IDI_APP));
    for (int size : {32, 16}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(exe, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, size, size, 0));
        EXPECT_TRUE(icon) << size;
        ICONINFO info = {};
        if (icon && GetIconInfo(icon, &info)) {
            BITMAP bitmap = {};
            // The mask is measured because every icon has one, while hbmColor is null for a
            // monochrome icon. Both bitmaps are copies that the caller must delete.
            GetObjectA(info.hbmMask, sizeof bitmap, &bitmap);
            EXPECT_EQ(bitmap.bmWidth, size);
            DeleteObject(info.hbmMask);
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            DestroyIcon(icon);
        }
    }
    FreeLibrary(exe);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own options from argv, so the first argument left is
    // the program's path.
    if (argc < 2) {
        fprintf(stderr, "usage: viewer_process_tests PATH-OF-tarvik.exe\n");
        return 2;
    }
    ViewerExe = WindowsPath(argv[1]);
    return RUN_ALL_TESTS();
}
