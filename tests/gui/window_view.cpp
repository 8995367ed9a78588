#include "window_view.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include "fixture_writer.h"
#include "hostile_files.h"
#include "replay_layout.h"
#include "resource.h"

namespace {

struct NamedControl {
    int id;
    const char* name;
};

const NamedControl TextControlTable[] = {
    {IDC_TRACK, "track"},
    {IDC_DRIVER, "driver"},
    {IDC_CAR, "car"},
    {IDC_DIRECTION, "direction"},
    {IDC_LAPS, "laps"},
    {IDC_GEAR1, "gear 1"},
    {IDC_GEAR2, "gear 2"},
    {IDC_GEAR3, "gear 3"},
    {IDC_GEAR4, "gear 4"},
    {IDC_GEAR5, "gear 5"},
    {IDC_GEAR6, "gear 6"},
    {IDC_REVERSE, "reverse"},
    {IDC_FINAL, "final"},
    {IDC_DOWNFORCE_LEFT, "downforce left"},
    {IDC_DOWNFORCE_RIGHT, "downforce right"},
    {IDC_TIREPRESSURE_LEFT, "tire pressure left"},
    {IDC_TIREPRESSURE_RIGHT, "tire pressure right"},
};

const int NumberControlTable[] = {IDC_DOWNFORCE_LEFT, IDC_DOWNFORCE_RIGHT, IDC_TIREPRESSURE_LEFT,
                                  IDC_TIREPRESSURE_RIGHT};

const NamedControl SliderControlTable[] = {
    {IDC_RIDEHEIGHT, "ride height"},
    {IDC_STIFFNESS, "stiffness"},
    {IDC_TRAVEL, "travel"},
    {IDC_TOEIN, "toe-in"},
    {IDC_BRAKEBALANCE, "brake balance"},
};

const NamedControl CheckControlTable[] = {
    {IDC_AUTOMATIC, "automatic"},
    {IDC_DAMAGE, "damage"},
};

const char* const ColumnNameTable[4] = {"place", "name", "car", "time"};

std::string ItemText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The record list's cells. The message carries pointers, so the item and
// its text live in the memory of the list's own process, this one or
// tarvik.exe's: one way for both.
std::vector<Row> ReadRows(HWND list)
{
    std::vector<Row> rows;
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) {
        ADD_FAILURE() << "cannot open the list's process";
        return rows;
    }
    const int TextRoom = 512;
    char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + TextRoom,
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; remote && row < count && row < RowReadLimit; row++) {
        Row cells;
        for (int column = 0; column < 4; column++) {
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = remote + sizeof item;
            item.cchTextMax = TextRoom;
            char text[TextRoom] = "";
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            WriteProcessMemory(process, remote + sizeof item, text, 1, nullptr);
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
            ReadProcessMemory(process, remote + sizeof item, text, TextRoom, nullptr);
            text[TextRoom - 1] = '\0';
            cells[column] = text;
        }
        rows.push_back(cells);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return rows;
}

// Eight rows of one name, car and time.
std::vector<Row> SameRows(const std::string& name, const std::string& car, const std::string& time)
{
    std::vector<Row> rows;
    for (int k = 0; k < 8; k++)
        rows.push_back({std::to_string(k + 1), name, car, time});
    return rows;
}

// Values that are all zero: ride height, travel and toe-in sit mid-way;
// stiffness and brake balance fall below their spans and pin at 0.
void ZeroSliders(WindowView& v)
{
    const int zero[] = {20, 0, 20, 20, 0};
    for (int i = 0; i < 5; i++)
        v.sliders[SliderControlTable[i].id] = zero[i];
}

}  // namespace

// Gear labels in the order the gear pass fills them, with where each lies.
const GearControl GearControlTable[GearCount] = {
    {IDC_GEAR1, Layout::FirstGear},
    {IDC_GEAR2, Layout::FirstGear + Layout::GearStride},
    {IDC_GEAR3, Layout::FirstGear + 2 * Layout::GearStride},
    {IDC_GEAR4, Layout::FirstGear + 3 * Layout::GearStride},
    {IDC_GEAR5, Layout::FirstGear + 4 * Layout::GearStride},
    {IDC_GEAR6, Layout::FirstGear + 5 * Layout::GearStride},
    {IDC_REVERSE, Layout::ReverseGear},
    {IDC_FINAL, Layout::FinalDrive},
};

WindowView ReadView(HWND dialog)
{
    WindowView view;
    char caption[512] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    view.caption = caption;
    for (const NamedControl& c : TextControlTable)
        view.texts[c.id] = ItemText(dialog, c.id);
    for (const NamedControl& c : SliderControlTable)
        view.sliders[c.id] = static_cast<int>(SendDlgItemMessageA(dialog, c.id, TBM_GETPOS, 0, 0));
    for (const NamedControl& c : CheckControlTable)
        view.checks[c.id] = static_cast<int>(SendDlgItemMessageA(dialog, c.id, BM_GETCHECK, 0, 0));
    HWND list = GetDlgItem(dialog, IDC_RECORDS);
    view.rowCount = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    view.rows = ReadRows(list);
    return view;
}

std::string Shown(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string ViewDiff(const WindowView& want, const WindowView& got)
{
    std::string out;
    auto differ = [&out](const std::string& what, const std::string& w, const std::string& g) {
        if (w != g)
            out += what + ": want " + w + ", got " + g + "\n";
    };
    differ("caption", Shown(want.caption), Shown(got.caption));
    for (const NamedControl& c : TextControlTable)
        differ(c.name, Shown(want.texts.at(c.id)), Shown(got.texts.at(c.id)));
    for (const NamedControl& c : SliderControlTable)
        differ(std::string(c.name) + " slider", std::to_string(want.sliders.at(c.id)),
               std::to_string(got.sliders.at(c.id)));
    for (const NamedControl& c : CheckControlTable)
        differ(std::string(c.name) + " check", std::to_string(want.checks.at(c.id)),
               std::to_string(got.checks.at(c.id)));
    differ("rows", std::to_string(want.rows.size()), std::to_string(got.rowCount));
    for (size_t r = 0; r < want.rows.size() && r < got.rows.size(); r++) {
        for (int column = 0; column < 4; column++) {
            differ("row " + std::to_string(r + 1) + " " + ColumnNameTable[column],
                   Shown(want.rows[r][column]), Shown(got.rows[r][column]));
        }
    }
    return out;
}

std::string Caption(const std::string& name)
{
    return "Tarvik : [" + name + "]";
}

WindowView InitialView()
{
    WindowView v;
    v.caption = "Tarvik";
    for (const NamedControl& c : TextControlTable)
        v.texts[c.id] = "";
    for (const NamedControl& c : SliderControlTable)
        v.sliders[c.id] = 0;
    for (const NamedControl& c : CheckControlTable)
        v.checks[c.id] = BST_UNCHECKED;
    return v;
}

WindowView ResetView(const std::string& caption)
{
    WindowView v = InitialView();
    v.caption = caption;
    for (int id : NumberControlTable)
        v.texts[id] = "0";
    ZeroSliders(v);
    v.rows = SameRows("", "", "");
    return v;
}

// A 0-byte file: every field reads as zero bytes. Direction "Forward", laps
// and times zero, and no gear label: the 1st gear is cut by the file's end.
WindowView EmptyFileView(const std::string& caption)
{
    WindowView v = ResetView(caption);
    v.texts[IDC_DIRECTION] = "Forward";
    v.texts[IDC_LAPS] = "0";
    v.rows = SameRows("", "", "00:00:00");
    return v;
}

// The believable fixture: second time table (selector 0).
WindowView BelievableView(const std::string& caption)
{
    WindowView v = InitialView();
    v.caption = caption;
    const std::pair<int, const char*> texts[] = {
        {IDC_TRACK, "Schwarzwald"},
        {IDC_DRIVER, "M.Keller"},
        {IDC_CAR, "Lancia Stratos"},
        {IDC_DIRECTION, "Forward"},
        {IDC_LAPS, "3"},
        {IDC_GEAR1, "0.05"},
        {IDC_GEAR2, "-0.10"},
        {IDC_GEAR3, "0.15"},
        {IDC_GEAR4, "0.00"},
        {IDC_GEAR5, "-0.25"},
        {IDC_GEAR6, "0.30"},
        {IDC_REVERSE, "-0.05"},
        {IDC_FINAL, "0.10"},
        {IDC_DOWNFORCE_LEFT, "12"},
        {IDC_DOWNFORCE_RIGHT, "9"},
        {IDC_TIREPRESSURE_LEFT, "31"},
        {IDC_TIREPRESSURE_RIGHT, "29"},
    };
    for (const auto& t : texts)
        v.texts[t.first] = t.second;
    // Ride height -4, stiffness 72089, travel 6, toe-in 2, brake balance 55.
    const int sliders[] = {16, 19, 24, 28, 25};
    for (int i = 0; i < 5; i++)
        v.sliders[SliderControlTable[i].id] = sliders[i];
    v.checks[IDC_DAMAGE] = BST_CHECKED;
    v.rows = {
        {"1", "Anna Lindqvist", "Peugeot 205 T16", "01:35:62"},
        {"2", "M.Keller", "Lancia Stratos", "01:36:89"},
        {"3", "J. Dupont", "Renault 5 Turbo", "01:37:73"},
        {"4", "Sofia Rossi", "Audi Quattro", "01:38:59"},
        {"5", "T. Haas", "Ford RS200", "01:39:96"},
        {"6", "Erik Berg", "Lancia 037", "01:40:81"},
        {"7", "C. Moreau", "Peugeot 205 T16", "01:42:07"},
        {"8", "P. Novak", "Mitsubishi Lancer", "01:43:28"},
    };
    return v;
}

// Every byte 0xFF: every text fills its field with 0xFF (the track is no
// row of the table and shows as stored), every number is -1, which names no
// direction and no gear ratio (the labels stop at the 1st gear), and a flag
// of -1 shows checked.
WindowView AllFFView(const std::string& caption)
{
    WindowView v = InitialView();
    v.caption = caption;
    v.texts[IDC_TRACK] = std::string(Layout::TrackIdWidth, '\xFF');
    v.texts[IDC_DRIVER] = std::string(Layout::DriverNameWidth, '\xFF');
    v.texts[IDC_CAR] = std::string(Layout::CarNameWidth, '\xFF');
    v.texts[IDC_LAPS] = "-1";
    for (int id : NumberControlTable)
        v.texts[id] = "-1";
    // Ride height, travel and toe-in -1: 19, 19.33 and 16; stiffness and
    // brake balance below their spans.
    const int sliders[] = {19, 0, 19, 16, 0};
    for (int i = 0; i < 5; i++)
        v.sliders[SliderControlTable[i].id] = sliders[i];
    for (const NamedControl& c : CheckControlTable)
        v.checks[c.id] = BST_CHECKED;
    const std::string ff32(Layout::RecordTextWidth, '\xFF');
    v.rows = SameRows(ff32, ff32, "-00:00:01");
    return v;
}

// Texts that fill their fields without a NUL, each followed by more text:
// each shows its field's whole width and not one byte more.
WindowView TextsWithoutNulView(const std::string& caption)
{
    ReplayFixture f = FullWidthTextFixture();
    WindowView v = BelievableView(caption);
    v.texts[IDC_TRACK] = f.trackId;  // 12 bytes: no row of the table, shown as stored
    v.texts[IDC_DRIVER] = f.driver;
    v.texts[IDC_CAR] = f.car;
    for (int k = 0; k < 8; k++) {
        v.rows[k][1] = f.records[k].name;
        v.rows[k][2] = f.records[k].car;
    }
    return v;
}
