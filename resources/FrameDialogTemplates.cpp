/*
 * Describes eight dialogs for frames and tables as constant data and registers them with the
 * platform layer. Each dialog is an array of controls; Box joins an array to a name, a caption and
 * a size, and Templates gathers the results for the one registering function. The order within an
 * array matters, since it sets the tab order, ties a label to the edit after it and bounds the
 * radio groups. Controls that take input have an id of their own within the dialog, while labels,
 * frames and rules share -1.
 */
#include "resources/FrameDialogTemplates.h"

#include "platform/win32/Dialogs.h"

namespace {

constexpr DWORD PushButton = BS_PUSHBUTTON | WS_TABSTOP;
// Enter presses this button when no other push button has the focus, so a dialog should hold just
// one; here it is the IDOK button.
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
// A label is no tab stop, but the key marked with & moves the focus to the next control that takes
// it. The edit must therefore follow its label in the array, as edit 1200 follows 上(&T).
constexpr DWORD Label = SS_LEFT;
// Keeps the text close to the edit on its right: in FrameMarginItems the top label spans 40 to 62
// and its edit starts at 64.
constexpr DWORD RightLabel = SS_RIGHT;
constexpr DWORD Edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Only aligns the text to the right. ES_NUMBER is not among the styles, so the edit also accepts
// characters other than digits, a decimal point included.
constexpr DWORD NumberEdit = Edit | ES_RIGHT;
// WS_GROUP opens a group that lasts until the next control with WS_GROUP. Checking an automatic
// radio button clears the others of its group, so the first choice of a set needs this style.
constexpr DWORD FirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// Belongs to the group opened by the nearest WS_GROUP control before it. It has no tab stop
// because the arrow keys move between the choices of a group.
constexpr DWORD Radio = BS_AUTORADIOBUTTON;
// WS_GROUP closes the radio group before it: in RemoveFrameItems, box 1003 follows radios 1001 and
// 1002 and would otherwise be part of their group.
constexpr DWORD CheckBox = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP;
constexpr DWORD Group = BS_GROUPBOX;
// WS_SYSMENU adds the close box, which a standard dialog reports as IDCANCEL, the same as the
// cancel button.
constexpr DWORD ModalBox = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr const char* DialogFace = "ＭＳ Ｐゴシック";
constexpr int DialogPoints = 10;

// Fills in what the dialogs here have in common: style, position and font. N is deduced from the
// array, so the item count follows when a control is added or removed; a plain pointer would not
// compile.
template <int N>
constexpr PnDialogTemplate Box(LPCSTR name, LPCSTR caption, short cx, short cy, const PnDialogItem (&items)[N])
{
    // The values go by position, so their order must match the fields of PnDialogTemplate. The
    // three zeros are the extended style, x and y; the two nulls mean no window class and no menu.
    return {name, caption, ModalBox, 0, 0, 0, cx, cy, DialogFace, DialogPoints, nullptr, nullptr, items, N};
}

// The four margins as they lie round a frame, each edit on its side.
const PnDialogItem FrameMarginItems[] = {
    {"static", -1, "", SS_ETCHEDHORZ, 0, 55, 152, 1, 0},
    {"static", -1, "上(&T):", RightLabel, 40, 8, 22, 10, 0},
    {"edit", 1200, "", NumberEdit, 64, 6, 28, 12, 0},
    {"static", -1, "mm", Label, 96, 8, 12, 10, 0},
    {"static", -1, "左(&L):", RightLabel, 4, 24, 22, 10, 0},
    {"edit", 1203, "", NumberEdit, 28, 22, 28, 12, 0},
    {"static", -1, "mm", Label, 60, 24, 12, 10, 0},
    {"static", -1, "右(&R):", RightLabel, 76, 24, 22, 10, 0},
    {"edit", 1202, "", NumberEdit, 100, 22, 28, 12, 0},
    {"static", -1, "mm", Label, 132, 24, 12, 10, 0},
    {"static", -1, "下(&B):", RightLabel, 40, 40, 22, 10, 0},
    {"edit", 1201, "", NumberEdit, 64, 38, 28, 12, 0},
    {"static", -1, "mm", Label, 96, 40, 12, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 57, 60, 42, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 103, 60, 42, 14, 0},
};

// Two columns of patterns in a black frame.
const PnDialogItem FillPatternItems[] = {
    {"static", -1, "", SS_BLACKFRAME, 4, 4, 120, 78, 0},
    {"static", -1, "", SS_ETCHEDVERT, 64, 8, 1, 70, 0},
    {"button", 368, "&1 白", FirstRadio, 8, 8, 52, 10, 0},
    {"button", 369, "&2 淡灰色", Radio, 8, 20, 52, 10, 0},
    {"button", 370, "&3 灰色", Radio, 8, 32, 52, 10, 0},
    {"button", 371, "&4 暗灰色", Radio, 8, 44, 52, 10, 0},
    {"button", 372, "&5 黒", Radio, 8, 56, 52, 10, 0},
    {"button", 373, "&6 水平線", Radio, 8, 68, 52, 10, 0},
    {"button", 374, "&7 垂直線", Radio, 68, 8, 52, 10, 0},
    {"button", 375, "&8 斜線", Radio, 68, 20, 52, 10, 0},
    {"button", 376, "&9 斜め格子", Radio, 68, 32, 52, 10, 0},
    {"button", 377, "1&0 格子", Radio, 68, 44, 52, 10, 0},
    {"button", 378, "&A 逆斜線", Radio, 68, 56, 52, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 33, 87, 42, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 79, 87, 42, 14, 0},
};

// The columns are counted along the top of a frame drawn as split, the rows down its left.
const PnDialogItem SplitFrameItems[] = {
    {"static", -1, "", SS_BLACKFRAME, 80, 22, 72, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 104, 22, 1, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 128, 22, 1, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 80, 40, 72, 1, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 62, 176, 1, 0},
    {"static", -1, "横(&H):", RightLabel, 80, 8, 26, 10, 0},
    {"edit", 1200, "", NumberEdit, 108, 6, 20, 12, 0},
    {"static", -1, "分割", Label, 132, 8, 20, 10, 0},
    {"static", -1, "縦(&V):", RightLabel, 4, 36, 26, 10, 0},
    {"edit", 1210, "", NumberEdit, 32, 34, 20, 12, 0},
    {"static", -1, "分割", Label, 54, 36, 20, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 79, 66, 42, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 125, 66, 42, 14, 0},
};

// Radios 1001 and 1002 exclude each other, and box 1003 is independent of both. It lies outside
// the group box, which ends at 4 + 38 = 42, just above the check box's top of 43.
const PnDialogItem RemoveFrameItems[] = {
    {"button", -1, "範囲", Group, 6, 4, 82, 38, 0},
    {"button", 1001, "縦領域(&V)", FirstRadio, 18, 16, 56, 10, 0},
    {"button", 1002, "横領域(&H)", Radio, 18, 28, 56, 10, 0},
    {"button", 1003, "表サイズ削除分縮小(&E)", CheckBox, 6, 43, 80, 10, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 56, 94, 1, 0},
    {"button", IDOK, "○了解", DefaultButton, 7, 60, 38, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 49, 60, 38, 14, 0},
};

// The four positions round the selection, as they lie on the page.
const PnDialogItem InsertFrameItems[] = {
    {"button", -1, "挿入位置", Group, 4, 4, 80, 50, 0},
    {"static", -1, "", SS_BLACKFRAME, 40, 29, 8, 8, 0},
    {"button", 1004, "上(&U)", FirstRadio, 30, 16, 30, 10, 0},
    {"button", 1006, "左(&L)", Radio, 8, 28, 30, 10, 0},
    {"button", 1007, "右(&R)", Radio, 50, 28, 30, 10, 0},
    {"button", 1005, "下(&D)", Radio, 30, 40, 30, 10, 0},
    {"static", -1, "複製数(&C)", Label, 90, 6, 60, 10, 0},
    {"edit", 1008, "", NumberEdit | WS_GROUP, 112, 16, 16, 12, 0},
    {"static", -1, "個", Label, 132, 18, 12, 10, 0},
    {"button", 1003, "表を挿入分拡張(&E)", CheckBox, 88, 36, 76, 10, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 56, 170, 1, 0},
    {"button", IDOK, "○了解", DefaultButton, 77, 60, 42, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 123, 60, 42, 14, 0},
};

// No control after the first radio has WS_GROUP, so a radio button added anywhere later in this
// array would join the same group.
const PnDialogItem CombineFrameItems[] = {
    {"button", -1, "対象", Group, 4, 6, 94, 52, 0},
    {"button", 1200, "全フレーム(&A)", FirstRadio, 8, 18, 88, 10, 0},
    {"button", 1201, "縦のフレーム同士(&V)", Radio, 8, 30, 88, 10, 0},
    {"button", 1202, "横のフレーム同士(&H)", Radio, 8, 42, 88, 10, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 60, 102, 1, 0},
    {"button", IDOK, "○了解", DefaultButton, 14, 64, 40, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 58, 64, 40, 14, 0},
};

// The ids do not follow the order on screen: the second choice is 1202 and the third 1201. Code
// that turns an id into a choice must go by these values and not by position, unlike in
// CombineFrameItems, where the two agree.
const PnDialogItem AlignFrameItems[] = {
    {"button", -1, "対象", Group, 4, 6, 86, 52, 0},
    {"button", 1200, "縦横そろえ(&B)", FirstRadio, 20, 18, 60, 10, 0},
    {"button", 1202, "縦そろえ(&V)", Radio, 20, 30, 60, 10, 0},
    {"button", 1201, "横そろえ(&H)", Radio, 20, 42, 60, 10, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 60, 94, 1, 0},
    {"button", IDOK, "○了解", DefaultButton, 8, 62, 38, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 50, 62, 38, 14, 0},
};

// The columns and their width along the top of a table drawn in the middle, the rows and their
// height down its left.
const PnDialogItem MakeTableItems[] = {
    {"static", -1, "", SS_BLACKFRAME, 88, 38, 84, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 116, 38, 1, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 144, 38, 1, 36, 0},
    {"static", -1, "", SS_BLACKFRAME, 88, 56, 84, 1, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 0, 78, 182, 1, 0},
    {"static", -1, "横(&H):", RightLabel, 82, 8, 38, 10, 0},
    {"edit", 1200, "", NumberEdit, 122, 6, 23, 12, 0},
    {"static", -1, "分割", Label, 149, 8, 24, 10, 0},
    {"static", -1, "ｻｲｽﾞ(&S):", RightLabel, 82, 22, 38, 10, 0},
    {"edit", 1202, "", NumberEdit, 122, 20, 23, 12, 0},
    {"static", -1, "mm", Label, 149, 22, 24, 10, 0},
    {"static", -1, "縦(&V):", RightLabel, 4, 44, 30, 10, 0},
    {"edit", 1201, "", NumberEdit, 36, 42, 23, 12, 0},
    {"static", -1, "分割", Label, 62, 44, 20, 10, 0},
    {"static", -1, "ｻｲｽﾞ(&I):", RightLabel, 4, 58, 30, 10, 0},
    {"edit", 1203, "", NumberEdit, 36, 56, 23, 12, 0},
    {"static", -1, "mm", Label, 62, 58, 20, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 85, 82, 42, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 131, 82, 42, 14, 0},
};

// The two numbers are the width and height, which must cover the items: MakeTableDialog's buttons
// end at 82 + 14 = 96, within 102. Except in FillPatternDialog, an etched rule spans the whole
// width, so a change of width must be made in the rule's item too.
const PnDialogTemplate Templates[] = {
    Box("FrameMarginDialog", "フレーム余白設定", 152, 78, FrameMarginItems),
    Box("FillPatternDialog", "塗りつぶし", 128, 106, FillPatternItems),
    Box("SplitFrameDialog", "フレーム分割", 176, 86, SplitFrameItems),
    Box("RemoveFrameDialog", "領域削除", 94, 80, RemoveFrameItems),
    Box("InsertFrameDialog", "領域挿入", 170, 78, InsertFrameItems),
    Box("CombineFrameDialog", "領域合併", 102, 82, CombineFrameItems),
    Box("AlignFrameDialog", "領域そろえ", 94, 80, AlignFrameItems),
    Box("MakeTableDialog", "表作成", 182, 102, MakeTableItems),
};

} // namespace

// Nothing is taken back after a failure, so a false result can leave some of the templates
// registered.
bool RegisterFrameDialogTemplates()
{
    bool registered = true;
    // Taken by reference, so the address passed on is that of the constant in Templates, which
    // lives as long as the program. The call stands left of && so that it runs even after a
    // failure: if the third template fails, the other five are still tried and the result stays
    // false.
    for (const PnDialogTemplate& dialogTemplate : Templates)
        registered = PnRegisterDialogTemplate(&dialogTemplate) && registered;
    return registered;
}
