// Controls that follow their window's size.
#include "anchored_controls.h"

void RememberAnchors(HWND window, AnchoredLayout& layout)
{
    RECT client;
    GetClientRect(window, &client);
    RECT status;
    GetWindowRect(GetDlgItem(window, layout.statusId), &status);
    int statusHeight = status.bottom - status.top;
    layout.client.cx = client.right;
    layout.client.cy = client.bottom;
    layout.start.assign(static_cast<size_t>(layout.count), RECT());
    for (int k = 0; k < layout.count; k++) {
        RECT r;
        GetWindowRect(GetDlgItem(window, layout.anchors[k].id), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        if (layout.anchors[k].growTall)
            r.bottom = client.bottom - statusHeight - 2;
        layout.start[static_cast<size_t>(k)] = r;
    }
}

void FollowAnchors(HWND window, const AnchoredLayout& layout)
{
    RECT client;
    GetClientRect(window, &client);
    int dx = client.right - layout.client.cx;
    int dy = client.bottom - layout.client.cy;
    SendDlgItemMessageW(window, layout.statusId, WM_SIZE, 0, 0);
    for (size_t k = 0; k < layout.start.size(); k++) {
        const Anchor& anchor = layout.anchors[k];
        RECT r = layout.start[k];
        if (anchor.moveRight)
            OffsetRect(&r, dx, 0);
        if (anchor.growWide)
            r.right += dx;
        if (anchor.growTall)
            r.bottom += dy;
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
        MoveWindow(GetDlgItem(window, anchor.id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void AnchorControls(HWND window, AnchoredLayout& layout, const Anchor* anchors, int count, int statusId)
{
    layout.anchors = anchors;
    layout.count = count;
    layout.statusId = statusId;
    RememberAnchors(window, layout);
}
