#pragma once
// The common base of the bars around the document windows: the ribbons and the message bar
// (child windows of the main frame, docked on its edges) and the toolboxes (floating tool
// windows).

#include "shell/WindowObject.h"

constexpr char RibbonClass[] = "PN30RIBBON";
constexpr char ToolboxClass[] = "PN30TOOLBOX";

enum BarKind : int
{
    BarRibbon = 0,
    BarToolbox = 1,
    BarToolboxSideways = 2,
};

enum BarSide : int
{
    BarSideTop = 0,
    BarSideBottom = 1,
    BarSideLeft = 2,
    BarSideRight = 3,
};

class BarWindow : public WindowObject
{
public:
    explicit BarWindow(int kind) : kind_(kind) {}

    int Kind() const { return kind_; }
    bool IsToolbox() const { return kind_ != BarRibbon; }
    bool IsShown() const { return shown_; }
    bool VisibleSetting() const { return visibleSetting_; }
    void SetVisibleSetting(bool visible) { visibleSetting_ = visible; }
    void SetShown(bool shown);

    // Takes the room of the side from the rectangle (the window overlaps the frame's edge by
    // one pixel); hidden when the user does not want it or the rectangle is too small.
    void Dock(RECT* rect, int side, int thickness);

    // "PN30RIBBON" and "PN30TOOLBOX", once; false when either cannot be registered.
    static bool RegisterClasses();
    // A ribbon's child window of the main frame; false when it cannot be made.
    bool CreateRibbonWindow();

protected:
    // The black frame of a docked bar and the face inside it.
    void PaintRibbonFace(HDC dc);

    int kind_;
    bool shown_ = false;
    bool visibleSetting_ = false;
    HDC paintDc_ = nullptr;
};
