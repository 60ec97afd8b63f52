/*
 * Edits a paper's kind, orientation, height, width and margins, holding the lengths in tenths of a
 * millimetre and converting document units on the way in and out. Choosing a paper replaces the
 * lengths through SelectPaper, while typing goes through ReadField into lengths_ and parsed_;
 * UpdateOk then enables OK by IsValid. Texts the dialog writes raise the same change messages as
 * typing, so userEdit_ is 0 while it writes, and only at 1 does a changed height or width turn the
 * paper into a user size.
 */
#include "shell/PageSizeDialog.h"

#include <algorithm>

#include "document/PageDefaults.h"
#include "foundation/DialogNumbers.h"
#include "platform/win32/Win32.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"

namespace {

// Converted once, so that the limits are compared in the same unit as the typed lengths.
const int32_t PaperExtentLeast = DocumentToTenthsMm(PaperSizeMin);
const int32_t PaperExtentMost = DocumentToTenthsMm(PaperSizeMax);
const int32_t BodyExtentLeast = DocumentToTenthsMm(PageBodyMinExtent);

// The order in which the lengths are written, and checked.
constexpr int EditOrder[] = {PaperHeightEdit, PaperWidthEdit, TopMarginEdit, BottomMarginEdit, LeftMarginEdit,
                             RightMarginEdit};

bool IsShiftHeld()
{
    return GetKeyState(VK_SHIFT) < 0;
}

} // namespace

// Right comes before left here, in the order of Field. An orientation other than landscape is
// taken as portrait.
PageSizeDialog::PageSizeDialog(int paperIndex, int height, int width, int top, int bottom, int right, int left,
                               int orientation)
    : ImeOffDialog("PageSizeDialog"),
      paperIndex_(std::clamp(paperIndex, 0, UserPaperIndex)),
      lengths_{DocumentToTenthsMm(height), DocumentToTenthsMm(width), DocumentToTenthsMm(top),
               DocumentToTenthsMm(bottom), DocumentToTenthsMm(right), DocumentToTenthsMm(left)},
      parsed_{true, true, true, true, true, true},
      orientation_(orientation == OrientationLandscape ? OrientationLandscape : OrientationPortrait)
{
}

int PageSizeDialog::GetWidth() const { return TenthsMmToDocument(lengths_[Width]); }
int PageSizeDialog::GetHeight() const { return TenthsMmToDocument(lengths_[Height]); }
int PageSizeDialog::GetTop() const { return TenthsMmToDocument(lengths_[Top]); }
int PageSizeDialog::GetBottom() const { return TenthsMmToDocument(lengths_[Bottom]); }
int PageSizeDialog::GetLeft() const { return TenthsMmToDocument(lengths_[Left]); }
int PageSizeDialog::GetRight() const { return TenthsMmToDocument(lengths_[Right]); }

PageSizeDialog::Field PageSizeDialog::FieldOfEdit(int editId)
{
    switch (editId)
    {
    case PaperHeightEdit: return Height;
    case PaperWidthEdit: return Width;
    case TopMarginEdit: return Top;
    case BottomMarginEdit: return Bottom;
    case RightMarginEdit: return Right;
    default: return Left;
    }
}

void PageSizeDialog::FillPaperList()
{
    int tableType = 0;
    // A missing row or name still adds an empty entry, so that a list position stays equal to its
    // paper index.
    SettingRecord* row = FindSettingByKey("default-paper", &tableType);
    for (int index = 0; index <= UserPaperIndex; ++index)
    {
        const char* name = row ? NameForValue(row->names, index) : nullptr;
        SendItemMessage(PaperCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    SendItemMessageWParam(PaperCombo, CB_SETCURSEL, WPARAM(paperIndex_));
}

// With keep, the lengths already held are only shown, as on opening; without it, the paper's size
// in the current orientation replaces them. Holding Shift then takes the paper's default margins;
// otherwise the present ones are fitted to the new size.
void PageSizeDialog::SelectPaper(int index, bool keep)
{
    index = std::clamp(index, 0, UserPaperIndex);
    if (!keep)
    {
        const PaperExtent size = PaperSize(index, orientation_);
        lengths_[Height] = DocumentToTenthsMm(size.height);
        lengths_[Width] = DocumentToTenthsMm(size.width);
        FrameMargins margins;
        if (IsShiftHeld())
        {
            margins = DefaultMargins(index, orientation_);
        }
        else
        {
            margins = FrameMargins(TenthsMmToDocument(lengths_[Top]), TenthsMmToDocument(lengths_[Bottom]),
                                   TenthsMmToDocument(lengths_[Left]), TenthsMmToDocument(lengths_[Right]));
            FitMarginsToSize(&margins, size);
        }
        lengths_[Top] = DocumentToTenthsMm(margins.top);
        lengths_[Bottom] = DocumentToTenthsMm(margins.bottom);
        lengths_[Left] = DocumentToTenthsMm(margins.left);
        lengths_[Right] = DocumentToTenthsMm(margins.right);
        // The lengths now come from the paper, so text that could not be read before no longer
        // counts.
        for (bool& parsed : parsed_)
            parsed = true;
    }
    WriteLengths();
    CheckRadioButton(GetHwnd(), PortraitRadio, LandscapeRadio,
                     orientation_ == OrientationLandscape ? LandscapeRadio : PortraitRadio);
    paperIndex_ = index;
}

void PageSizeDialog::WriteLengths()
{
    // Writing the texts notifies like typing; none of it is the user's.
    const int32_t userEdit = userEdit_;
    // The old value is put back at the end rather than 1, because a paper choice in WndProc has
    // already set 0 and sets 1 itself.
    userEdit_ = 0;
    // Each write makes its field be read back into lengths_, so the values to write are copied out
    // first.
    const int32_t values[FieldCount] = {lengths_[Height], lengths_[Width], lengths_[Top],
                                        lengths_[Bottom], lengths_[Right], lengths_[Left]};
    for (int editId : EditOrder)
        WriteDialogTenths(GetHwnd(), editId, values[FieldOfEdit(editId)]);
    userEdit_ = userEdit;
}

void PageSizeDialog::MarkUserSize(int editId)
{
    if ((editId == PaperHeightEdit || editId == PaperWidthEdit) && userEdit_ == 1 &&
        SendItemMessageNoParams(PaperCombo, CB_GETCURSEL) != UserPaperIndex)
    {
        // The combo box sends no notification for a selection set by message, so SelectPaper does
        // not run and the typed size stays.
        SendItemMessageWParam(PaperCombo, CB_SETCURSEL, WPARAM(UserPaperIndex));
        paperIndex_ = UserPaperIndex;
    }
}

// Exchanges the texts, not the lengths, so that input which is not a number moves too; the change
// messages bring lengths_ up to date. Since userEdit_ is 0, a list paper stays chosen: 297 by 210
// becomes 210 by 297 of the same kind.
void PageSizeDialog::SwapHeightWidth()
{
    char height[64];
    char width[64];
    GetItemText(PaperHeightEdit, height, sizeof height);
    GetItemText(PaperWidthEdit, width, sizeof width);
    const int32_t userEdit = userEdit_;
    userEdit_ = 0;
    SetItemText(PaperHeightEdit, width);
    SetItemText(PaperWidthEdit, height);
    userEdit_ = userEdit;
}

void PageSizeDialog::ReadField(int editId)
{
    const Field field = FieldOfEdit(editId);
    int value = 0;
    // A failed read is remembered apart from the length, so whatever value is stored with it
    // cannot make the dialog valid.
    parsed_[field] = ReadDialogTenths(GetHwnd(), editId, &value);
    lengths_[field] = value;
}

bool PageSizeDialog::IsValid() const
{
    const int32_t height = lengths_[Height];
    const int32_t width = lengths_[Width];
    // The height must hold both margins and the least body: margins of 200 and 300 need 500 plus
    // BodyExtentLeast. When it does not, height, top and bottom all fail.
    const bool heightRoom = height >= lengths_[Top] + lengths_[Bottom] + BodyExtentLeast;
    const bool widthRoom = width >= lengths_[Left] + lengths_[Right] + BodyExtentLeast;
    for (int editId : EditOrder)
    {
        const Field field = FieldOfEdit(editId);
        const int32_t value = lengths_[field];
        bool valid = parsed_[field];
        switch (field)
        {
        case Height:
            valid = valid && value >= PaperExtentLeast && value <= PaperExtentMost && heightRoom;
            break;
        case Width:
            valid = valid && value >= PaperExtentLeast && value <= PaperExtentMost && widthRoom;
            break;
        case Top:
        case Bottom:
            valid = valid && value >= 0 && heightRoom;
            break;
        default:
            valid = valid && value >= 0 && widthRoom;
            break;
        }
        if (!valid)
            return false;
    }
    return true;
}

void PageSizeDialog::UpdateOk()
{
    EnableWindow(GetItem(IDOK), IsValid());
}

LRESULT PageSizeDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        MarkNumberItems({PaperHeightEdit, PaperWidthEdit, TopMarginEdit, BottomMarginEdit, RightMarginEdit, LeftMarginEdit});
        FillPaperList();
        SelectPaper(paperIndex_, true);
        UpdateOk();
        return 1;
    }
    if (message != WM_COMMAND)
        return ImeOffDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    if (id == PaperCombo)
    {
        if (notification == CBN_SELCHANGE)
        {
            userEdit_ = 0;
            SelectPaper(int(SendItemMessageNoParams(PaperCombo, CB_GETCURSEL)), false);
            userEdit_ = 1;
            UpdateOk();
        }
        return 0;
    }
    // The range test relies on the six edit ids being consecutive, 337 to 342. Other notifications
    // read the field again too, but only a change can make the paper a user size.
    if (id >= PaperHeightEdit && id <= LeftMarginEdit)
    {
        if (notification == EN_CHANGE)
            MarkUserSize(id);
        ReadField(id);
        UpdateOk();
        return 0;
    }
    // Only a switch to the other orientation swaps; a click on the one already set would otherwise
    // turn the paper.
    if ((id == PortraitRadio && orientation_ == OrientationLandscape) ||
        (id == LandscapeRadio && orientation_ == OrientationPortrait))
    {
        SwapHeightWidth();
        orientation_ = id == LandscapeRadio ? OrientationLandscape : OrientationPortrait;
        UpdateOk();
        return 0;
    }
    if (id == IDOK)
    {
        // Enter reaches the default button even while it is disabled.
        if (!IsValid())
        {
            MessageBeep(0);
            return 1;
        }
        End(IDOK);
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
