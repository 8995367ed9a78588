// File > Open folder… in the test process: where the folder picker starts,
// read back from the folder view it shows (the names in the folder), from
// the main window and from the list window; a path typed into its name box
// opens that folder's list.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_support.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

BOOL CALLBACK FindFolderView(HWND child, LPARAM found)
{
    wchar_t name[32] = L"";
    GetClassNameW(child, name, 32);
    if (wcscmp(name, WC_LISTVIEWW) != 0 || !IsWindowVisible(child))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The names the picker's folder view shows, once it shows any.
std::vector<std::wstring> FolderViewNames(HWND dialog)
{
    std::vector<std::wstring> names;
    HWND view = nullptr;
    DWORD start = GetTickCount();
    int count = 0;
    while (GetTickCount() - start < WaitLimitMs) {
        EnumChildWindows(dialog, FindFolderView, reinterpret_cast<LPARAM>(&view));
        count = view ? static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0)) : 0;
        if (count > 0)
            break;
        Sleep(20);
    }
    for (int item = 0; item < count; item++)
        names.push_back(ListViewCell(view, item, 0));
    return names;
}

class FolderDialogTest : public ViewerTest {
protected:
    // A folder of the scratch folder holding a replay and a folder of its
    // own, named after it so that the picker's view tells which it shows.
    std::string MakeFolder(const std::string& name)
    {
        std::string folder = dir.File(name);
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\inside-" + name).c_str(), nullptr);
        EXPECT_TRUE(WriteReplayFile(folder + "\\" + name + ".rpl", BelievableFixture()));
        return folder;
    }

    // Open folder… from window, with act working the picker; false when
    // no picker showed.
    bool OpenFolderFrom(HWND window, std::function<void(HWND)> act)
    {
        DialogDriver driver(std::move(act), window);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_OPENFOLDER, 0), 0);
        driver.Finish();
        EXPECT_TRUE(driver.closedByAct);
        return driver.found;
    }

    // The names the picker opened from window starts on (it is cancelled).
    std::vector<std::wstring> StartNames(HWND window)
    {
        std::vector<std::wstring> names;
        EXPECT_TRUE(OpenFolderFrom(window, [&names](HWND dialog) {
            names = FolderViewNames(dialog);
            PressButton(dialog, IDCANCEL);
        })) << "no folder picker showed";
        return names;
    }
};

TEST_F(FolderDialogTest, StartsInTheFolderOfWhatTheWindowShows)
{
    std::string first = MakeFolder("first");
    std::string second = MakeFolder("second");
    const std::vector<std::wstring> FirstNames = {L"inside-first"};
    const std::vector<std::wstring> SecondNames = {L"inside-second"};

    // The main window's replay, before any list is open.
    StartViewer((first + "\\first.rpl").c_str());
    EXPECT_EQ(StartNames(MainDialog), FirstNames);
    EXPECT_FALSE(ListWindow) << "a cancelled picker opened a list";

    // With a list of another folder open: each window's own folder.
    ASSERT_TRUE(OpenListWindow(Wide(second).c_str()));
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(StartNames(ListWindow), SecondNames);
    EXPECT_EQ(StartNames(MainDialog), FirstNames);
}

TEST_F(FolderDialogTest, StartsInTheListsFolderWhenTheMainWindowShowsNone)
{
    std::string second = MakeFolder("second");
    StartViewer();
    ASSERT_TRUE(OpenListWindow(Wide(second).c_str()));
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(StartNames(MainDialog), (std::vector<std::wstring>{L"inside-second"}));
}

TEST_F(FolderDialogTest, OpensAPathTypedIntoItsBox)
{
    std::string first = MakeFolder("first");
    std::string third = MakeFolder("third");
    StartViewer((first + "\\first.rpl").c_str());
    EXPECT_TRUE(OpenFolderFrom(MainDialog, [&third](HWND dialog) {
        FolderViewNames(dialog);
        SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(third).c_str()));
        PressButton(dialog, IDOK);
    })) << "no folder picker showed";
    ASSERT_TRUE(ListWindow) << "the typed path opened no list";
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(WideWindowText(ListWindow), L"third");
    EXPECT_EQ(ListColumn(0), (std::vector<std::wstring>{L"third.rpl"}));
}

}  // namespace
