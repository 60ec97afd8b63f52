#pragma once
// The dialogs of bar customisation: a text button's text, size and command; the command chosen
// from a copy of the main menu; a bar's size and its return to a standard layout.

#include "shell/DialogBase.h"

class ButtonBar;

constexpr char TextButtonTemplate[] = "TextButtonDialog";
constexpr char MenuSelectTemplate[] = "MenuSelectDialog";
constexpr char RibbonSettingTemplate[] = "RibbonSettingDialog";
constexpr char ToolboxSettingTemplate[] = "ToolboxSettingDialog";

constexpr int CommandNameListItem = 1000;
constexpr int CommandDescriptionListItem = 1001;
constexpr int FromMenuButtonItem = 1002;
constexpr int ButtonTextItem = 1003;
constexpr int ButtonWidthItem = 1004;
constexpr int ButtonHeightItem = 1005;
constexpr int VerticalTextItem = 1006;

constexpr int BarWidthItem = 1000;
constexpr int BarHeightItem = 1001;
constexpr int StandardLayoutButton = 1002;
constexpr int StartupLayoutButton = 1003;

struct TextButtonRecord
{
    ButtonBar* bar;
    int button; // its index in the bar
    char text[41];
    int width, height; // units
    bool vertical;
    int command;
};

class TextButtonDialog : public StdDialog
{
public:
    explicit TextButtonDialog(const TextButtonRecord& record);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // OK 1, Cancel 0; the record as edited.
    const TextButtonRecord& Result() const { return record_; }

private:
    void Fill();
    void SelectCommand(int command);
    void Validate();

    TextButtonRecord record_;
    bool filling_ = false;
};

class MenuSelectDialog : public StdDialog
{
public:
    MenuSelectDialog() : StdDialog(MenuSelectTemplate) {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 0 when none was chosen.
    int ChosenCommand() const { return chosen_; }

private:
    int chosen_ = 0;
};

class BarSettingsDialog : public ImeOffDialog
{
public:
    BarSettingsDialog(bool toolbox, const char* displayName, int width, int height);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The button that ended it: IDOK, IDCANCEL, the standard or the start-up layout.
    int Result() const { return result_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void ReadSizes();

    bool filling_ = false;
    bool toolbox_;
    int width_, height_, maximum_;
    int result_ = 1;
    const char* displayName_;
};
