// The time chart on its own, in a window of the test's: where it puts each
// point (read back with ChartGetPointPlace), its axes' labels (ChartGetLabel)
// inside the window and apart at several sizes, a click on a point told to
// the parent, and its picture for the clipboard. Run at 96 and at 144 DPI.
#include <windows.h>

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "gui_support.h"
#include "time_chart.h"
#include "wide_text.h"

namespace {

const int64_t Day = 86400;
const int64_t May2026 = 1777593600;  // 2026-05-01 00:00 UTC

std::vector<int> Clicked;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const ChartClick* click = reinterpret_cast<const ChartClick*>(lParam);
        if (click->header.code == ChartPointClicked)
            Clicked.push_back(click->point);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class TimeChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterTimeChart());
        WNDCLASSW type = {};
        type.lpfnWndProc = ParentProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"TimeChartTestParent";
        RegisterClassW(&type);
        parent = CreateWindowExW(0, L"TimeChartTestParent", L"chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                                 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(parent);
        chart = CreateWindowExW(0, TimeChartClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 300, parent,
                                reinterpret_cast<HMENU>(7), GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(chart);
        SendMessageW(chart, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        Clicked.clear();
    }
    void TearDown() override { DestroyWindow(parent); }

    void Show(const std::vector<ChartPoint>& points)
    {
        SendMessageW(chart, ChartSetPoints, points.size(), reinterpret_cast<LPARAM>(points.data()));
        UpdateWindow(chart);
    }

    void Resize(int width, int height)
    {
        SetWindowPos(chart, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        UpdateWindow(chart);
    }

    bool Place(int point, POINT& at)
    {
        return SendMessageW(chart, ChartGetPointPlace, point, reinterpret_cast<LPARAM>(&at)) != 0;
    }

    std::vector<ChartLabel> Labels()
    {
        std::vector<ChartLabel> labels;
        ChartLabel label;
        while (SendMessageW(chart, ChartGetLabel, labels.size(), reinterpret_cast<LPARAM>(&label)))
            labels.push_back(label);
        return labels;
    }

    HWND parent = nullptr;
    HWND chart = nullptr;
};

// Six runs over two months, the second without a time; bests at 0, 2, 4.
std::vector<ChartPoint> Runs()
{
    return {
        {May2026, 5800, true},           {May2026 + 3 * Day, -1, false},
        {May2026 + 10 * Day, 5700, true}, {May2026 + 20 * Day, 5900, false},
        {May2026 + 40 * Day, 5600, true}, {May2026 + 60 * Day, 5650, false},
    };
}

bool Inside(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Inside(const RECT& outer, POINT at)
{
    return at.x >= outer.left && at.x < outer.right && at.y >= outer.top && at.y < outer.bottom;
}

TEST_F(TimeChartTest, PlacesLaterDatesRightAndFasterTimesLower)
{
    Show(Runs());
    std::vector<POINT> places;
    for (int point : {0, 2, 3, 4, 5}) {
        POINT at;
        ASSERT_TRUE(Place(point, at)) << point;
        places.push_back(at);
    }
    POINT none;
    EXPECT_FALSE(Place(1, none)) << "a point without a time has no place";
    EXPECT_FALSE(Place(6, none));
    for (size_t k = 1; k < places.size(); k++)
        EXPECT_GT(places[k].x, places[k - 1].x) << k;
    // The slower a time, the higher it is drawn (y grows downwards).
    EXPECT_LT(places[0].y, places[1].y) << "5800 above 5700";
    EXPECT_GT(places[0].y, places[2].y) << "5800 below 5900";
    EXPECT_LT(places[1].y, places[3].y) << "5700 above 5600";
    EXPECT_GT(places[3].y, places[4].y) << "5600 below 5650";
}

TEST_F(TimeChartTest, KeepsEveryLabelAndPointInsideAndApartAtEverySize)
{
    struct Case {
        int width, height;
        std::vector<ChartPoint> points;
    };
    std::vector<ChartPoint> oneDay = {{May2026, 5800, true}, {May2026 + 3600, 5790, true},
                                      {May2026 + 7200, 5810, false}};
    std::vector<ChartPoint> years;
    for (int k = 0; k < 40; k++)
        years.push_back({May2026 - 3650 * Day + k * 91 * Day, 5000 + (k * 37) % 900, k == 0});
    std::vector<ChartPoint> single = {{May2026, 6000, true}};
    // What a hostile file may hold: dates before 1601 and past 9999, the
    // longest time there is beside none at all.
    std::vector<ChartPoint> extreme = {{-20000000000LL, 0, true},
                                       {May2026, 2147483647, false},
                                       {400000000000LL, 1, true}};
    const Case cases[] = {
        {600, 300, Runs()}, {240, 140, Runs()}, {900, 500, years}, {300, 160, years},
        {500, 220, oneDay}, {400, 200, single}, {600, 300, extreme}, {240, 140, extreme},
    };
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        Show(c.points);
        RECT client;
        GetClientRect(chart, &client);
        std::vector<ChartLabel> labels = Labels();
        int times = 0;
        int dates = 0;
        for (size_t k = 0; k < labels.size(); k++) {
            std::wstring text = labels[k].text;
            EXPECT_TRUE(Inside(client, labels[k].place)) << c.width << "x" << c.height << " " << WideToUtf8(text);
            for (size_t j = 0; j < k; j++) {
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &labels[k].place, &labels[j].place))
                    << c.width << "x" << c.height << ": " << WideToUtf8(text) << " on "
                    << WideToUtf8(labels[j].text);
            }
            // mm:ss:hh, the minutes as many digits as they take.
            bool time = text.size() >= 8 && text[text.size() - 3] == L':' && text[text.size() - 6] == L':';
            bool date = (text.size() == 10 && text[4] == L'-' && text[7] == L'-') ||
                        (text.size() == 11 && text[2] == L'-' && text[8] == L':');
            EXPECT_TRUE(time || date) << WideToUtf8(text);
            times += time;
            dates += date;
        }
        EXPECT_GE(times, 2) << c.width << "x" << c.height;
        EXPECT_GE(dates, 1) << c.width << "x" << c.height;
        for (size_t p = 0; p < c.points.size(); p++) {
            POINT at;
            if (c.points[p].ticks >= 0) {
                ASSERT_TRUE(Place(static_cast<int>(p), at));
                EXPECT_TRUE(Inside(client, at)) << c.width << "x" << c.height << " point " << p;
            }
        }
    }
}

TEST_F(TimeChartTest, LabelsTheTimesAroundThePointsAndTheirDates)
{
    Show(Runs());
    std::vector<std::wstring> times;
    std::vector<std::wstring> dates;
    for (const ChartLabel& label : Labels())
        (std::wstring(label.text).find(L':') != std::wstring::npos ? times : dates).push_back(label.text);
    ASSERT_FALSE(times.empty());
    // 5600 ticks is 01:27:50, 5900 is 01:32:18: the labels span them.
    EXPECT_LE(times.front(), std::wstring(L"01:27:50"));
    EXPECT_GE(times.back(), std::wstring(L"01:32:18"));
    ASSERT_FALSE(dates.empty());
    EXPECT_GE(dates.front(), std::wstring(L"2026-04-30"));
    EXPECT_LE(dates.back(), std::wstring(L"2026-07-01"));
    for (size_t k = 1; k < dates.size(); k++)
        EXPECT_LT(dates[k - 1], dates[k]);
}

TEST_F(TimeChartTest, AClickOnAPointTellsTheParentWhichOne)
{
    Show(Runs());
    for (int point : {0, 3, 5}) {
        POINT at;
        ASSERT_TRUE(Place(point, at));
        Clicked.clear();
        SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x + 1, at.y - 1));
        EXPECT_EQ(Clicked, std::vector<int>{point});
    }
    Clicked.clear();
    SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_TRUE(Clicked.empty()) << "a click far from every point chooses none";
}

TEST_F(TimeChartTest, ItsPictureIsTheChartAtItsSize)
{
    Show(Runs());
    std::vector<unsigned char> dib = ChartPicture(chart);
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, dib.data(), sizeof header);
    RECT client;
    GetClientRect(chart, &client);
    EXPECT_EQ(header.biWidth, client.right);
    EXPECT_EQ(header.biHeight, client.bottom);
    EXPECT_EQ(header.biBitCount, 24);
    size_t stride = (static_cast<size_t>(header.biWidth) * 3 + 3) & ~static_cast<size_t>(3);
    ASSERT_EQ(dib.size(), sizeof header + stride * header.biHeight);
    auto pixel = [&](POINT at) {
        const unsigned char* p = dib.data() + sizeof header + stride * (header.biHeight - 1 - at.y) + at.x * 3;
        return RGB(p[2], p[1], p[0]);
    };
    COLORREF background = GetSysColor(COLOR_WINDOW);
    POINT corner = {client.right - 2, 1};
    EXPECT_EQ(pixel(corner), background);
    // Each point is drawn where the chart says it is.
    for (int point : {0, 2, 3, 4, 5}) {
        POINT at;
        ASSERT_TRUE(Place(point, at));
        EXPECT_NE(pixel(at), background) << point;
    }
}

}  // namespace
