// The layout of a bar as call-list text under its keys "<key base>-0" to "-4" of "pn.ini":
//   visible(1) xy(400, 300) size(8, 20) twist select-text-mode(0, 0) text-button("明", ...)
#include "shell/ButtonBar.h"

#include <cstring>

#include "editing/CommandTable.h"
#include "foundation/SjisText.h"
#include "platform/win32/Strings.h"
#include "shell/Bars.h"
#include "shell/CallList.h"
#include "shell/SettingsFile.h"
#include "shell/StandardButtons.h"

namespace {

// Positions from the file are kept within the grid, so pixel arithmetic cannot overflow.
constexpr int LargestLoadedPosition = 100;

// Builds the settings key for one part of a bar's layout: base "abc" and number 2 give "abc-2".
// Reading and saving both go through here, so the two sides agree on the spelling. The size bounds
// the write.
void LayoutKey(char* key, int size, const char* keyBase, int number)
{
    wnsprintfA(key, size, "%s-%d", keyBase, number);
}

// An empty string counts as blank too. Clearing a key stores an empty value, and this test makes
// such a key read as absent.
bool IsBlankText(const char* text)
{
    for (; *text != 0; ++text)
    {
        if (*text != ' ' && *text != '\t')
            return false;
    }
    return true;
}

// True as well when no argument is left to check, so callers that need arguments test the count
// themselves.
bool AllNumbers(const CallRecord& call, int from)
{
    for (int i = from; i < call.argumentCount; ++i)
    {
        if (call.arguments[i].isString)
            return false;
    }
    return true;
}

// Moves a position outside the grid to its nearest edge: -5 becomes 0 and 250 becomes 100.
int ClampPosition(int value)
{
    return value < 0 ? 0 : value > LargestLoadedPosition ? LargestLoadedPosition : value;
}

CallArgument Number(int value)
{
    return CallArgument{false, value, nullptr};
}

CallArgument String(const char* text)
{
    return CallArgument{true, 0, text};
}

} // namespace

// The bar owns these copies. Each pointer is set to null after the delete because null is how Load
// recognises a part that has no text, and so that a second call does no harm.
void ButtonBar::DropLayoutTexts()
{
    for (char*& text : layoutTexts_)
    {
        delete[] text;
        text = nullptr;
    }
}

// Takes a private copy of each non-blank part and applies nothing; Load does that later. Old
// copies go first, so a key that has since become blank leaves null behind instead of its former
// text.
void ButtonBar::ReadIni()
{
    DropLayoutTexts();
    for (int number = 0; number < BarLayoutKeyCount; ++number)
    {
        char key[64];
        LayoutKey(key, int(sizeof key), keyBase_, number);
        const char* text = ReadProfileString(key, "");
        if (text == nullptr || IsBlankText(text))
            continue;
        size_t length = std::strlen(text);
        layoutTexts_[number] = new char[length + 1];
        // The extra byte carries the terminator along.
        std::memcpy(layoutTexts_[number], text, length + 1);
    }
}

// Carries out one parsed call and returns 1 if it took effect, 0 if it was ignored; Load adds
// these up. Fixed names are tested first, and any other name is tried as a command name at the
// end. A call that does not suit this kind of bar, or has the wrong arguments, is skipped without
// stopping the rest.
int ButtonBar::ApplyCall(const CallRecord& call)
{
    const bool toolbox = IsToolbox();
    const int count = call.argumentCount;
    if (lstrcmpiA(call.name, "xy") == 0)
    {
        // While bars are being reloaded, the saved position is ignored here, as is the saved
        // visibility below.
        if (!toolbox || count != 2 || !AllNumbers(call, 0) || BarReloading)
            return 0;
        MoveOnScreen(call.arguments[0].number, call.arguments[1].number);
        return 1;
    }
    if (lstrcmpiA(call.name, "twist") == 0)
    {
        if (!toolbox || customizable_)
            return 0;
        Twist();
        return 1;
    }
    if (lstrcmpiA(call.name, "visible") == 0)
    {
        if (BarReloading)
            return 0;
        // Only a numeric first argument of 0 hides the bar: "visible(0)" does, while "visible"
        // alone or with a string shows it.
        visibleSetting_ = count == 0 || call.arguments[0].isString || call.arguments[0].number != 0;
        return 1;
    }
    if (lstrcmpiA(call.name, "size") == 0)
    {
        if (toolbox && customizable_ && count == 2 && AllNumbers(call, 0))
        {
            width_ = call.arguments[0].number;
            height_ = call.arguments[1].number;
            Resize();
            return 1;
        }
        // Other bars take just the first number, so "size(8, 20)" sets a thickness of 8 and the 20
        // is not used.
        if (!toolbox && count >= 1 && !call.arguments[0].isString)
        {
            SetThickness(call.arguments[0].number);
            return 1;
        }
        return 0;
    }
    // From here on the calls add buttons, which only a customizable bar accepts from its text.
    if (!customizable_)
        return 0;
    if (lstrcmpiA(call.name, "text-button") == 0)
    {
        // The count must match the seven arguments Save writes: label, command name, x, y, width,
        // height and the vertical flag.
        if (count != 7 || !call.arguments[0].isString || !call.arguments[1].isString || !AllNumbers(call, 2))
            return 0;
        const CommandRecord* command = FindCommandByName(call.arguments[1].text);
        if (command == nullptr)
            return 0;
        AddTextButton(call.arguments[0].text, command->id, ClampPosition(call.arguments[2].number),
                      ClampPosition(call.arguments[3].number), call.arguments[4].number, call.arguments[5].number,
                      call.arguments[6].number != 0);
        return 1;
    }
    // What remains is a standard button, written as its command name with a position, such as
    // "name(3, 0)".
    if (count != 2 || !AllNumbers(call, 0))
        return 0;
    const CommandRecord* command = FindCommandByName(call.name);
    // A known command may still have no standard button; -1 covers both that and an unknown name.
    int standard = command != nullptr ? FindStandardButton(command->id) : -1;
    if (standard < 0)
        return 0;
    AddStandardButton(standard, ClampPosition(call.arguments[0].number), ClampPosition(call.arguments[1].number));
    return 1;
}

// Replays the texts kept by ReadIni in key order. The default layout is used only if no part has
// text; a text whose calls are all ignored does not bring it back. The result is therefore 0 in
// both cases.
int ButtonBar::Load()
{
    bool any = false;
    for (const char* text : layoutTexts_)
        any = any || text != nullptr;
    if (!any)
    {
        ApplyDefaultLayout(defaultLayout_);
        return 0;
    }
    int applied = 0;
    for (const char* text : layoutTexts_)
    {
        if (text == nullptr)
            continue;
        // The text is copied into the settings buffer and cut up there, so layoutTexts_ stays
        // whole for another Load. The record points into that buffer, so nothing ApplyCall reaches
        // may overwrite it before the loop ends.
        CallListLoad(text);
        CallRecord call;
        while (CallListNext(&call))
            applied += ApplyCall(call);
    }
    return applied;
}

// Stores the finished part and opens an empty one under the next number.
void ButtonBar::FlushIniKey()
{
    char key[64];
    LayoutKey(key, int(sizeof key), keyBase_, saveKey_);
    CallListWriteEnd(key);
    ++saveKey_;
    saveCalls_ = 0;
    CallListBegin();
}

void ButtonBar::WriteItem(const CallRecord& call)
{
    // The flush happens before the append, so a part that is exactly full stays open until another
    // call arrives. Once the keys are used up, further calls are dropped.
    if (saveCalls_ >= BarCallsPerKey)
        FlushIniKey();
    if (saveKey_ >= BarLayoutKeyCount)
        return;
    CallListAppend(call);
    ++saveCalls_;
}

// The count decides how many of the two numbers are written; with 0 the name stands alone, without
// parentheses.
void ButtonBar::WriteSimpleItem(const char* name, int argumentCount, int first, int second)
{
    CallRecord call = {name, argumentCount, {Number(first), Number(second)}};
    WriteItem(call);
}

// Writes the part still open, then empties the later keys. Otherwise buttons from an earlier,
// longer save would be loaded again after the current ones.
void ButtonBar::ClearUnusedIniKeys()
{
    char key[64];
    LayoutKey(key, int(sizeof key), keyBase_, saveKey_);
    CallListWriteEnd(key);
    for (int number = saveKey_ + 1; number < BarLayoutKeyCount; ++number)
    {
        LayoutKey(key, int(sizeof key), keyBase_, number);
        // The extra key is cleared only where an earlier save wrote it.
        if (number >= BarStandardKeyCount && IsBlankText(ReadProfileString(key, "")))
            continue;
        WriteProfileString(key, "");
    }
}

// Writes the calls in the order in which Load will replay them, bar settings before buttons.
// ApplyCall is the counterpart, so a change to a name or argument list here has to be made there
// too.
void ButtonBar::Save()
{
    saveKey_ = 0;
    saveCalls_ = 0;
    CallListBegin();
    WriteSimpleItem("visible", 1, visibleSetting_ ? 1 : 0, 0);
    // The position comes from the live window in screen coordinates, so without a window no "xy"
    // is written.
    if (IsToolbox() && Exists())
    {
        RECT window;
        GetWindowRect(GetHwnd(), &window);
        WriteSimpleItem("xy", 2, window.left, window.top);
    }
    WriteSimpleItem("size", 2, width_, height_);
    if (kind_ == BarToolboxSideways)
        WriteSimpleItem("twist", 0, 0, 0);
    for (const BarButton& button : buttons_)
    {
        const CommandRecord* command = FindCommandById(button.command);
        if (command == nullptr)
            continue;
        // An icon button needs only its command name and position, which ApplyCall reads in its
        // last branch.
        if (button.type == BarButtonIcon)
        {
            WriteSimpleItem(command->name, 2, button.x, button.y);
            continue;
        }
        CallRecord call = {"text-button",
                           7,
                           {String(button.text != nullptr ? button.text : ""), String(command->name), Number(button.x),
                            Number(button.y), Number(button.width), Number(button.height),
                            Number(button.type == BarButtonVerticalText ? 1 : 0)}};
        WriteItem(call);
    }
    ClearUnusedIniKeys();
}
