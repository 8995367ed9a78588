// The main window against the table of fields: every row it shows has a
// control of its own, and each control reads back the row's shown value
// for the believable replay, a replay whose every field differs and the
// hostile files (cut, filled, random, extreme), in the system's code page.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "field_table.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "hostile_files.h"
#include "main_controls.h"
#include "replay_summary.h"
#include "summary_fields.h"
#include "viewer.h"
#include "viewer_test.h"
#include "wide_text.h"

namespace {

class MainFieldsTest : public ViewerTest {};

// Every field of its own in a value of its own, and texts that fill their
// fields.
ReplayFixture EveryFieldDiffers()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "coastal";
    f.driver = "Ann-Kari";
    f.car = "Peugeot 205 T16";
    f.mirrored = 1;
    f.laps = 12;
    f.downforceLeft = -7;
    f.tirePressureRight = -2147483647 - 1;
    f.automatic = 1;
    f.damage = 0;
    f.timeTableSelector = 1;
    f.records[2].name = "Name That Fills All Of Its 32 By";
    return f;
}

std::string Utf8(const std::wstring& text)
{
    return WideToUtf8(text);
}

// What the row's control shows, in UTF-8, or a check box's and a slider's
// state as a number.
std::string ShownInControl(const MainControl& control)
{
    HWND item = GetDlgItem(MainDialog, control.id);
    switch (control.form) {
    case ControlForm::Slider:
        return std::to_string(SendMessageW(item, TBM_GETPOS, 0, 0));
    case ControlForm::CheckBox:
        return std::to_string(SendMessageW(item, BM_GETCHECK, 0, 0));
    case ControlForm::RecordCell:
        return Utf8(ListViewCell(item, control.listRow, control.listColumn));
    default:
        return Utf8(WideWindowText(item));
    }
}

// What the row's control should show for summary.
std::string Expected(const MainControl& control, const ReplaySummary& summary, const FieldRow& row)
{
    FieldValue value;
    ShownFieldValue(summary, row, value);
    switch (control.form) {
    case ControlForm::Slider:
        return std::to_string(value.number);
    case ControlForm::CheckBox:
        return std::to_string(value.number != 0 ? BST_CHECKED : BST_UNCHECKED);
    default:
        if (control.blankEmpty && !summary.loaded)
            return "";
        return Utf8(TextToWide(value.text, value.fileText));
    }
}

TEST_F(MainFieldsTest, EveryShownRowHasAControlOfItsOwn)
{
    StartViewer();
    std::set<std::tuple<int, int, int>> seen;
    for (const FieldRow& row : FieldRows()) {
        MainControl control;
        bool found = FindMainControl(row, control);
        if (row.role != FieldRole::Shown) {
            EXPECT_FALSE(found) << row.name;
            continue;
        }
        ASSERT_TRUE(found) << row.name << " has no control in the main window";
        EXPECT_TRUE(GetDlgItem(MainDialog, control.id)) << row.name;
        EXPECT_TRUE(seen.insert({control.id, control.listRow, control.listColumn}).second)
            << row.name << " shares its control";
        if (control.form == ControlForm::RecordCell) {
            EXPECT_GE(control.listRow, 0) << row.name;
            EXPECT_LT(control.listRow, Layout::RecordCount) << row.name;
            HWND header = reinterpret_cast<HWND>(SendMessageW(RecordList, LVM_GETHEADER, 0, 0));
            EXPECT_LT(control.listColumn, SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) << row.name;
            EXPECT_NE(control.listColumn, RecordPlaceColumn) << row.name;
        }
    }
}

TEST_F(MainFieldsTest, EachControlShowsItsRowsValueForTheSamplesAndTheHostileFiles)
{
    std::vector<HostileFile> files = SeedFiles();
    files.push_back({"believable", BuildReplayBytes(BelievableFixture())});
    files.push_back({"differs", BuildReplayBytes(EveryFieldDiffers())});
    StartViewer();
    int n = 0;
    for (const HostileFile& file : files) {
        std::string path = dir.File("seed" + std::to_string(n++) + ".rpl");
        ASSERT_TRUE(WriteBytes(path, file.bytes));
        std::wstring wide = AnsiToWide(path.c_str());
        ReplaySummary summary;
        LoadResult read = LoadReplaySummary(wide.c_str(), summary);
        ASSERT_EQ(LoadReplayPath(wide.c_str()), 0) << file.name;
        if (read.status != LoadStatus::Loaded)
            summary = ReplaySummary{};
        for (const FieldRow& row : FieldRows()) {
            MainControl control;
            if (!FindMainControl(row, control))
                continue;
            EXPECT_EQ(ShownInControl(control), Expected(control, summary, row))
                << file.name << ": " << row.name;
        }
    }
}

}  // namespace
