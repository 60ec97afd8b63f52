#pragma once
// A ribbon or a toolbox of command buttons on a grid of button units. A click runs the
// button's command through the router; icon buttons show their command's state; with CTRL
// held, presses customise the bar (in customise mode), and its layout is kept in "pn.ini".

#include "shell/BarWindow.h"

#include <vector>

struct CallRecord;
struct StandardButton;

enum BarButtonType : int
{
    BarButtonIcon = 0,
    BarButtonText = 1,
    BarButtonVerticalText = 2,
};

struct BarButton
{
    int type;
    StandardButton* standard; // icon buttons
    char* text;               // text buttons: owned, at most 40 bytes
    int command;
    int x, y, width, height; // in units
    int pressed;
};

// A default layout: codes 0..36 place standard buttons; the others are listed in ButtonBar.cpp.
typedef const int* DefaultBarLayout;

constexpr int BarButtonLimit = 200;
constexpr int BarTextCapacity = 41;
// Four keys hold 200 calls; a fifth takes what a full bar has beyond them, and readers that
// know only four leave it alone.
constexpr int BarLayoutKeyCount = 5;
constexpr int BarStandardKeyCount = 4;
constexpr int BarCallsPerKey = 50;

enum BarPressState : int
{
    BarNotPressed = 0,
    BarButtonPressed = 1,
    BarCustomDrag = 2,
};

class ButtonBar : public BarWindow
{
public:
    ButtonBar(int kind, const char* keyBase, const char* displayName, DefaultBarLayout layout);
    ~ButtonBar() override;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The toolbox's window from its template; false when it cannot be made.
    bool CreateToolboxWindow();

    const char* KeyBase() const { return keyBase_; }
    const char* DisplayName() const { return displayName_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsCustomizable() const { return customizable_; }
    void SetCustomizable(bool customizable) { customizable_ = customizable; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    DefaultBarLayout GetDefaultLayout() const { return defaultLayout_; }
    int ButtonCount() const { return int(buttons_.size()); }
    const BarButton& ButtonAt(int index) const { return buttons_[size_t(index)]; }
    int PressState() const { return pressState_; }

    // Position and size are clamped; refused at 200 buttons or over another button. The bar
    // takes a text button's text.
    bool AddButton(const BarButton& button);
    bool AddStandardButton(int number, int x, int y);
    bool AddTextButton(const char* text, int command, int x, int y, int width, int height, bool vertical);
    void RemoveButton(int index);
    void RemoveAllButtons();
    // Whether a button other than `except` shares an inner point with the rectangle.
    bool Overlaps(int x, int y, int width, int height, int except) const;
    // The last button whose rectangle holds the client point, -1 when none.
    int HitTest(POINT point) const;
    void SetThickness(int units);
    void SetToolboxSize(int width, int height);
    void Resize();
    void MoveOnScreen(int x, int y);
    void Twist();
    void ApplyDefaultLayout(DefaultBarLayout layout);
    void PaintButton(int index);
    void SetButtonPressed(int index, int state);
    void RestoreButtonState(int index);
    // Icon buttons take their standard buttons' states; those that changed are repainted.
    void RefreshButtonStates();
    // The pixel rectangle of a button in the client area.
    RECT ButtonRect(int index) const;

    // Layout storage.
    void Save();
    void ReadIni();
    // The number of calls applied from the layout texts.
    int Load();
    void DropLayoutTexts();

    // Customising.
    void CustomMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void TrackCustomDrag(LPARAM lParam);
    void EndCustomDrag(bool beep);
    void CancelPress(bool beep);
    void Customize();
    void ApplyTextButtonEdit(int index, const char* text, int command, int width, int height, bool vertical);

private:
    void Paint();
    void OnLeftPress(UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLeftRelease(WPARAM wParam, LPARAM lParam);
    void OnRightPress();
    bool IsOverPressed(LPARAM lParam) const;
    void DrawCaption(bool active);
    int ApplyCall(const CallRecord& call);
    void WriteItem(const CallRecord& call);
    void WriteSimpleItem(const char* name, int argumentCount, int first, int second);
    void FlushIniKey();
    void ClearUnusedIniKeys();
    void RestoreLayout(bool fromStartup);

    const char* keyBase_;
    const char* displayName_;
    int width_ = 4;
    int height_ = 4;
    bool customizable_ = true;
    std::vector<BarButton> buttons_;
    int pressState_ = BarNotPressed;
    int pressedButton_ = -1;
    bool pressedShown_ = false;
    DefaultBarLayout defaultLayout_;
    char* layoutTexts_[BarLayoutKeyCount] = {};
    bool modified_ = false;
    // While saving: the key being filled and its calls.
    int saveKey_ = 0;
    int saveCalls_ = 0;
};

// Set while a bar's buttons are rebuilt from a layout: the visible setting and the toolbox's
// place are then left alone.
extern bool BarReloading;
