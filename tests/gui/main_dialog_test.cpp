// The main dialog in the test process: what each control shows after a
// load, read back from the controls themselves.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "field_table.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "main_controls.h"
#include "viewer_test.h"
#include "replay_summary.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer.h"

namespace {

class MainDialogTest : public ViewerTest {};

// A replay whose every shown field differs from its neighbours' and from
// the believable fixture, with texts that fill their fields.
ReplayFixture DistinctFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "coastal";
    f.driver = "Ann-Kari";         // all 8 bytes
    f.car = "Peugeot 205 T16";     // all 15 bytes
    f.mirrored = 1;
    f.backward = 1;
    f.laps = 12;
    const int32_t gears[8] = {-32768, 32768, 0, 3276, -3276, 19660, -6553, 16384};
    for (int k = 0; k < 8; k++)
        f.gears[k] = gears[k];
    f.downforceLeft = -7;
    f.downforceRight = 15;
    f.tirePressureLeft = 2147483647;
    f.tirePressureRight = -2147483647 - 1;
    f.timeTableSelector = 1;
    f.automatic = 1;
    f.damage = 0;
    f.records[2].name = "Name That Fills All Of Its 32 By";  // 32 bytes
    return f;
}

struct TextCase {
    int id;
    const char* text;
};

const TextCase DistinctTextTable[] = {
    {IDC_TRACK, "C\xF4te d'Azur"},
    {IDC_DRIVER, "Ann-Kari"},
    {IDC_CAR, "Peugeot 205 T16"},
    {IDC_DIRECTION, "Backward/Mirrored"},
    {IDC_LAPS, "12"},
    {IDC_GEAR1, "-0.50"},
    {IDC_GEAR2, "0.50"},
    {IDC_GEAR3, "0.00"},
    {IDC_GEAR4, "0.05"},
    {IDC_GEAR5, "-0.05"},
    {IDC_GEAR6, "0.30"},
    {IDC_REVERSE, "-0.10"},
    {IDC_FINAL, "0.25"},
    {IDC_DOWNFORCE_LEFT, "-7"},
    {IDC_DOWNFORCE_RIGHT, "15"},
    {IDC_TIREPRESSURE_LEFT, "2147483647"},
    {IDC_TIREPRESSURE_RIGHT, "-2147483648"},
};

struct RowCase {
    const char* place;
    const char* name;
    const char* car;
    const char* time;
};

// The believable fixture's records with the first time table (selector 1).
const RowCase FirstTableRows[8] = {
    {"1", "Anna Lindqvist", "Peugeot 205 T16", "01:32:34"},
    {"2", "M.Keller", "Lancia Stratos", "01:33:54"},
    {"3", "Name That Fills All Of Its 32 By", "Renault 5 Turbo", "01:34:43"},
    {"4", "Sofia Rossi", "Audi Quattro", "01:35:34"},
    {"5", "T. Haas", "Ford RS200", "01:36:70"},
    {"6", "Erik Berg", "Lancia 037", "01:37:50"},
    {"7", "C. Moreau", "Peugeot 205 T16", "01:38:71"},
    {"8", "P. Novak", "Mitsubishi Lancer", "01:40:03"},
};

// The main window's controls of the field table's rows, in table order:
// those whose form is one of forms.
std::vector<int> MainControls(std::initializer_list<ControlForm> forms)
{
    std::vector<int> ids;
    for (const FieldRow& row : FieldRows()) {
        MainControl control;
        if (!FindMainControl(row, control))
            continue;
        for (ControlForm form : forms) {
            if (control.form == form)
                ids.push_back(control.id);
        }
    }
    return ids;
}

// The sliders: ride height, stiffness, travel, toe-in, brake balance.
const std::vector<int> SliderIdTable = MainControls({ControlForm::Slider});

// Every value field of the main dialog (the texts and numbers).
const std::vector<int> ValueFieldTable = MainControls({ControlForm::Text, ControlForm::ShownText});

TEST_F(MainDialogTest, ShowsEveryTextAndNumberOfTheFile)
{
    StartViewer(Write("distinct.rpl", DistinctFixture()).c_str());
    for (const TextCase& c : DistinctTextTable)
        EXPECT_EQ(ControlText(c.id), c.text) << "control " << c.id;
}

TEST_F(MainDialogTest, ShowsTheEightRecordsOnce)
{
    StartViewer(Write("distinct.rpl", DistinctFixture()).c_str());
    ASSERT_EQ(RowCount(), 8);
    for (int row = 0; row < 8; row++) {
        EXPECT_EQ(Cell(row, 0), FirstTableRows[row].place) << "row " << row;
        EXPECT_EQ(Cell(row, 1), FirstTableRows[row].name) << "row " << row;
        EXPECT_EQ(Cell(row, 2), FirstTableRows[row].car) << "row " << row;
        EXPECT_EQ(Cell(row, 3), FirstTableRows[row].time) << "row " << row;
    }
}

TEST_F(MainDialogTest, ShowsTheSlidersAndCheckBoxesOfTheFile)
{
    // Ride height -4, stiffness 72089, travel 6, toe-in 2, brake balance 55;
    // damage set, automatic clear.
    StartViewer(Write("believable.rpl", BelievableFixture()).c_str());
    const int expected[] = {16, 19, 24, 28, 25};
    ASSERT_EQ(SliderIdTable.size(), 5u);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(SliderPos(SliderIdTable[i]), expected[i]) << "slider " << SliderIdTable[i];
    EXPECT_EQ(CheckState(IDC_DAMAGE), BST_CHECKED);
    EXPECT_EQ(CheckState(IDC_AUTOMATIC), BST_UNCHECKED);
}

TEST_F(MainDialogTest, SlidersRunFromZeroToFortyAndOnlyTheListIsEnabled)
{
    StartViewer();
    ASSERT_EQ(SliderIdTable.size(), 5u);
    ASSERT_EQ(ValueFieldTable.size(), 17u);
    for (int id : SliderIdTable) {
        EXPECT_EQ(SendDlgItemMessageA(MainDialog, id, TBM_GETRANGEMIN, 0, 0), 0) << id;
        EXPECT_EQ(SendDlgItemMessageA(MainDialog, id, TBM_GETRANGEMAX, 0, 0), 40) << id;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(MainDialog, id))) << id;
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(MainDialog, IDC_AUTOMATIC)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(MainDialog, IDC_DAMAGE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(MainDialog, IDC_RECORDS)));
}

enum SliderField { RideHeight, Stiffness, Travel, ToeIn, BrakeBalance };

struct SliderCase {
    SliderField field;
    int32_t value;
    int shown;  // after the trackbar's own clamping
};

const SliderCase SliderEdgeTable[] = {
    {RideHeight, -20, 0}, {RideHeight, 0, 20}, {RideHeight, 20, 40}, {RideHeight, 25, 40},
    {Stiffness, 45875, 0}, {Stiffness, 65536, 15}, {Stiffness, 98304, 40},
    {Travel, -30, 0}, {Travel, -27, 2}, {Travel, 30, 40},
    {ToeIn, -5, 0}, {ToeIn, 5, 40},
    {BrakeBalance, 30, 0}, {BrakeBalance, 50, 20}, {BrakeBalance, 70, 40}, {BrakeBalance, 0, 0},
};

TEST_F(MainDialogTest, SliderEdgeCases)
{
    StartViewer();
    ASSERT_EQ(SliderIdTable.size(), 5u);
    for (const SliderCase& c : SliderEdgeTable) {
        ReplayFixture f = BelievableFixture();
        switch (c.field) {
        case RideHeight: f.rideHeight = static_cast<int16_t>(c.value); break;
        case Stiffness: f.stiffness = c.value; break;
        case Travel: f.travel = static_cast<int16_t>(c.value); break;
        case ToeIn: f.toeIn = static_cast<int16_t>(c.value); break;
        case BrakeBalance: f.brakeBalance = static_cast<int16_t>(c.value); break;
        }
        ASSERT_EQ(LoadReplay(Write("slider.rpl", f).c_str()), 0);
        EXPECT_EQ(SliderPos(SliderIdTable[c.field]), c.shown)
            << "slider " << SliderIdTable[c.field] << " value " << c.value;
    }
}

TEST_F(MainDialogTest, AnyFlagByteOtherThanZeroShowsChecked)
{
    StartViewer();
    const struct {
        int8_t flag;
        int state;
    } cases[] = {{0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_CHECKED}, {-1, BST_CHECKED}, {0, BST_UNCHECKED}};
    for (const auto& c : cases) {
        ReplayFixture f = BelievableFixture();
        f.automatic = c.flag;
        f.damage = c.flag;
        ASSERT_EQ(LoadReplay(Write("flags.rpl", f).c_str()), 0);
        EXPECT_EQ(CheckState(IDC_AUTOMATIC), c.state) << "flag " << int(c.flag);
        EXPECT_EQ(CheckState(IDC_DAMAGE), c.state) << "flag " << int(c.flag);
    }
}

TEST_F(MainDialogTest, NoDirectionShowsAsEmpty)
{
    ReplayFixture f = BelievableFixture();
    f.mirrored = 2;  // not a direction flag: the summary keeps no direction
    StartViewer(Write("nodirection.rpl", f).c_str());
    EXPECT_EQ(ControlText(IDC_DIRECTION), "");
    EXPECT_EQ(ControlText(IDC_TRACK), "Schwarzwald");
}

TEST_F(MainDialogTest, CaptionFromFullPathAndFromBareName)
{
    std::string path = Write("race.rpl", BelievableFixture());
    StartViewer();
    ASSERT_EQ(LoadReplay(path.c_str()), 0);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [race.rpl]");

    SetWindowTextA(MainDialog, "Tarvik");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    int result = LoadReplay("race.rpl");
    SetCurrentDirectoryA(previous);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [race.rpl]");
}

TEST_F(MainDialogTest, StartedWithoutAFileShowsTheEmptyWindow)
{
    StartViewer();
    EXPECT_TRUE(IsWindowVisible(MainDialog));
    EXPECT_EQ(WindowText(MainDialog), "Tarvik");
    for (int id : ValueFieldTable)
        EXPECT_EQ(ControlText(id), "") << "control " << id;
    for (int id : SliderIdTable)
        EXPECT_EQ(SliderPos(id), 0) << "slider " << id;
    EXPECT_EQ(CheckState(IDC_AUTOMATIC), BST_UNCHECKED);
    EXPECT_EQ(CheckState(IDC_DAMAGE), BST_UNCHECKED);
    EXPECT_EQ(RowCount(), 0);
    const char* titles[] = {"Place", "Name", "Car", "Time"};
    for (int column = 0; column < 4; column++)
        EXPECT_EQ(ColumnTitle(column), titles[column]);
    EXPECT_EQ(ColumnTitle(4), "<no column>");
}

TEST_F(MainDialogTest, ColumnsAreAQuarterOfTheListLessFourForTheLast)
{
    StartViewer();
    RECT rect;
    GetWindowRect(GetDlgItem(MainDialog, IDC_RECORDS), &rect);
    const int w = (rect.right - rect.left) / 4;
    EXPECT_GT(w, 0);
    EXPECT_EQ(ColumnWidth(0), w);
    EXPECT_EQ(ColumnWidth(1), w);
    EXPECT_EQ(ColumnWidth(2), w);
    EXPECT_EQ(ColumnWidth(3), w - 4);
}

TEST_F(MainDialogTest, AListFourHundredPixelsWideGetsColumnsOf100And96)
{
    StartViewer();
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 400, 100,
                                MainDialog, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(list);
    InitRecordColumns(list);
    const int expected[] = {100, 100, 100, 96};
    for (int column = 0; column < 4; column++)
        EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0), expected[column]) << column;
    DestroyWindow(list);
}

TEST_F(MainDialogTest, ClientAreaUnderTheMenuBarHoldsTheWholeTemplate)
{
    // The window is sized for the template's 418 x 302 units plus the menu
    // bar, so the " Tuning " box ends 7 units above the client's bottom.
    StartViewer();
    ASSERT_TRUE(GetMenu(MainDialog));
    RECT client;
    GetClientRect(MainDialog, &client);
    RECT units = {0, 0, 418, 302};
    MapDialogRect(MainDialog, &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    RECT box;
    GetWindowRect(GetDlgItem(MainDialog, IDC_TUNING_BOX), &box);
    MapWindowPoints(nullptr, MainDialog, reinterpret_cast<POINT*>(&box), 2);
    // x, y, width and height map one by one, as the dialog manager maps them.
    RECT boxUnits = {7, 131, 404, 164};
    MapDialogRect(MainDialog, &boxUnits);
    EXPECT_EQ(box.bottom, boxUnits.top + boxUnits.bottom);
    EXPECT_LT(box.bottom, client.bottom);
}

TEST_F(MainDialogTest, AMissingPathChangesNothing)
{
    StartViewer(Write("first.rpl", BelievableFixture()).c_str());
    EXPECT_EQ(LoadReplay(dir.File("missing.rpl").c_str()), -1);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [first.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "M.Keller");
    EXPECT_EQ(SliderPos(IDC_BRAKEBALANCE), 25);
    EXPECT_EQ(RowCount(), 8);
}

TEST_F(MainDialogTest, APathThatCannotBeReadShowsNoEarlierValues)
{
    StartViewer(Write("first.rpl", BelievableFixture()).c_str());
    std::string folder = dir.File("folder.rpl");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));

    SendMessageA(RecordList, LVM_DELETEALLITEMS, 0, 0);
    ASSERT_EQ(LoadReplay(folder.c_str()), 0);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [folder.rpl]");
    for (int id : ValueFieldTable) {
        // The numbers of an empty summary read "0"; every text is empty.
        bool number = id >= IDC_DOWNFORCE_LEFT && id <= IDC_TIREPRESSURE_RIGHT;
        EXPECT_EQ(ControlText(id), number ? "0" : "") << "control " << id;
    }
    // Zero values: ride height, travel and toe-in sit mid-way; stiffness and
    // brake balance fall below their spans and are pinned at 0.
    const int expected[] = {20, 0, 20, 20, 0};
    ASSERT_EQ(SliderIdTable.size(), 5u);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(SliderPos(SliderIdTable[i]), expected[i]) << "slider " << SliderIdTable[i];
    EXPECT_EQ(CheckState(IDC_DAMAGE), BST_UNCHECKED);
    ASSERT_EQ(RowCount(), 8);
    EXPECT_EQ(Cell(7, 0), "8");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(Cell(0, 3), "");
}

TEST_F(MainDialogTest, EachLoadShowsExactlyTheEightRowsOfItsFile)
{
    StartViewer(Write("first.rpl", BelievableFixture()).c_str());
    ReplayFixture second = DistinctFixture();
    ASSERT_EQ(LoadReplay(Write("second.rpl", second).c_str()), 0);
    ASSERT_EQ(RowCount(), 8);
    EXPECT_EQ(Cell(0, 3), "01:32:34");  // the second file, first table
    EXPECT_EQ(Cell(7, 0), "8");
}

}  // namespace
