#include "shell/PSearch.h"

#include "editing/CommandRouter.h"
#include "foundation/SjisText.h"
#include "shell/Application.h"
#include "shell/DocumentList.h"
#include "shell/HistoryList.h"
#include "shell/Settings.h"

PSearch* PSearchObject = nullptr;

namespace {

constexpr int SearchFromDialogCommand = 0x2221;
// The combo box's text as the current text: one byte less than the member holds.
constexpr int ComboTextCapacity = PSearch::TextCapacity - 1;

} // namespace

PSearch::PSearch() : ModelessDialog("PSearch") {}

void PSearch::Show()
{
    if (GetHwnd() == nullptr)
        ShowModeless();
    SetText(nullptr);
    if (GetHwnd() == nullptr)
        return;
    SetFocus(GetItem(SearchTextCombo));
    BringToTop();
    Show(SW_SHOW);
}

void PSearch::SetText(const char* text)
{
    CopyBoundedSjis(text_, text != nullptr ? text : "", TextCapacity);
    // An empty text is no text: it would take a slot of the history.
    if (text != nullptr && text[0] != 0)
        SearchTexts.Push(text);
    if (GetHwnd() == nullptr)
        return;
    SearchTexts.FillCombo(GetHwnd(), SearchTextCombo);
    SetItemText(SearchTextCombo, SearchTexts.GetAt(0));
    UpdateOk();
}

void PSearch::UpdateOk()
{
    if (GetHwnd() == nullptr)
        return;
    GetItemText(SearchTextCombo, text_, ComboTextCapacity);
    EnableWindow(GetItem(IDOK), text_[0] != 0);
}

// The list's selection arrives before the edit field shows the item, so the item's text is
// fetched here. History entries can be longer than the member: they are read whole and cut.
void PSearch::SelectHistoryItem()
{
    const LRESULT index = SendItemMessageNoParams(SearchTextCombo, CB_GETCURSEL);
    if (index == CB_ERR)
        return;
    const LRESULT length = SendItemMessageWParam(SearchTextCombo, CB_GETLBTEXTLEN, WPARAM(index));
    if (length == CB_ERR)
        return;
    char* item = new char[size_t(length) + 1];
    item[0] = 0;
    SendItemMessage(SearchTextCombo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(item));
    CopyBoundedSjis(text_, item, ComboTextCapacity + 1);
    delete[] item;
    SetItemText(SearchTextCombo, text_);
    EnableWindow(GetItem(IDOK), text_[0] != 0);
}

LRESULT PSearch::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        UpdateOk();
        return 1;
    case WM_CLOSE:
        Hide();
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK:
            if (CurrentDocument == nullptr || text_[0] == 0)
            {
                MessageBeep(MB_OK);
                return 1;
            }
            Hide();
            // The part of the document the box covered is painted before the search moves on.
            if (MainFrameHandle != nullptr)
                UpdateWindow(MainFrameHandle);
            RunCommandId(SearchFromDialogCommand);
            SearchTexts.Push(text_);
            if (GetHwnd() != nullptr)
                SearchTexts.FillCombo(GetHwnd(), SearchTextCombo);
            return 1;
        case IDCANCEL:
            Hide();
            return 1;
        case SearchTextCombo:
            switch (HIWORD(wParam))
            {
            case CBN_SELCHANGE:
                SelectHistoryItem();
                break;
            case CBN_EDITCHANGE:
            case CBN_EDITUPDATE:
                UpdateOk();
                break;
            default:
                break;
            }
            return 0;
        case SearchBackwardCheck:
            backward_ = SendItemMessageNoParams(SearchBackwardCheck, BM_GETCHECK) != 0;
            return 1;
        case SearchAllCheck:
            all_ = SendItemMessageNoParams(SearchAllCheck, BM_GETCHECK) != 0;
            EnableWindow(GetItem(SearchBackwardCheck), !all_);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}
