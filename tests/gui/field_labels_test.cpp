// The main dialog's own labels against the table of fields: each field's
// label is a label of the real dialog, each label of the dialog is a field's
// or a group's (or one of the few that name neither), and the record list's
// columns are the record fields' names. Read back from the controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_table.h"
#include "gui_support.h"
#include "viewer_test.h"
#include "viewer.h"

namespace {

class FieldLabelsTest : public ViewerTest {};

// A label of the dialog: a static's text, or a group box's without the
// spaces around it (" Tuning ").
struct Label {
    std::wstring text;
    bool groupBox;
};

std::wstring Trimmed(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return L"";
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

BOOL CALLBACK CollectLabel(HWND control, LPARAM param)
{
    std::vector<Label>* labels = reinterpret_cast<std::vector<Label>*>(param);
    wchar_t className[32] = L"";
    GetClassNameW(control, className, 32);
    bool isStatic = lstrcmpiW(className, L"Static") == 0;
    bool groupBox = lstrcmpiW(className, L"Button") == 0 &&
                    (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    std::wstring text = WideWindowText(control);
    if ((isStatic || groupBox) && !text.empty())
        labels->push_back(Label{groupBox ? Trimmed(text) : text, groupBox});
    return TRUE;
}

// The labels of the dialog as it stands, the value fields empty.
std::vector<Label> DialogLabels()
{
    std::vector<Label> labels;
    EnumChildWindows(MainDialog, CollectLabel, reinterpret_cast<LPARAM>(&labels));
    return labels;
}

// A table text (Windows-1252) as the window's UTF-16.
std::wstring Wide(const char* text)
{
    wchar_t wide[256] = L"";
    MultiByteToWideChar(1252, 0, text, -1, wide, 256);
    return wide;
}

bool HasLabel(const std::vector<Label>& labels, const std::wstring& text)
{
    for (const Label& label : labels) {
        if (label.text == text)
            return true;
    }
    return false;
}

std::string Narrow(const std::wstring& text)
{
    char narrow[256] = "";
    WideCharToMultiByte(1252, 0, text.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// Labels of the dialog that belong to no field and no group: the ends of
// the brake balance slider.
const wchar_t* const OtherLabelTable[] = {L"Rear", L"Front"};

const FieldGroup GroupTable[] = {FieldGroup::Trackinfo, FieldGroup::Tuning, FieldGroup::GearRatios,
                                 FieldGroup::Records};

TEST_F(FieldLabelsTest, EveryFieldsLabelIsALabelOfTheDialog)
{
    StartViewer();
    std::vector<Label> labels = DialogLabels();
    ASSERT_FALSE(labels.empty());
    int labelled = 0;
    for (const FieldRow& row : FieldRows()) {
        if (!row.label)
            continue;
        labelled++;
        EXPECT_TRUE(HasLabel(labels, Wide(row.label))) << row.name << ": no label \"" << row.label << "\"";
    }
    EXPECT_GT(labelled, 0);
    for (FieldGroup group : GroupTable)
        EXPECT_TRUE(HasLabel(labels, Wide(FieldGroupName(group)))) << "group " << FieldGroupName(group);
}

TEST_F(FieldLabelsTest, EveryLabelOfTheDialogIsAFieldsOrAGroups)
{
    StartViewer();
    for (const Label& label : DialogLabels()) {
        bool known = false;
        for (const FieldRow& row : FieldRows())
            known = known || (row.label && Wide(row.label) == label.text);
        for (FieldGroup group : GroupTable)
            known = known || Wide(FieldGroupName(group)) == label.text;
        for (const wchar_t* other : OtherLabelTable)
            known = known || label.text == other;
        EXPECT_TRUE(known) << (label.groupBox ? "group box \"" : "label \"") << Narrow(label.text) << "\"";
    }
}

// "Record 1 Name" -> "Name".
std::string LastWord(const char* name)
{
    std::string text = name;
    return text.substr(text.rfind(' ') + 1);
}

TEST_F(FieldLabelsTest, RecordColumnsAreTheRecordFieldsNames)
{
    // Column 0 is the place; then one column per field of a record, in the
    // table's order.
    std::vector<std::string> words;
    for (const FieldRow& row : FieldRows()) {
        if (row.place == 0 && row.role == FieldRole::Shown)
            words.push_back(LastWord(row.name));
    }
    ASSERT_EQ(words.size(), 3u);
    StartViewer();
    EXPECT_EQ(ColumnTitle(0), "Place");
    for (size_t k = 0; k < words.size(); k++)
        EXPECT_EQ(ColumnTitle(static_cast<int>(k) + 1), words[k]) << "column " << k + 1;
    EXPECT_EQ(ColumnTitle(static_cast<int>(words.size()) + 1), "<no column>");
}

}  // namespace
