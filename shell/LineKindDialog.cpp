/*
 * Edits a line kind: its position, single or double, style and width. The base dialog works on a
 * copy, lineKind_, filling the controls from it at initialization and reading them back at OK; the
 * derived dialogs override the steps for position and enabling, as their controls differ. Until
 * OK, commands change only which items are enabled, except that each click on a target in
 * FBorderDlg flips its bit at once. FBorderDlg also carries three more line kinds and interns the
 * results for all four.
 */
#include "shell/LineKindDialog.h"

#include <iterator>

#include "foundation/DialogNumbers.h"

namespace {

// Both limits are in tenths, so the field accepts 0.1 to 100.0.
constexpr int MinimumWidth = 1;
constexpr int MaximumWidth = 1000;

struct StyleRadio
{
    int32_t kind;
    int itemId;
};
// Read in both directions: from the stored kind to a radio at initialization, and from the marked
// radio to the kind at OK. A kind missing from this table marks no radio.
constexpr StyleRadio StyleRadios[] = {
    {LineDashed, LineKindDialog::DashedItem},
    {LineDotted, LineKindDialog::DottedItem},
    {LineSolid, LineKindDialog::SolidItem},
    {LineTransparent, LineKindDialog::TransparentItem},
};

// Includes single and double, since without a position there is no line to describe.
constexpr int CommonLineItems[] = {
    LineKindDialog::SingleItem, LineKindDialog::DoubleItem,      LineKindDialog::SolidItem,
    LineKindDialog::DashedItem, LineKindDialog::DottedItem,      LineKindDialog::TransparentItem,
    LineKindDialog::HairlineItem,
};
// Leaves out single and double, which must stay enabled as the way back from the layout line.
constexpr int StyleItems[] = {
    LineKindDialog::SolidItem,       LineKindDialog::DashedItem,   LineKindDialog::DottedItem,
    LineKindDialog::TransparentItem, LineKindDialog::HairlineItem,
};
constexpr int RuledPositionItems[] = {LineKindDialog::AboveItem, LineKindDialog::BelowItem, LineKindDialog::CentredItem};

// The commands after which the enabling is decided again.
bool ChangesEnabling(int id)
{
    // Two of these tests are id ranges, so renumbering the items changes which commands count. The
    // width and the hairline are handled before this is asked.
    return id == LineKindDialog::SingleItem || id == LineKindDialog::DoubleItem ||
           (id >= LineKindDialog::SolidItem && id <= LineKindDialog::CentredItem) ||
           (id >= LineKindDialog::AboveItem && id <= LineKindDialog::TransparentItem) ||
           id == LineKindDialog::StartItem || id == LineKindDialog::EndItem;
}

LineKind CopyOf(int index)
{
    LineKind lineKind;
    // Index 0, and an index for which no line kind is found, both give a default LineKind.
    const LineKind* stored = index != 0 ? GetLineKind(index) : nullptr;
    if (stored != nullptr)
        lineKind = *stored;
    return lineKind;
}

} // namespace

LineKindDialog::LineKindDialog(LPCSTR templateName, int lineKindIndex)
    : ImeOffDialog(templateName), lineKind_(CopyOf(lineKindIndex))
{
}

void LineKindDialog::EnableItems(const int* ids, int count, bool enable)
{
    for (int n = 0; n < count; ++n)
        EnableWindow(GetItem(ids[n]), enable);
}

// A hairline keeps the width off even when the other controls are enabled, so the hairline box
// must have its state before this runs.
void LineKindDialog::EnableWidth(bool enable)
{
    EnableWindow(GetItem(WidthItem), enable && !IsChecked(HairlineItem));
}

void LineKindDialog::ShowFlag(int itemId, int32_t flag)
{
    if (lineKind_.flags & flag)
        Check(itemId);
}

// Answers the flag itself or 0, so several results can be joined with a bitwise or.
int32_t LineKindDialog::ReadFlag(int itemId, int32_t flag)
{
    return IsChecked(itemId) ? flag : 0;
}

void LineKindDialog::ShowSingleDouble()
{
    Check(lineKind_.single ? SingleItem : DoubleItem);
}

// With neither radio marked, as for the layout line, the stored value stays.
void LineKindDialog::ReadSingleDouble()
{
    if (IsChecked(SingleItem))
        lineKind_.single = 1;
    else if (IsChecked(DoubleItem))
        lineKind_.single = 0;
}

void LineKindDialog::EnableLineControls(bool enable)
{
    EnableItems(CommonLineItems, int(std::size(CommonLineItems)), enable);
    EnableWidth(enable);
}

// Reads into a local, so typing a width does not touch lineKind_.
bool LineKindDialog::IsWidthAccepted()
{
    int tenths = 0;
    return ReadDialogTenths(GetHwnd(), WidthItem, &tenths) && tenths >= MinimumWidth && tenths <= MaximumWidth;
}

// A hairline has no width to check.
void LineKindDialog::UpdateOk()
{
    EnableWindow(GetItem(IDOK), IsChecked(HairlineItem) || IsWidthAccepted());
}

void LineKindDialog::ReadBack()
{
    lineKind_.hairline = IsChecked(HairlineItem) ? 1 : 0;
    int tenths = 0;
    ReadDialogTenths(GetHwnd(), WidthItem, &tenths);
    lineKind_.width = int16_t(tenths);
    ReadSingleDouble();
    // With no style radio marked the stored kind stays.
    for (const StyleRadio& radio : StyleRadios)
    {
        if (IsChecked(radio.itemId))
            lineKind_.kind = radio.kind;
    }
    ReadPosition();
}

LRESULT LineKindDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({WidthItem});
        ShowSingleDouble();
        for (const StyleRadio& radio : StyleRadios)
        {
            if (radio.kind == lineKind_.kind)
                Check(radio.itemId);
        }
        // Marked before the width is written, because the change notice that follows runs
        // UpdateOk, which asks this box first.
        if (lineKind_.hairline)
            Check(HairlineItem);
        // The width's change notice sets OK's state.
        WriteDialogTenths(GetHwnd(), WidthItem, lineKind_.width);
        ShowPosition();
        ShowTargets();
        EnableWindow(GetItem(WidthItem), !lineKind_.hairline);
        // Comes after the position and the other marks are set, because it decides by reading
        // them.
        UpdateEnabling();
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK)
        {
            // Enter reaches OK even while the button is disabled.
            if (!IsChecked(HairlineItem) && !IsWidthAccepted())
            {
                MessageBeep(MB_OK);
                return 1;
            }
            ReadBack();
            End(1);
            return 1;
        }
        if (id == WidthItem)
        {
            if (HIWORD(wParam) == EN_CHANGE)
                UpdateOk();
            return 0;
        }
        if (id == HairlineItem)
        {
            // The box can be clicked only while the line controls are enabled, so here the width
            // depends on the box alone.
            EnableWindow(GetItem(WidthItem), !IsChecked(HairlineItem));
            UpdateOk();
            return 0;
        }
        if (ChangesEnabling(id))
        {
            UpdateEnabling();
            return 0;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    }
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}

void tborderDlg::ShowPosition()
{
    ShowFlag(AboveItem, LineAbove);
    ShowFlag(BelowItem, LineBelow);
}

// Builds the flags afresh, so bits other than above and below are dropped. With both boxes clear
// the flags become 0, which means no position.
void tborderDlg::ReadPosition()
{
    lineKind_.flags = ReadFlag(AboveItem, LineAbove) | ReadFlag(BelowItem, LineBelow);
}

void tborderDlg::UpdateEnabling()
{
    // With neither side marked, everything that describes the line is disabled.
    EnableLineControls(IsChecked(AboveItem) || IsChecked(BelowItem));
}

void PBorderDlg::ShowPosition()
{
    ShowFlag(BelowItem, LineBelow);
    ShowFlag(AboveItem, LineAbove);
    ShowFlag(StartItem, LineStart);
    ShowFlag(EndItem, LineEnd);
}

void PBorderDlg::ReadPosition()
{
    // Above and end marked give LineAbove | LineEnd; no mark gives 0.
    lineKind_.flags = ReadFlag(BelowItem, LineBelow) | ReadFlag(AboveItem, LineAbove) | ReadFlag(StartItem, LineStart) |
                      ReadFlag(EndItem, LineEnd);
}

void PBorderDlg::UpdateEnabling()
{
    EnableLineControls(IsChecked(AboveItem) || IsChecked(BelowItem) || IsChecked(StartItem) || IsChecked(EndItem));
}

LRESULT LBorderDlg::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // The caption names what is edited: the default line kind for 0, the default for tables
        // for 1, and the selected lines for any other mode. The message then goes on to the base
        // class, which fills the controls.
        SetCaption(mode_ == 0 ? "既定線種の設定" : mode_ == 1 ? "既定表線種の設定" : "選択線の線種設定");
    }
    return LineKindDialog::WndProc(message, wParam, lParam);
}

void LBorderDlg::ShowSingleDouble()
{
    // Flags of 0 stand for the layout line, which is shown in place of single or double.
    if (lineKind_.flags == 0)
        Check(LayoutLineItem);
    else
        LineKindDialog::ShowSingleDouble();
}

void LBorderDlg::ShowPosition()
{
    // One radio covers two sides: below also stands for end, and above for start. Below is tested
    // first, so LineAbove | LineEnd marks below.
    const int32_t flags = lineKind_.flags;
    if (flags & (LineBelow | LineEnd))
        Check(BelowItem);
    else if (flags & (LineAbove | LineStart))
        Check(AboveItem);
    else
    {
        // Marked even for the layout line, so a position is ready when the user then picks single
        // or double.
        Check(CentredItem);
        if (!(flags & LineCentred))
            Check(LayoutLineItem);
    }
}

void LBorderDlg::ReadPosition()
{
    // Tested first, because a position radio stays marked beside the layout line and would
    // otherwise win.
    if (IsChecked(LayoutLineItem))
        lineKind_.flags = 0;
    else if (IsChecked(BelowItem))
        lineKind_.flags = LineBelow | LineEnd;
    else if (IsChecked(AboveItem))
        lineKind_.flags = LineAbove | LineStart;
    else if (IsChecked(CentredItem))
        lineKind_.flags = LineCentred;
}

// Differs from the base in leaving single and double alone and in switching the three positions
// along with the style.
void LBorderDlg::EnableLineControls(bool enable)
{
    EnableItems(StyleItems, int(std::size(StyleItems)), enable);
    EnableWidth(enable);
    EnableItems(RuledPositionItems, int(std::size(RuledPositionItems)), enable);
}

void LBorderDlg::UpdateEnabling()
{
    EnableLineControls(!IsChecked(LayoutLineItem));
}

// The first index gives the line kind being edited; the other three are kept whole, so GetResults
// can carry over the fields this dialog does not set.
FBorderDlg::FBorderDlg(int lineKindIndex, int second, int third, int fourth)
    : LineKindDialog("FBorderDlg", lineKindIndex), others_{CopyOf(second), CopyOf(third), CopyOf(fourth)}
{
}

// The four line kinds vote: the layout line when none has a position or when neither single nor
// double lines outnumber those without one; otherwise whichever of the two is more common.
void FBorderDlg::ShowSingleDouble()
{
    const LineKind* all[] = {&lineKind_, &others_[0], &others_[1], &others_[2]};
    int withoutPosition = 0;
    int singles = 0;
    int doubles = 0;
    for (const LineKind* lineKind : all)
    {
        if (lineKind->flags == 0)
            ++withoutPosition;
        else if (lineKind->single)
            ++singles;
        else
            ++doubles;
    }
    // Two without a position, one single and one double give the layout line. Two without and two
    // singles give single, since two is not fewer than two. Two singles and two doubles give
    // double.
    if (withoutPosition == 4 || (singles < withoutPosition && doubles < withoutPosition))
        Check(LayoutLineItem);
    else
        Check(doubles < singles ? SingleItem : DoubleItem);
}

void FBorderDlg::ReadPosition()
{
    // This dialog offers no position, so all four line kinds become centred together or lose their
    // position together.
    const int32_t flags = IsChecked(LayoutLineItem) ? 0 : LineCentred;
    lineKind_.flags = flags;
    for (LineKind& other : others_)
        other.flags = flags;
}

void FBorderDlg::ShowTargets()
{
    // The order must match the bits of targets_ and the item ids that WndProc counts from
    // VerticalOuterItem: bit 0 is vertical outer, bit 3 horizontal inner.
    const int items[] = {VerticalOuterItem, HorizontalOuterItem, VerticalInnerItem, HorizontalInnerItem};
    for (int bit = 0; bit < 4; ++bit)
    {
        if (targets_ & (1 << bit))
            Check(items[bit]);
    }
}

void FBorderDlg::EnableLineControls(bool enable)
{
    EnableItems(StyleItems, int(std::size(StyleItems)), enable);
    EnableWidth(enable);
}

void FBorderDlg::UpdateEnabling()
{
    EnableLineControls(!IsChecked(LayoutLineItem));
}

LRESULT FBorderDlg::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
    {
        const int id = LOWORD(wParam);
        if (id >= VerticalOuterItem && id <= HorizontalInnerItem)
        {
            // Flips the bit instead of reading the box, which works because ShowTargets marked the
            // boxes from the same bits. The third item flips bit 2, so targets of 11 become 15.
            targets_ ^= 1 << (id - VerticalOuterItem);
            return 0;
        }
    }
    return LineKindDialog::WndProc(message, wParam, lParam);
}

FBorderDlg::Results FBorderDlg::GetResults() const
{
    Results results = {};
    LineKind centred = lineKind_;
    // Before OK the flags may still name another position, which is turned into centred here; 0
    // stays the layout line.
    if (centred.flags != 0)
        centred.flags = LineCentred;
    results.centred = centred.Intern();
    for (int n = 0; n < 3; ++n)
    {
        // Takes style, single or double, width and hairline from the edited line kind, and keeps
        // its own flags and remaining fields.
        LineKind other = others_[n];
        other.kind = lineKind_.kind;
        other.single = lineKind_.single;
        other.width = lineKind_.width;
        other.hairline = lineKind_.hairline;
        results.others[n] = other.Intern();
    }
    // Interned with its flags as they stand; once OK has run ReadPosition, this has the same
    // content as the centred result.
    results.edited = lineKind_.Intern();
    results.targets = targets_;
    return results;
}
