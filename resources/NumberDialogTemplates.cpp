/*
 * Describes the dialogs that mostly ask for one number, as constant tables of controls with their
 * positions, and registers them together. Two macros stamp out the seven dialogs that share one
 * layout; the size adjustment and indent dialogs are written out by hand. Each template points to
 * its item array, and the list at the end is what RegisterNumberDialogTemplates passes to
 * RegisterAll.
 */
#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

// One number: its label, the edit and its unit on one line; OK and Cancel below at the right.
#define NUMBER_ITEMS(name, label, unit)                                        \
    const PnDialogItem name[] = {                                              \
        {"static", -1, label, Label, 7, 9, 44, 8, 0},                          \
        {"edit", 1200, "", NumberEdit, 53, 7, 44, 12, 0},                      \
        {"static", -1, unit, Label, 101, 9, 42, 8, 0},                         \
        {"button", 1, "○了解", DefaultButton, 39, 29, 50, 14, 0},              \
        {"button", 2, "×取消", PushButton, 93, 29, 50, 14, 0},                 \
    }

// Each use defines its own array because label and unit differ. All seven edits have id 1200,
// which does not clash, since a control id needs to be unique only within its dialog.
NUMBER_ITEMS(TextSizeItems, "サイズ", "ﾎﾟｲﾝﾄ");
NUMBER_ITEMS(CompressItems, "文字間距離", "mm");
NUMBER_ITEMS(LineDistItems, "行間距離", "mm");
NUMBER_ITEMS(ParaDistItems, "段落間距離", "mm");
NUMBER_ITEMS(TabItems, "タブ", "mm");
NUMBER_ITEMS(ZoomItems, "倍率", "%");
NUMBER_ITEMS(PageJumpItems, "移動頁", "頁");

#undef NUMBER_ITEMS

// #name turns the identifier into the template's name string, so renaming a variable here also
// renames the dialog. The size fits the items: 93 + 50 + 7 = 150 wide and 29 + 14 + 7 = 50 high.
#define NUMBER_TEMPLATE(name, caption, items) \
    const PnDialogTemplate name = {#name, caption, ModalStyle, 0, 0, 0, 150, 50, Face, FacePoints, nullptr, nullptr, items, Count(items)}

NUMBER_TEMPLATE(TextSize, "文字サイズ", TextSizeItems);
NUMBER_TEMPLATE(CompressDlg, "文字間設定", CompressItems);
NUMBER_TEMPLATE(LineDistDlg, "行間設定", LineDistItems);
NUMBER_TEMPLATE(ParaDistDlg, "段落間設定", ParaDistItems);
NUMBER_TEMPLATE(Tab, "タブ幅設定", TabItems);
NUMBER_TEMPLATE(Zoom, "表示倍率設定", ZoomItems);
NUMBER_TEMPLATE(PageJumpDialog, "頁移動", PageJumpItems);

#undef NUMBER_TEMPLATE

// The base size above the steps; the sign's radios stand before the number of steps.
const PnDialogItem SizeAdjItems[] = {
    {"static", -1, "基本サイズ", Label, 7, 9, 44, 8, 0},
    {"static", 1830, "", SS_RIGHT | SS_SUNKEN, 53, 7, 32, 12, 0},
    {"static", -1, "ﾎﾟｲﾝﾄ", Label, 89, 9, 40, 8, 0},
    {"button", 1800, "+", FirstRadio, 7, 26, 20, 10, 0},
    {"button", 1810, "-", Radio, 29, 26, 20, 10, 0},
    {"edit", 1200, "", NumberEdit | WS_GROUP, 53, 25, 32, 12, 0},
    {"static", -1, "段", Label, 89, 27, 20, 8, 0},
    {"button", 1, "○了解", DefaultButton, 39, 47, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 93, 47, 50, 14, 0},
};

// WS_GROUP on the number edit ends the group of the two sign radios, so the arrow keys stay
// between + and -. The extra row makes this dialog 18 units taller than the one-number dialogs.
const PnDialogTemplate SizeAdjDlg = {
    "SizeAdjDlg", "サイズ加減", ModalStyle, 0, 0, 0, 150, 68, Face, FacePoints, nullptr, nullptr, SizeAdjItems, Count(SizeAdjItems),
};

// The three indents in a column at the left; at the right a paragraph drawn as four lines shows
// what each one measures: (1) the first line's offset, (2) the start, (3) the end.
const PnDialogItem IndentItems[] = {
    {"static", -1, "", SS_ETCHEDFRAME, 156, 7, 90, 54, 0},
    {"static", -1, "", SS_ETCHEDVERT, 168, 12, 1, 38, 0},
    {"static", -1, "", SS_ETCHEDVERT, 234, 12, 1, 38, 0},
    {"static", -1, "", SS_GRAYRECT, 184, 24, 50, 3, 0},
    {"static", -1, "", SS_GRAYRECT, 170, 31, 64, 3, 0},
    {"static", -1, "", SS_GRAYRECT, 170, 38, 64, 3, 0},
    {"static", -1, "", SS_GRAYRECT, 170, 45, 44, 3, 0},
    {"static", -1, "(1)", SS_CENTER, 174, 14, 20, 8, 0},
    {"static", -1, "(2)", SS_CENTER, 158, 51, 20, 8, 0},
    {"static", -1, "(3)", SS_CENTER, 224, 51, 20, 8, 0},
    {"static", -1, "(&1):１行目オフセット", Label, 7, 9, 90, 8, 0},
    {"edit", 1200, "", NumberEdit, 99, 7, 36, 12, 0},
    {"static", -1, "mm", Label, 139, 9, 14, 8, 0},
    {"static", -1, "(&2):左/上インデント", Label, 7, 27, 90, 8, 0},
    {"edit", 1201, "", NumberEdit, 99, 25, 36, 12, 0},
    {"static", -1, "mm", Label, 139, 27, 14, 8, 0},
    {"static", -1, "(&3):右/下インデント", Label, 7, 45, 90, 8, 0},
    {"edit", 1202, "", NumberEdit, 99, 43, 36, 12, 0},
    {"static", -1, "mm", Label, 139, 45, 14, 8, 0},
    {"button", 1, "○了解", DefaultButton, 142, 68, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 196, 68, 50, 14, 0},
};

// Edits 1200, 1201 and 1202 belong to (1), (2) and (3) in the drawing. Its first bar starts at 184
// and the others at 170, which shows the offset; the first three end at 234, where the right-hand
// line stands.
const PnDialogTemplate IndentDialog = {
    "IndentDialog", "インデント設定", ModalStyle, 0, 0, 0, 253, 89, Face, FacePoints, nullptr, nullptr, IndentItems, Count(IndentItems),
};

// A template defined above but left out of this list is not registered.
const PnDialogTemplate* const Templates[] = {
    &TextSize, &CompressDlg, &LineDistDlg, &ParaDistDlg, &Tab, &Zoom, &PageJumpDialog, &SizeAdjDlg, &IndentDialog,
};

} // namespace

// The count is derived from the array, so a new entry in Templates needs no change here.
bool RegisterNumberDialogTemplates()
{
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
