// The main dialog: its set-up, the record list and the one function that
// copies the ReplaySummary into the controls.
#include "viewer.h"

#include <commctrl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "caption.h"
#include "replay_summary.h"
#include "resource.h"
#include "tuning_slider.h"

HWND RecordList;

namespace {

const int ColumnCount = 4;
const int ColumnTitleSize = 30;
const int TickFrequency = 2;
const int NumberTextSize = 12;  // "-2147483648" and a NUL
// The last column is this much narrower than the others.
const int LastColumnTrim = 4;

const int ColumnTitleTable[ColumnCount] = {IDS_PLACE, IDS_NAME, IDS_CAR, IDS_TIME};

struct SliderControl {
    int id;
    TuningSlider slider;
};

const SliderControl SliderTable[TuningSliderCount] = {
    {IDC_RIDEHEIGHT, RideHeightSlider},
    {IDC_STIFFNESS, StiffnessSlider},
    {IDC_TRAVEL, TravelSlider},
    {IDC_TOEIN, ToeInSlider},
    {IDC_BRAKEBALANCE, BrakeBalanceSlider},
};

// Gear labels in GearTable order: 1st to 6th gear, reverse, final drive.
const int GearLabelTable[GearCount] = {
    IDC_GEAR1, IDC_GEAR2, IDC_GEAR3, IDC_GEAR4, IDC_GEAR5, IDC_GEAR6, IDC_REVERSE, IDC_FINAL,
};

struct NumberControl {
    int id;
    const int32_t* value;
};

const NumberControl NumberTable[] = {
    {IDC_DOWNFORCE_LEFT, &Summary.downforceLeft},
    {IDC_DOWNFORCE_RIGHT, &Summary.downforceRight},
    {IDC_TIREPRESSURE_LEFT, &Summary.tirePressureLeft},
    {IDC_TIREPRESSURE_RIGHT, &Summary.tirePressureRight},
};

void SetText(int id, const char* text)
{
    SendDlgItemMessageA(MainDialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int32_t SliderValue(TuningSlider slider)
{
    switch (slider) {
    case RideHeightSlider:
        return Summary.rideHeight;
    case StiffnessSlider:
        return Summary.stiffness;
    case TravelSlider:
        return Summary.travel;
    case ToeInSlider:
        return Summary.toeIn;
    case BrakeBalanceSlider:
        return Summary.brakeBalance;
    default:
        return 0;
    }
}

// Any flag byte other than 0 shows as checked.
WPARAM CheckState(int8_t flag)
{
    return flag != 0 ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

INT_PTR OnMainDialogInit(HWND dialog)
{
    RecordList = GetDlgItem(dialog, IDC_RECORDS);
    InitRecordColumns(RecordList);
    for (const SliderControl& control : SliderTable) {
        SendDlgItemMessageA(dialog, control.id, TBM_SETRANGE, TRUE, MAKELPARAM(0, SliderScale));
        SendDlgItemMessageA(dialog, control.id, TBM_SETTICFREQ, TickFrequency, 0);
    }
    return TRUE;
}

void InitRecordColumns(HWND list)
{
    RECT rect;
    GetWindowRect(list, &rect);
    const int width = (rect.right - rect.left) / ColumnCount;
    for (int column = 0; column < ColumnCount; column++) {
        char title[ColumnTitleSize];
        if (LoadStringA(AppInstance, ColumnTitleTable[column], title, ColumnTitleSize) <= 0)
            title[0] = '\0';
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.fmt = LVCFMT_LEFT;
        lvc.cx = column == ColumnCount - 1 ? width - LastColumnTrim : width;
        lvc.pszText = title;
        lvc.iSubItem = column;
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&lvc));
    }
}

void SetRecordCell(HWND list, int row, int column, const char* text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, column == 0 ? LVM_INSERTITEMA : LVM_SETITEMA, 0,
                 reinterpret_cast<LPARAM>(&item));
}

void ShowSummary()
{
    SetText(IDC_TRACK, Summary.trackName);
    SetText(IDC_DRIVER, Summary.driverName);
    SetText(IDC_CAR, Summary.carName);
    SetText(IDC_DIRECTION, Summary.direction ? Summary.direction : "");
    SetText(IDC_LAPS, Summary.lapsText);

    for (int k = 0; k < GearCount; k++)
        SetText(GearLabelTable[k], Summary.gearLabels[k]);

    for (const NumberControl& number : NumberTable) {
        char text[NumberTextSize];
        snprintf(text, sizeof text, "%d", static_cast<int>(*number.value));
        SetText(number.id, text);
    }

    // The unclamped position: the trackbar pins it into its range.
    for (const SliderControl& control : SliderTable) {
        int pos = TuningSliderPos(control.slider, SliderValue(control.slider));
        SendDlgItemMessageA(MainDialog, control.id, TBM_SETPOS, TRUE, pos);
    }

    SendDlgItemMessageA(MainDialog, IDC_AUTOMATIC, BM_SETCHECK, CheckState(Summary.automaticFlag), 0);
    SendDlgItemMessageA(MainDialog, IDC_DAMAGE, BM_SETCHECK, CheckState(Summary.damageFlag), 0);

    // The rows go in with the list's redrawing off: one repaint and one
    // scroll-bar update for the eight rows instead of one for each cell.
    SendMessageA(RecordList, WM_SETREDRAW, FALSE, 0);
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& record = Summary.records[k];
        char place[NumberTextSize];
        snprintf(place, sizeof place, "%d", k + 1);
        SetRecordCell(RecordList, k, 0, place);
        SetRecordCell(RecordList, k, 1, record.name);
        SetRecordCell(RecordList, k, 2, record.car);
        SetRecordCell(RecordList, k, 3, record.timeText);
    }
    SendMessageA(RecordList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(RecordList, nullptr, TRUE);
}

int LoadReplay(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return -1;

    char caption[CaptionSize];
    FormatCaption(path, caption);
    SendMessageA(MainDialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));

    // A path that exists but cannot be read (a directory, a locked file, a
    // file gone since the check) must not show an earlier file's values
    // under this file's caption.
    if (LoadReplaySummary(path) != 0)
        ResetReplaySummary();
    ShowSummary();
    return 0;
}

void LoadReplayAfresh(const char* path)
{
    SendMessageA(RecordList, LVM_DELETEALLITEMS, 0, 0);
    LoadReplay(path);
}
