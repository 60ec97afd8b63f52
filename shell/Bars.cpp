/*
 * Owns the bars and the message bar from creation to destruction and connects them with the
 * commands, the settings and the current document. Creation registers the window classes, builds
 * the bars, loads or defaults their layouts and only then raises the flag that most other
 * functions test first. Ribbon visibility takes effect through a new layout of the main frame,
 * toolbox visibility directly through their windows. Button states and guide texts are compared
 * with the last ones seen, so an unchanged state causes no redraw.
 */
#include "shell/Bars.h"

#include "editing/CharacterCommands.h"
#include "editing/CommandRouter.h"
#include "editing/CommandTable.h"
#include "editing/EditController.h"
#include "editing/MouseModeTable.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/Paragraph.h"
#include "foundation/TextPos.h"
#include "platform/win32/Kernel.h"
#include "shell/Application.h"
#include "shell/ButtonBar.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/MessageBar.h"
#include "shell/MessageDialog.h"
#include "shell/PopupMessage.h"
#include "shell/Settings.h"
#include "shell/StandardButtons.h"

int ButtonUnit = 5;

namespace {

// The default layouts, in codes (see ButtonBar.cpp).
const int TopRibbonLayout[] = {39, 4, 38, 0, 1, 5, 2, 4, 3, 8, 9, 6, 7, 41, 20, 21, 22, 23, 25, 24, 44, 45, 41,
                               31, 30, 29, 28, 33, 32, 41, 18, 17, 19, 14, 15, 41, 34, 35, 46};
// The lists are handed on without a length; each of them ends with 46.
const int BottomRibbonLayout[] = {39, 4, 0, 1, 5, 2, 4, 3, 8, 9, 6, 7, 41, 20, 21, 22, 23, 25, 24, 44, 45, 41,
                                  31, 30, 29, 28, 33, 32, 41, 18, 17, 19, 14, 15, 41, 34, 35, 46};
const int SideRibbonLayout[] = {39, 4, 40, 0, 1, 5, 2, 4, 3, 8, 9, 6, 7, 41, 20, 21, 22, 23, 25, 24, 44, 45, 41,
                                31, 30, 29, 28, 33, 32, 41, 18, 17, 19, 14, 15, 41, 34, 35, 46};
const int ModeToolboxLayout[] = {39, 8, 20, 0, 1, 5, 2, 4, 3, 8, 9, 6, 7, 46};
const int CharToolboxLayout[] = {39, 8, 16, 20, 23, 21, 22, 25, 24, 27, 26, 46};
const int ParaToolboxLayout[] = {39, 8, 12, 31, 30, 29, 28, 33, 32, 46};
const int UserToolboxLayout[] = {39, 8, 20, 46};
const int BigToolboxLayout[] = {39, 24, 28, 10, 11, 12, 13, 34, 35, 42, 0, 5, 4, 8, 6, 27, 42, 1, 2, 3, 9, 7, 26, 42,
                                20, 21, 22, 23, 25, 24, 42, 31, 30, 29, 28, 33, 32, 42, 18, 17, 19, 14, 15, 16, 42,
                                43, 36, 46};

struct BarRow
{
    const char* keyBase;
    const char* displayName;
    int kind;
    DefaultBarLayout layout;
};

// The row index is the bar number, so the order must follow BarNumber. The first four numbers also
// serve as the docking side, and the show commands count in the same order.
const BarRow BarRows[BarCount] = {
    {"top-ribbon", "上リボン", BarRibbon, TopRibbonLayout},
    {"bottom-ribbon", "下リボン", BarRibbon, BottomRibbonLayout},
    {"left-ribbon", "左リボン", BarRibbon, SideRibbonLayout},
    {"right-ribbon", "右リボン", BarRibbon, SideRibbonLayout},
    {"mode-toolbox", "モードボックス", BarToolbox, ModeToolboxLayout},
    {"char-toolbox", "文字ボックス", BarToolbox, CharToolboxLayout},
    {"para-toolbox", "段落ボックス", BarToolbox, ParaToolboxLayout},
    {"user-toolbox-1", "ユーザボックス1", BarToolbox, UserToolboxLayout},
    {"user-toolbox-2", "ユーザボックス2", BarToolbox, UserToolboxLayout},
    {"user-toolbox-3", "ユーザボックス3", BarToolbox, UserToolboxLayout},
    {"user-toolbox-4", "ユーザボックス4", BarToolbox, UserToolboxLayout},
    {"big-toolbox", "ビッグボックス", BarToolbox, BigToolboxLayout},
};

ButtonBar* Bars[BarCount] = {};
MessageBar* TheMessageBar = nullptr;
bool Created = false;
bool ToolboxesShown = false;
// The values that the button states and the guide text were last made from; -1 forces the next
// update to set them.
int LastGuideCommand = -1;
int LastModeCommand = -1;
int LastCharDerivation = -1;
int LastParaDerivation = -1;

constexpr int ShowMessageBarCommand = 0x1F10;
constexpr int CustomizableCommand = 0x1F11;
constexpr int FirstShowBarCommand = 0x1F12;
// Twelve ids for twelve bars: 0x1F1D - 0x1F12 is 11, the number of the big toolbox.
constexpr int LastShowBarCommand = 0x1F1D;

void FatalBarFailure()
{
    // Without its bars the frame cannot work; the program cannot go on.
    ExitOnFatalError();
}

// A query only reports the check mark. A toggle marks the bar modified so that SaveBars stores the
// choice.
int ToggleBar(bool isQuery, int number)
{
    ButtonBar* bar = Bars[number];
    if (isQuery)
        return bar->VisibleSetting() ? CommandChecked : 0;
    bar->SetVisibleSetting(!bar->VisibleSetting());
    bar->SetModified(true);
    if (bar->IsToolbox())
    {
        // Switching one toolbox, on or off, also raises the common switch, so other wanted
        // toolboxes that were hidden by it appear as well.
        ToolboxesShown = true;
        ShowToolboxes();
    }
    else
    {
        RelayoutMainFrame();
    }
    return 0;
}

int ShowMessageBarDialog(bool isQuery)
{
    if (isQuery)
        return 0;
    MessageDialog dialog(MessageBarRecord{TheMessageBar->CurrentPosition(), GuideButton != 0 ? 1 : 0});
    if (dialog.RunModal() != IDOK)
        return 0;
    GuideButton = dialog.GetResult().guide != 0 ? 1 : 0;
    TheMessageBar->Position(false, dialog.GetResult().position);
    return 0;
}

// The state a button shows for a command whose menu item is checked.
int CheckedState(int command)
{
    return (RunCommand(command, StateQueryCode, 0) & CommandChecked) != 0 ? 1 : 0;
}

// The flag is only ever raised, never cleared, so a run of calls can share it and end in a single
// refresh.
void SetStandardState(int number, int state, bool* changed)
{
    StandardButton* button = GetStandardButton(number);
    if (button->state != state)
    {
        button->state = state;
        *changed = true;
    }
}

int ButtonOf(const char* commandName)
{
    const CommandRecord* record = FindCommandByName(commandName);
    return record != nullptr ? FindStandardButton(record->id) : -1;
}

} // namespace

// A setting of 5, 6 or 8 is taken as it is; any other value derives the unit from the screen
// width. 640 pixels give 5, 800 give 6, 1024 give 8, and 896 give 7, which is rounded down to 6.
int ComputeButtonUnit()
{
    if (ButtonSize == 5 || ButtonSize == 6 || ButtonSize == 8)
        return ButtonSize;
    int unit = GetSystemMetrics(SM_CXSCREEN) / 128;
    return unit >= 8 ? 8 : unit < 6 ? 5 : 6;
}

ButtonBar* GetBar(int number)
{
    return number >= 0 && number < BarCount ? Bars[number] : nullptr;
}

MessageBar* GetMessageBar()
{
    return TheMessageBar;
}

bool BarsCreated()
{
    return Created;
}

// Does nothing on a second call or before the main frame exists, since the ribbons are its child
// windows.
void CreateBars()
{
    if (Created || MainFrameHandle == nullptr)
        return;
    // The unit has to be known before the toolboxes are sized below.
    ButtonUnit = ComputeButtonUnit();
    if (!BarWindow::RegisterClasses())
        FatalBarFailure();
    for (int number = 0; number < BarCount; ++number)
    {
        const BarRow& row = BarRows[number];
        bool big = number == BigToolbox;
        // The big toolbox is given no default layout of its own, so its list is applied directly
        // here and must be named again in the fallback below.
        ButtonBar* bar = new ButtonBar(row.kind, row.keyBase, row.displayName, big ? nullptr : row.layout);
        Bars[number] = bar;
        bool made = row.kind == BarRibbon ? bar->CreateRibbonWindow() : bar->CreateToolboxWindow();
        if (!made)
            FatalBarFailure();
        if (bar->IsToolbox())
            bar->Resize();
        if (big)
        {
            bar->SetCustomizable(false);
            bar->ApplyDefaultLayout(row.layout);
        }
    }
    TheMessageBar = new MessageBar();
    if (!TheMessageBar->CreateRibbonWindow())
        FatalBarFailure();
    for (ButtonBar* bar : Bars)
    {
        bar->ReadIni();
        // When Load returns 0 the default layout is used. Texts and buttons are cleared first so
        // that it starts from an empty bar; the big toolbox, for one, already had its layout
        // applied above.
        if (bar->Load() == 0)
        {
            bar->DropLayoutTexts();
            bar->RemoveAllButtons();
            bar->ApplyDefaultLayout(bar == Bars[BigToolbox] ? BigToolboxLayout : bar->GetDefaultLayout());
        }
        // Building the layout is no change by the user; the mark is cleared so that SaveBars does
        // not write it back for that reason.
        bar->SetModified(false);
    }
    // Must come before the layout and ShowToolboxes calls below, which return at once while this
    // is false.
    Created = true;
    TheMessageBar->Position(false, MessageBarPosition);
    ToolboxesShown = StartupToolboxVisible != 0;
    RelayoutMainFrame();
    ShowToolboxes();
}

void SaveBars()
{
    if (!Created)
        return;
    MessageBarPosition = TheMessageBar->CurrentPosition();
    for (ButtonBar* bar : Bars)
    {
        // A ribbon is saved only when modified, a toolbox also whenever its visibility setting is
        // on.
        if (bar->IsModified() || (bar->IsToolbox() && bar->VisibleSetting()))
            bar->Save();
    }
}

// Each window is destroyed before its object is deleted, because the window's messages are handled
// by that object. Existence is checked first, since a window may already have gone with the main
// window.
void DestroyBars()
{
    FreeBarResources();
    for (ButtonBar*& bar : Bars)
    {
        if (bar != nullptr && bar->Exists())
            DestroyWindow(bar->GetHwnd());
        delete bar;
        bar = nullptr;
    }
    if (TheMessageBar != nullptr && TheMessageBar->Exists())
        DestroyWindow(TheMessageBar->GetHwnd());
    delete TheMessageBar;
    TheMessageBar = nullptr;
    Created = false;
    ToolboxesShown = false;
    // These must be reset together with the button states below. If the last mode were kept, the
    // next update would see no change and leave the mode button unpressed.
    LastGuideCommand = LastModeCommand = LastCharDerivation = LastParaDerivation = -1;
    CustomiseMode = false;
    for (int number = 0; number < StandardButtonCount; ++number)
        GetStandardButton(number)->state = 0;
}

void FreeBarResources()
{
    FreeDragCursors();
    FreeStandardButtonIcons();
}

// Unlike FreeBarResources, this does nothing unless the bars exist.
void ReleaseBarResources()
{
    if (Created)
        FreeBarResources();
}

void RelayoutMainFrame()
{
    if (Created)
        TheMainFrame()->LayoutClient();
}

// The order decides who gets the corners, because each docked bar shrinks the rectangle for the
// next. Top and bottom ribbons come before left and right, so they span the full width between
// them. The message bar goes first and lies outermost, or last and lies inside the ribbons when
// InternalMessageBar is set.
void LayoutBars(RECT* rect)
{
    if (!Created)
        return;
    const int messageThickness = TheMessageBar->Thickness() + 2;
    const int messageSide = TheMessageBar->CurrentPosition();
    auto dockMessageBar = [&] {
        if (messageSide < MessageBarNone)
            TheMessageBar->Dock(rect, messageSide, messageThickness);
        else
            TheMessageBar->SetShown(false);
    };
    if (!InternalMessageBar)
        dockMessageBar();
    // The bar number doubles as the side here. With a unit of 5 and a width of 4 the thickness is
    // 20, and Dock takes 21 pixels.
    for (int side = TopRibbon; side <= RightRibbon; ++side)
        Bars[side]->Dock(rect, side, ButtonUnit * Bars[side]->Width());
    if (InternalMessageBar)
        dockMessageBar();
}

// Each group of buttons is worked out again only when the value behind it differs from the last
// one. Without a document window or selection the character and paragraph buttons keep their
// states.
void UpdateButtonStates()
{
    if (!Created)
        return;
    bool changed = false;
    int mode = GetMouseModeCommand();
    if (mode != LastModeCommand)
    {
        LastModeCommand = mode;
        // The mode buttons work as a radio group: the one whose command is the current mode is
        // pressed and the others are released.
        for (int number = 0; number < ModeButtonCount; ++number)
            SetStandardState(number, GetStandardButton(number)->command == mode ? 1 : 0, &changed);
    }
    EditController* editor = CurrentDocumentWindow != nullptr ? CurrentDocumentWindow->GetEditController() : nullptr;
    Selection* selection = editor != nullptr ? editor->GetFirstSelection() : nullptr;
    if (selection != nullptr)
    {
        int character = selection->GetTypingDerivation();
        if (character != LastCharDerivation)
        {
            LastCharDerivation = character;
            SetStandardState(ButtonOf("char-bold"), GetDerivValue(WORD(character), CharAttr::Bold) != 0, &changed);
            SetStandardState(ButtonOf("char-italic"), GetDerivValue(WORD(character), CharAttr::Italic) != 0, &changed);
            // Plain and underline ask the command itself for its check mark instead of reading one
            // attribute as bold and italic do.
            SetStandardState(ButtonOf("char-plain"), CheckedState(FindCommandByName("char-plain")->id), &changed);
            SetStandardState(ButtonOf("char-underline"), CheckedState(FindCommandByName("char-underline")->id),
                             &changed);
        }
        Paragraph* paragraph = selection->GetStart()->Paragraph();
        int para = paragraph != nullptr ? paragraph->Attribute() : -1;
        // Without a paragraph the previous value is kept, so the -1 from above is never decoded as
        // an attribute.
        if (para != LastParaDerivation && paragraph != nullptr)
        {
            LastParaDerivation = para;
            int align = int(GetDerivValue(WORD(para), ParaAttr::Align));
            SetStandardState(ButtonOf("para-align-left"), align == AlignLeft, &changed);
            SetStandardState(ButtonOf("para-align-center"), align == AlignCentre, &changed);
            SetStandardState(ButtonOf("para-align-right"), align == AlignRight, &changed);
            // Pressed for whatever alignment is not one of the four named ones; distributed text
            // presses none of these buttons.
            SetStandardState(ButtonOf("para-align-equality"),
                             align != AlignLeft && align != AlignCentre && align != AlignRight &&
                                 align != AlignDistributed,
                             &changed);
        }
    }
    if (!changed)
        return;
    for (ButtonBar* bar : Bars)
        bar->RefreshButtonStates();
}

// Commands are refused until the bars exist, because ToggleBar uses the array entry without a
// check. Example: 0x1F16 - 0x1F12 is 4, the mode toolbox.
int BarCommand(int id, bool isQuery)
{
    if (!Created)
        return RefuseCommand(isQuery);
    if (id == ShowMessageBarCommand)
        return ShowMessageBarDialog(isQuery);
    if (id == CustomizableCommand)
        return RunScreenCust(isQuery);
    if (id >= FirstShowBarCommand && id <= LastShowBarCommand)
        return ToggleBar(isQuery, id - FirstShowBarCommand);
    return RefuseCommand(isQuery);
}

void ToggleToolboxes()
{
    SetToolboxesShown(!ToolboxesShown);
}

void SetToolboxesShown(bool shown)
{
    ToolboxesShown = shown;
    ShowToolboxes();
}

// Starts at number 4, so ribbons are not touched; their visibility is settled in Dock.
void ShowToolboxes()
{
    if (!Created)
        return;
    for (int number = ModeToolbox; number < BarCount; ++number)
        Bars[number]->SetShown(ToolboxesShown && Bars[number]->VisibleSetting());
}

void EnableToolboxes(bool enable)
{
    if (!Created)
        return;
    for (int number = ModeToolbox; number < BarCount; ++number)
        EnableWindow(Bars[number]->GetHwnd(), enable ? TRUE : FALSE);
}

bool IsToolboxWindow(HWND window)
{
    // A null window must not reach the comparison, where it would match a toolbox that has no
    // window.
    if (!Created || window == nullptr)
        return false;
    for (int number = ModeToolbox; number < BarCount; ++number)
    {
        if (Bars[number]->GetHwnd() == window)
            return true;
    }
    return false;
}

void ShowInMessageBar(const char* text)
{
    if (Created && TheMessageBar->CurrentPosition() != MessageBarNone)
        TheMessageBar->SetText(text);
}

// The result tells only whether the message bar took the text. It is false even when the popup
// shows it, so false does not mean the text was lost.
bool ShowStatusText(const char* text, bool persistent)
{
    if (Created && TheMessageBar->CurrentPosition() != MessageBarNone)
    {
        TheMessageBar->SetText(text);
        return true;
    }
    // Status texts come during start-up already, before there is a popup to show them.
    if (!PopupMessageReady || NoMessageBox)
        return false;
    // A persistent text goes to the sticky popup, any other to the timed one.
    if (persistent)
        GetMessagePopup()->ShowSticky(text);
    else
        GetMessagePopup()->ShowTimed(text);
    return false;
}

// A repeated call with the same command returns early, so a status text written in between stays
// until the command changes. An id without a record clears the bar, as 0 does.
void ShowButtonGuide(int command)
{
    if (!Created || TheMessageBar->CurrentPosition() == MessageBarNone || command == LastGuideCommand)
        return;
    LastGuideCommand = command;
    const CommandRecord* record = command != 0 ? FindCommandById(command) : nullptr;
    TheMessageBar->SetText(record != nullptr ? record->description : "");
}

// The new unit is stored first because the steps after it depend on it. Icons are dropped and
// cursors reloaded before the bars are resized, and the frame is laid out last, since ribbon
// thickness is the unit times the bar's width.
void UpdateButtonUnit()
{
    if (!Created)
        return;
    int unit = ComputeButtonUnit();
    if (unit == ButtonUnit)
        return;
    ButtonUnit = unit;
    FreeStandardButtonIcons();
    LoadDragCursors();
    for (ButtonBar* bar : Bars)
        bar->Resize();
    RelayoutMainFrame();
}
