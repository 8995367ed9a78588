// The controls of a resizable window that follow its size: each moved
// right by the change in width, or grown by it (and by the change in
// height), and the status bar along its bottom.
#ifndef TARVIK_ANCHORED_CONTROLS_H
#define TARVIK_ANCHORED_CONTROLS_H

#include <windows.h>

#include <vector>

struct Anchor {
    int id;
    bool moveRight;
    bool growWide;
    bool growTall;
};

struct AnchoredLayout {
    const Anchor* anchors = nullptr;
    int count = 0;
    int statusId = 0;         // the status bar
    std::vector<RECT> start;  // each control's place when remembered
    SIZE client = {};         // the window's client size then
};

// Sets layout up for window: anchors (count of them) and the status bar
// statusId, and where the controls are now (RememberAnchors).
void AnchorControls(HWND window, AnchoredLayout& layout, const Anchor* anchors, int count, int statusId);

// Remembers where layout's controls are now; a control that grows tall
// ends above the status bar, whatever the template says.
void RememberAnchors(HWND window, AnchoredLayout& layout);

// Moves and sizes the controls for the window's client size now, and the
// status bar along its bottom.
void FollowAnchors(HWND window, const AnchoredLayout& layout);

#endif
