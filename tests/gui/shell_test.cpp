// The shell in the test process: the menu bar, "Load file" through the real
// file-open dialog, the About box from the menu and the accelerators,
// dropped files, the start-up path rule and what the manifest turns on.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fixture_writer.h"
#include "gui_support.h"
#include "viewer_test.h"
#include "replay_summary.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer.h"

namespace {

class ShellTest : public ViewerTest {};

// Differs from BelievableFixture in what the loading tests look at, so a control that keeps its
// old value shows up. The ride height of 10 appears as slider position 30.
ReplayFixture SecondFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "alps";
    f.driver = "R.Ortiz";
    f.rideHeight = 10;
    f.timeTableSelector = 1;
    for (int k = 0; k < 8; k++)
        f.records[k].name = "Second " + std::to_string(k + 1);
    return f;
}

std::string MenuText(HMENU menu, int position)
{
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Runs the "Load file" command with driver working the file-open dialog.
DialogDriver* RunLoadFile(DialogDriver* driver)
{
    // SendMessageA comes back only after the modal dialog has closed, so driver must exist before
    // this call: it finds and works the dialog while the command is still running. Finish then
    // ends the watch before the caller reads found and closedByAct.
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_LOADFILE, 0), 0);
    driver->Finish();
    return driver;
}

// An action for DialogDriver that types path into the file name box and presses the dialog's OK
// button. The path is captured by value, so the action does not depend on the caller's string
// living on.
std::function<void(HWND)> ChooseFile(const std::string& path)
{
    return [path](HWND dialog) {
        SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PressButton(dialog, IDOK);
    };
}

TEST_F(ShellTest, MenuBarAfterStartUpIsTheEnglishMenu)
{
    StartViewer();
    HMENU bar = GetMenu(MainDialog);
    ASSERT_TRUE(bar);
    // The menus and items of the first version, in their order and with
    // their texts; Edit, View and the File menu's new items came later,
    // between them.
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(MenuText(bar, 0), "&File");
    EXPECT_EQ(MenuText(bar, 1), "&Edit");
    EXPECT_EQ(MenuText(bar, 2), "&View");
    EXPECT_EQ(MenuText(bar, 3), "Help");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 7);
    EXPECT_EQ(MenuText(file, 0), "Load file ...");
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(IDM_LOADFILE));
    // The folder's items and Compare with... after "Load file ...", their
    // keys shown.
    EXPECT_EQ(MenuText(file, 1), "Open folder\x85\tCtrl+Shift+O");  // an ellipsis in 1252
    EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(IDM_OPENFOLDER));
    EXPECT_EQ(MenuText(file, 2), "Compare with\x85\tCtrl+D");
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(IDM_COMPARE));
    EXPECT_EQ(MenuText(file, 3), "Next replay\tPage Down");
    EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(IDM_NEXTREPLAY));
    EXPECT_EQ(MenuText(file, 4), "Previous replay\tPage Up");
    EXPECT_EQ(GetMenuItemID(file, 4), static_cast<UINT>(IDM_PREVREPLAY));
    // GetMenuState answers -1, with all its bits set, for a position that does not exist, and
    // would then pass this check. The count of 7 above rules that out.
    EXPECT_TRUE(GetMenuState(file, 5, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(MenuText(file, 6), "Exit");
    EXPECT_EQ(GetMenuItemID(file, 6), static_cast<UINT>(IDM_EXIT));
    HMENU help = GetSubMenu(bar, 3);
    ASSERT_EQ(GetMenuItemCount(help), 1);
    EXPECT_EQ(MenuText(help, 0), "About ...");
    EXPECT_EQ(GetMenuItemID(help, 0), static_cast<UINT>(IDM_ABOUT));
}

TEST_F(ShellTest, TheTemplateCarriesTheGermanMenuUntilStartUpSwapsIt)
{
    // The dialog is created straight from the template, without InitInstance, so the menu is seen
    // before start-up replaces it. Here the About item's menu is at position 1, not 3 as in the
    // English bar.
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN),
                                     GetDesktopWindow(), MainDlgProc, 0);
    ASSERT_TRUE(dialog);
    HMENU bar = GetMenu(dialog);
    EXPECT_EQ(MenuText(bar, 0), "&Datei");
    // The literal is split because b and e are hex digits: unsplit, the escape would run on past
    // 0xDC. That byte is the capital U with two dots in Windows-1252.
    EXPECT_EQ(MenuText(GetSubMenu(bar, 1), 0), "\xDC" "ber ...");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), static_cast<UINT>(IDM_LOADFILE));
    MainDialog = dialog;
    EXPECT_EQ(CloseViewer(), 0);
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Counts this thread's top-level windows, hidden ones too, so a window left behind without being
// shown is noticed.
int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(ShellTest, StartUpFailsWithoutAWindowWhenTheMainDialogCannotBeCreated)
{
    // A module without the main dialog's template: the system's kernel32.
    HINSTANCE module = GetModuleHandleA("kernel32.dll");
    ASSERT_TRUE(module);
    ASSERT_FALSE(FindResourceA(module, MAKEINTRESOURCEA(IDD_MAIN), RT_DIALOG));
    // StartupPath owns a block from malloc's heap: the old one is freed and the new one comes from
    // _wcsdup, so whoever replaces it next can free it the same way.
    free(StartupPath);
    std::string startup = Write("a.rpl", BelievableFixture());
    StartupPath = _wcsdup(std::wstring(startup.begin(), startup.end()).c_str());
    int before = ThreadWindowCount();

    // The missing template must stop start-up early: no window, no file loaded although
    // StartupPath names an existing one, and no quit message, which CloseViewer reports as -1.
    EXPECT_FALSE(InitInstance(module));
    EXPECT_FALSE(MainDialog);
    EXPECT_EQ(ThreadWindowCount(), before);
    EXPECT_STREQ(MainWindowSummary().driverName, "") << "the start-up file was loaded";
    EXPECT_EQ(CloseViewer(), -1) << "a quit message was posted";
}

TEST_F(ShellTest, CloseAndExitDestroyTheWindowAndQuitWithZero)
{
    StartViewer();
    // The handle is kept, so IsWindow asks about the window that was closed and not about what
    // MainDialog holds afterwards.
    HWND window = MainDialog;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CloseViewer(), 0);

    StartViewer();
    window = MainDialog;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CloseViewer(), 0);
}

TEST_F(ShellTest, LoadFileShowsTheChosenFileWithExactlyEightRows)
{
    // A file is loaded first, so the list already has eight rows. If the next load added to them,
    // 16 would show.
    StartViewer(Write("first.rpl", BelievableFixture()).c_str());
    ASSERT_EQ(RowCount(), 8);
    std::string second = Write("second.rpl", SecondFixture());

    DialogDriver driver(ChooseFile(second));
    RunLoadFile(&driver);
    ASSERT_TRUE(driver.found) << "no file-open dialog showed";
    EXPECT_TRUE(driver.closedByAct);

    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [second.rpl]");
    EXPECT_EQ(ControlText(IDC_TRACK), "Alps");
    EXPECT_EQ(ControlText(IDC_DRIVER), "R.Ortiz");
    EXPECT_EQ(SliderPos(IDC_RIDEHEIGHT), 30);
    ASSERT_EQ(RowCount(), 8);
    for (int row = 0; row < 8; row++)
        EXPECT_EQ(Cell(row, 1), "Second " + std::to_string(row + 1));
    EXPECT_EQ(Cell(0, 3), "01:32:34");  // the first time table
}

TEST_F(ShellTest, CancelledFileOpenChangesNothing)
{
    StartViewer(Write("first.rpl", BelievableFixture()).c_str());
    DialogDriver driver([](HWND dialog) { PressButton(dialog, IDCANCEL); });
    RunLoadFile(&driver);
    ASSERT_TRUE(driver.found) << "no file-open dialog showed";
    EXPECT_TRUE(driver.closedByAct);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [first.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "M.Keller");
    EXPECT_EQ(RowCount(), 8);
    EXPECT_EQ(Cell(1, 1), "M.Keller");
}

TEST_F(ShellTest, FileOpenDialogOffersReplayFilesFirst)
{
    StartViewer();
    std::string filter;
    DialogDriver driver([&filter](HWND dialog) {
        const int FileTypeCombo = 1136;  // cmb1
        char text[64] = "";
        // The inner call is evaluated first and gives the selected entry, whose text is then
        // fetched. CB_GETLBTEXT is told no buffer size, so text must have room for the entry and
        // its zero.
        SendDlgItemMessageA(dialog, FileTypeCombo, CB_GETLBTEXT,
                            SendDlgItemMessageA(dialog, FileTypeCombo, CB_GETCURSEL, 0, 0),
                            reinterpret_cast<LPARAM>(text));
        filter = text;
        PressButton(dialog, IDCANCEL);
    });
    RunLoadFile(&driver);
    ASSERT_TRUE(driver.found);
    EXPECT_EQ(filter, "Replayfiles(*.rpl)");
}

// Watches for the About box and closes it with how.
std::function<void(HWND)> CloseAbout(bool* sawVersion, bool escape)
{
    return [sawVersion, escape](HWND dialog) {
        HWND child = nullptr;
        while ((child = FindWindowExA(dialog, child, "Static", nullptr)) != nullptr)
            if (WindowText(child) == "Tarvik Version 1.11 Beta")
                *sawVersion = true;
        // Both messages are posted to the button, so they pass through the dialog's own message
        // loop. That matters for Escape: the loop's dialog key handling turns it into IDCANCEL,
        // and a key sent straight to the button would miss it.
        HWND button = GetDlgItem(dialog, IDOK);
        if (escape)
            PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        else
            PostMessageA(button, BM_CLICK, 0, 0);
    };
}

TEST_F(ShellTest, AboutBoxFromTheHelpMenuClosesWithClose)
{
    StartViewer();
    UINT command = GetMenuItemID(GetSubMenu(GetMenu(MainDialog), 3), 0);
    bool sawVersion = false;
    DialogDriver driver(CloseAbout(&sawVersion, false));
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    driver.Finish();
    ASSERT_TRUE(driver.found) << "no About box showed";
    EXPECT_EQ(driver.caption, "About");
    EXPECT_TRUE(sawVersion);
    EXPECT_TRUE(driver.closedByAct);
    // A modal box disables its owner while it is open; the main window must be usable again
    // afterwards.
    EXPECT_TRUE(IsWindowEnabled(MainDialog));
}

TEST_F(ShellTest, AboutBoxFromAltQuestionMarkAndAltSlashClosesWithEscape)
{
    StartViewer();
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    ASSERT_TRUE(accel);
    for (char key : {'?', '/'}) {
        bool sawVersion = false;
        DialogDriver driver(CloseAbout(&sawVersion, true));
        // Alt + the character as the keyboard delivers it, to the focused
        // control (the record list), through the program's loop step; the
        // thread's key state says Alt is held, as it is while typing it.
        BYTE keys[256];
        GetKeyboardState(keys);
        BYTE saved[256];
        memcpy(saved, keys, sizeof keys);
        keys[VK_MENU] |= 0x80;
        keys[VK_LMENU] |= 0x80;
        SetKeyboardState(keys);
        MSG msg = {};
        msg.hwnd = RecordList;
        msg.message = WM_SYSCHAR;
        msg.wParam = static_cast<WPARAM>(key);
        msg.lParam = 0x20000001;  // repeat 1, Alt held
        // The accelerator opens the box inside this call, which returns once the box is closed.
        // The key state is put back after that, so the second key starts from the same state as
        // the first.
        ProcessLoopMessage(accel, &msg);
        SetKeyboardState(saved);
        driver.Finish();
        EXPECT_TRUE(driver.found) << "no About box for Alt+" << key;
        EXPECT_EQ(driver.caption, "About");
        EXPECT_TRUE(driver.closedByAct) << "Escape did not close the About box";
    }
}

TEST_F(ShellTest, AcceleratorsAreAltWithCharacterCodes)
{
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    ACCEL entries[8] = {};
    // There is room for eight entries, so a table that grew past five would be noticed. The two
    // loops below cover all five: entries 0 and 1, then 2 to 4.
    ASSERT_EQ(CopyAcceleratorTableA(accel, entries, 8), 5);
    const char keys[] = {'?', '/'};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(entries[i].key, keys[i]);
        // Bit 0x80 marks the last entry of a table resource and says nothing about the key, so it
        // is masked out. Without FVIRTKEY the key is a character code.
        EXPECT_EQ(entries[i].fVirt & ~0x80, FALT) << "not ALT alone, or a virtual key";
        EXPECT_EQ(entries[i].cmd, IDM_ABOUT);
    }
    // Then the File menu's keys, as virtual keys.
    const struct {
        WORD key;
        BYTE modifiers;
        WORD command;
    } fileKeys[] = {
        {'O', FCONTROL | FSHIFT, IDM_OPENFOLDER},
        {VK_NEXT, 0, IDM_NEXTREPLAY},
        {VK_PRIOR, 0, IDM_PREVREPLAY},
    };
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(entries[2 + i].key, fileKeys[i].key);
        EXPECT_EQ(entries[2 + i].fVirt & ~0x80, FVIRTKEY | fileKeys[i].modifiers);
        EXPECT_EQ(entries[2 + i].cmd, fileKeys[i].command);
    }
}

TEST_F(ShellTest, AboutBoxEndsWithTheButtonsCode)
{
    StartViewer();
    const struct {
        bool escape;
        INT_PTR code;
    } cases[] = {{true, IDCANCEL}, {false, IDOK}};
    for (const auto& c : cases) {
        bool sawVersion = false;
        DialogDriver driver(CloseAbout(&sawVersion, c.escape));
        INT_PTR code = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT),
                                       MainDialog, AboutDlgProc, 0);
        driver.Finish();
        EXPECT_EQ(code, c.code) << (c.escape ? "Escape" : "Close");
    }
}

TEST_F(ShellTest, AboutBoxIconFillsTheRectangleOfItsTemplate)
{
    StartViewer();
    RECT window = {};
    RECT client = {};
    // In dialog units until MapDialogRect turns it into pixels for the box's font, so no pixel
    // sizes are written into the test. The right edge is 14 + 20 = 34 units, the bottom 18 + 20 =
    // 38.
    RECT expected = {14, 18, 14 + 20, 18 + 20};  // the template's 14, 18, 20, 20
    bool hasIcon = false;
    DialogDriver driver([&](HWND dialog) {
        HWND icon = GetDlgItem(dialog, IDC_ABOUT_ICON);
        MapDialogRect(dialog, &expected);
        GetWindowRect(icon, &window);
        // GetWindowRect answers in screen coordinates, while expected is relative to the dialog's
        // client area. The RECT is converted as two points, its top left and bottom right corners.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&window), 2);
        GetClientRect(icon, &client);
        hasIcon = SendMessageA(icon, STM_GETICON, 0, 0) != 0;
        PressButton(dialog, IDOK);
    });
    ShowAboutBox(MainDialog);
    driver.Finish();
    ASSERT_TRUE(driver.found) << "no About box showed";
    EXPECT_TRUE(hasIcon);
    EXPECT_GT(expected.right - expected.left, 0);
    EXPECT_EQ(window.left, expected.left);
    EXPECT_EQ(window.top, expected.top);
    EXPECT_EQ(window.right, expected.right);
    EXPECT_EQ(window.bottom, expected.bottom);
    // A client area as large as the window leaves no room for a border around the picture. Its
    // left and top are 0 by definition, so the right and bottom edges are its size.
    EXPECT_EQ(client.right, expected.right - expected.left);
    EXPECT_EQ(client.bottom, expected.bottom - expected.top);
}

struct DropCase {
    const char* what;
    std::vector<std::string> names;  // in the temp folder; "" for a too-long name
    const char* caption;             // after the drop
    int rows;
    const char* driver;
};

TEST_F(ShellTest, DroppedFilesLoadAsLoadFileDoes)
{
    std::string first = Write("first.rpl", BelievableFixture());
    std::string second = Write("second.rpl", SecondFixture());
    // The name alone has PathBufferSize characters before its extension, so the path cannot fit
    // whatever the temp folder is called.
    std::string tooLong = dir.File(std::string(PathBufferSize, 'x') + ".rpl");
    // The cases run in this order in one viewer, and each starts from the state the one before
    // left. The second case brings first.rpl back, and the last three expect it to stay.
    const DropCase cases[] = {
        {"one file", {second}, "Tarvik : [second.rpl]", 8, "R.Ortiz"},
        {"two files: the first", {first, second}, "Tarvik : [first.rpl]", 8, "M.Keller"},
        {"a name too long for the buffer", {tooLong}, "Tarvik : [first.rpl]", 8, "M.Keller"},
        {"no file at all", {}, "Tarvik : [first.rpl]", 8, "M.Keller"},
        // Nothing at all changes: not even the record list empties.
        {"a vanished file", {dir.File("gone.rpl")}, "Tarvik : [first.rpl]", 8, "M.Keller"},
    };
    StartViewer(first.c_str());
    EXPECT_TRUE(GetWindowLongA(MainDialog, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    for (const DropCase& c : cases) {
        // The window that gets WM_DROPFILES has to release the drop. GlobalSize answers 0 for a
        // handle that is no longer valid, which is how the last check in the loop sees the
        // release.
        HGLOBAL drop = MakeDrop(c.names);
        PostMessageA(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        PumpMessages();
        EXPECT_EQ(WindowText(MainDialog), c.caption) << c.what;
        EXPECT_EQ(RowCount(), c.rows) << c.what;
        EXPECT_EQ(ControlText(IDC_DRIVER), c.driver) << c.what;
        EXPECT_EQ(GlobalSize(drop), 0u) << c.what << ": the drop was not finished";
    }
}

struct CommandLineCase {
    const char* commandLine;
    const char* path;
};

// A quoted path ends at its closing quote and what follows is dropped; without the closing quote
// it runs to the end. An unquoted path is the whole line, spaces included. An empty line gives an
// empty string and not null.
const CommandLineCase CommandLineTable[] = {
    {"\"C:\\path with spaces\\a.rpl\"", "C:\\path with spaces\\a.rpl"},
    {"C:\\path with spaces\\a.rpl", "C:\\path with spaces\\a.rpl"},
    {"\"a.rpl\" extra args", "a.rpl"},
    {"", ""},
    {"a.rpl", "a.rpl"},
    {"\"unclosed.rpl", "unclosed.rpl"},
};

TEST(StartupPath, QuotedOrBarePath)
{
    for (const CommandLineCase& c : CommandLineTable) {
        // The caller owns the returned string and releases it with free, the empty one too.
        char* path = StartupPathFromCommandLine(c.commandLine);
        ASSERT_TRUE(path);
        EXPECT_STREQ(path, c.path) << "command line [" << c.commandLine << "]";
        free(path);
    }
}

TEST_F(ShellTest, StartUpLoadsTheStartUpPathBeforeShowing)
{
    std::string path = Write("a.rpl", BelievableFixture());
    char* startup = StartupPathFromCommandLine(("\"" + path + "\" more").c_str());
    StartViewer(startup);
    free(startup);
    EXPECT_TRUE(IsWindowVisible(MainDialog));
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [a.rpl]");
    EXPECT_EQ(ControlText(IDC_TRACK), "Schwarzwald");
}

TEST_F(ShellTest, ManifestTurnsOnCommonControlsSixAndSystemDpiAwareness)
{
    // The comctl32 loaded is the side-by-side common controls 6, not the
    // system folder's version 5.
    StartViewer();
    char path[MAX_PATH] = "";
    GetModuleFileNameA(GetModuleHandleA("comctl32.dll"), path, sizeof path);
    // strstr is case-sensitive, so path is lowered before the folder names are looked for.
    CharLowerA(path);
    EXPECT_TRUE(strstr(path, "\\winsxs\\") && strstr(path, "common-controls") && strstr(path, "_6.0."))
        << path;

    typedef BOOL(WINAPI * IsAwareProc)();
    auto isAware = reinterpret_cast<IsAwareProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "IsProcessDPIAware")));
    ASSERT_TRUE(isAware);
    EXPECT_TRUE(isAware());
}

}  // namespace
