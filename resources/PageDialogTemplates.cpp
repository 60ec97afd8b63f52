/*
 * Describes the dialogs for paper, headers, page numbers, layouts and sections as constant tables
 * of controls, and registers them in one call. Each item array is followed by the template that
 * points to it and gives the dialog's size. The templates reach RegisterAll through the list at
 * the end. The order of items in an array matters, because it sets the tab order, the radio groups
 * and which control a label's mnemonic leads to.
 */
#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

// SS_NOPREFIX shows an & in a name as it is instead of underlining the next letter. SS_LEFT is 0,
// so the numeric fields below can add SS_RIGHT to this and really become right-aligned; SS_CENTER
// in its place would combine into a different static type.
constexpr DWORD ValueText = SS_LEFT | SS_SUNKEN | SS_NOPREFIX;
// LBS_NOTIFY lets the dialog hear of selections and double clicks. LBS_NOINTEGRALHEIGHT keeps the
// list at the exact height given, where it would otherwise shrink to a whole number of rows.
constexpr DWORD NameList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The paper list at the top; the extent and the orientation side by side below it, the four
// margins under them, top and bottom at the left, left and right at the right.
const PnDialogItem PageSizeItems[] = {
    {"static", -1, "種類(&Y):", Label, 7, 9, 34, 8, 0},
    {"combobox", 336, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 44, 7, 185, 120, 0},
    {"button", -1, "サイズ", GroupBox, 7, 25, 115, 50, 0},
    {"static", -1, "縦(&E):", Label, 14, 40, 28, 8, 0},
    {"edit", 337, "", NumberEdit, 44, 38, 44, 12, 0},
    {"static", -1, "mm", Label, 92, 40, 18, 8, 0},
    {"static", -1, "横(&Z):", Label, 14, 56, 28, 8, 0},
    {"edit", 338, "", NumberEdit, 44, 54, 44, 12, 0},
    {"static", -1, "mm", Label, 92, 56, 18, 8, 0},
    {"button", -1, "方向", GroupBox, 129, 25, 100, 50, 0},
    {"button", 343, "縦(&V)", FirstRadio, 139, 39, 60, 10, 0},
    {"button", 344, "横(&H)", Radio, 139, 55, 60, 10, 0},
    {"button", -1, "マージン", GroupBox, 7, 81, 222, 50, 0},
    {"static", -1, "上(&T):", Label, 14, 96, 28, 8, 0},
    {"edit", 339, "", NumberEdit | WS_GROUP, 44, 94, 44, 12, 0},
    {"static", -1, "mm", Label, 92, 96, 18, 8, 0},
    {"static", -1, "下(&B):", Label, 14, 112, 28, 8, 0},
    {"edit", 340, "", NumberEdit, 44, 110, 44, 12, 0},
    {"static", -1, "mm", Label, 92, 112, 18, 8, 0},
    {"static", -1, "左(&L):", Label, 129, 96, 28, 8, 0},
    {"edit", 342, "", NumberEdit, 159, 94, 44, 12, 0},
    {"static", -1, "mm", Label, 207, 96, 16, 8, 0},
    {"static", -1, "右(&R):", Label, 129, 112, 28, 8, 0},
    {"edit", 341, "", NumberEdit, 159, 110, 44, 12, 0},
    {"static", -1, "mm", Label, 207, 112, 16, 8, 0},
    {"button", 1, "○了解", DefaultButton, 125, 139, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 179, 139, 50, 14, 0},
};

// Margin ids do not follow the screen order: top is 339, bottom 340, left 342 and right 341.
// WS_GROUP on the top margin's edit ends the orientation radios' group. The combo box's height of
// 120 includes its dropped-down list, so it does not cover the controls below while closed.
const PnDialogTemplate PageSizeDialog = {
    "PageSizeDialog", "用紙設定", ModalStyle, 0, 0, 0, 236, 160, Face, FacePoints, nullptr, nullptr,
    PageSizeItems, Count(PageSizeItems),
};

// All pages above this page; the page from which headers show goes with this page's choice.
const PnDialogItem HeaderItems[] = {
    {"button", -1, "全頁", GroupBox, 7, 4, 150, 26, 0},
    {"button", 1200, "表示する(&V)", FirstRadio, 15, 15, 60, 10, 0},
    {"button", 1201, "表示しない(&I)", Radio, 81, 15, 70, 10, 0},
    {"button", -1, "現頁", GroupBox, 7, 34, 150, 26, 0},
    {"button", 1202, "表示する(&S)", FirstRadio, 15, 45, 60, 10, 0},
    {"button", 1203, "表示しない(&F)", Radio, 81, 45, 70, 10, 0},
    {"static", 1206, "開始頁(&P):", Label, 9, 70, 44, 8, 0},
    {"edit", 1204, "", NumberEdit | WS_GROUP, 55, 68, 36, 12, 0},
    {"static", 1205, "頁", Label, 95, 70, 20, 8, 0},
    {"button", 1, "○了解", DefaultButton, 53, 88, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 107, 88, 50, 14, 0},
};

// The two pairs of radios each begin with FirstRadio, so a choice for all pages and one for this
// page can stand at once. The labels around the start page edit have ids 1206 and 1205 instead of
// -1, so code can address them along with edit 1204, whose WS_GROUP ends the second pair.
const PnDialogTemplate HeaderDialog = {
    "HeaderDialog", "ヘッダ/フッタ表示の設定", ModalStyle, 0, 0, 0, 164, 109, Face, FacePoints, nullptr, nullptr,
    HeaderItems, Count(HeaderItems),
};

// The label stands directly before the edit because a static cannot take the focus: Alt+N passes
// on to the next control, the edit.
const PnDialogItem PageNoItems[] = {
    {"static", -1, "開始頁番号(&N):", Label, 7, 9, 58, 8, 0},
    {"edit", 1200, "", NumberEdit, 67, 7, 36, 12, 0},
    {"static", -1, "頁", Label, 107, 9, 20, 8, 0},
    {"button", 1, "○了解", DefaultButton, 25, 29, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 79, 29, 50, 14, 0},
};

// The size leaves a margin of 7 past the last button: 79 + 50 + 7 = 136 and 29 + 14 + 7 = 50.
const PnDialogTemplate PageNoDialog = {
    "PageNoDialog", "開始頁番号の設定", ModalStyle, 0, 0, 0, 136, 50, Face, FacePoints, nullptr, nullptr,
    PageNoItems, Count(PageNoItems),
};

// The label sits above the edit rather than beside it, which leaves the name the full 150 units of
// width.
const PnDialogItem DefLayoutItems[] = {
    {"static", -1, "レイアウト名", Label, 7, 7, 80, 8, 0},
    {"edit", 2400, "", TextEdit, 7, 17, 150, 12, 0},
    {"button", 1, "○了解", DefaultButton, 53, 37, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 107, 37, 50, 14, 0},
};

const PnDialogTemplate DefLayoutDialog = {
    "DefLayoutDialog", "レイアウト新規作成", ModalStyle, 0, 0, 0, 164, 58, Face, FacePoints, nullptr, nullptr,
    DefLayoutItems, Count(DefLayoutItems),
};

// The catalog at the left; at the right the current page's layout and what of its text must
// stay, and below it the chosen layout's document and flows.
const PnDialogItem ChangeLayoutItems[] = {
    {"static", -1, "レイアウト名(&L)", Label, 7, 7, 80, 8, 0},
    {"listbox", 1000, "", NameList, 7, 17, 140, 96, 0},
    {"button", 1001, "現頁のみ変更(&C)", CheckBox, 7, 119, 100, 10, 0},
    {"button", -1, "現頁のレイアウト", GroupBox, 153, 4, 130, 60, 0},
    {"static", 1004, "", ValueText, 160, 16, 116, 10, 0},
    {"static", -1, "フロー数", Label, 160, 32, 64, 8, 0},
    {"static", 1005, "", ValueText | SS_RIGHT, 236, 31, 40, 10, 0},
    {"static", -1, "削除不能フロー", Label, 160, 47, 64, 8, 0},
    {"static", 1006, "", ValueText | SS_RIGHT, 236, 46, 40, 10, 0},
    {"button", -1, "選択したレイアウト", GroupBox, 153, 68, 130, 60, 0},
    {"static", -1, "使用文書", Label, 160, 80, 64, 8, 0},
    {"static", 1003, "", ValueText, 160, 90, 116, 10, 0},
    {"static", -1, "フロー数", Label, 160, 111, 64, 8, 0},
    {"static", 1002, "", ValueText | SS_RIGHT, 236, 110, 40, 10, 0},
    {"button", 1, "○了解", DefaultButton, 179, 137, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 233, 137, 50, 14, 0},
};

// Statics 1004 to 1006 describe the current page's layout, while 1003 and 1002 describe the one
// chosen in list 1000. They start empty, so their text has to be set at run time.
const PnDialogTemplate ChangeLayoutDialog = {
    "ChangeLayoutDialog", "レイアウト変更", ModalStyle, 0, 0, 0, 290, 158, Face, FacePoints, nullptr, nullptr,
    ChangeLayoutItems, Count(ChangeLayoutItems),
};

// The buttons stand beside the group box, not below it. The height therefore comes from the box, 4
// + 40 + 7 = 51, and the width from the buttons, 117 + 50 + 7 = 174.
const PnDialogItem NewSectionItems[] = {
    {"button", -1, "作成頁", GroupBox, 7, 4, 104, 40, 0},
    {"button", 1200, "次頁(&N)", FirstRadio, 15, 16, 80, 10, 0},
    {"button", 1210, "前頁(&P)", Radio, 15, 29, 80, 10, 0},
    {"button", 1, "○了解", DefaultButton, 117, 8, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 117, 26, 50, 14, 0},
};

const PnDialogTemplate NewSectionDialog = {
    "NewSectionDialog", "新文節作成", ModalStyle, 0, 0, 0, 174, 51, Face, FacePoints, nullptr, nullptr,
    NewSectionItems, Count(NewSectionItems),
};

const PnDialogItem ChangeLayoutNameItems[] = {
    {"static", -1, "変更レイアウト(&L)", Label, 7, 7, 80, 8, 0},
    {"listbox", 1200, "", NameList, 7, 17, 170, 72, 0},
    {"static", -1, "更新名(&C)", Label, 7, 97, 40, 8, 0},
    {"edit", 1210, "", TextEdit, 49, 95, 128, 12, 0},
    {"button", 1, "○了解", DefaultButton, 73, 115, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 127, 115, 50, 14, 0},
};

// List 1200 and edit 1210 reuse the ids of the radios in NewSectionDialog. Code that handles these
// ids has to know which dialog it is serving.
const PnDialogTemplate ChangeLayoutNameDialog = {
    "ChangeLayoutNameDialog", "レイアウト名変更", ModalStyle, 0, 0, 0, 184, 136, Face, FacePoints, nullptr, nullptr,
    ChangeLayoutNameItems, Count(ChangeLayoutNameItems),
};

// Only templates listed here get registered, so a new dialog needs an entry as well as its
// definition.
const PnDialogTemplate* const Templates[] = {
    &PageSizeDialog,   &HeaderDialog,       &PageNoDialog,          &DefLayoutDialog,
    &ChangeLayoutDialog, &NewSectionDialog, &ChangeLayoutNameDialog,
};

} // namespace

// Returns what RegisterAll reports for the whole list and does not tell which template a failure
// came from.
bool RegisterPageDialogTemplates()
{
    // sizeof gives the number of entries only because Templates is an array in this scope; applied
    // to a pointer it would not.
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
