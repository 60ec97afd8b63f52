/*
 * Describes ten small dialogs as constant tables and registers them by name. Each item array lists
 * the controls of one dialog with style, place and size in dialog units; Box joins it with a name,
 * caption and outer size, and Templates collects the results. RegisterSmallDialogTemplates walks
 * that table, so an item array takes effect only through a row there.
 */
#include "resources/SmallDialogTemplates.h"

#include "platform/win32/Dialogs.h"

namespace {

// The button styles carry WS_TABSTOP, so the Tab key reaches each button.
constexpr DWORD PushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
// SS_NOPREFIX shows an ampersand as it is. Labels filled at run time, such as a document name,
// would otherwise lose it and underline the next letter.
constexpr DWORD Label = SS_LEFT | SS_NOPREFIX;
// WS_GROUP opens a radio group. Choosing one automatic radio button clears the others up to the
// next control with WS_GROUP, so the first choice must use this style.
constexpr DWORD FirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// For the later choices of a group. WS_GROUP here would split the group and let two buttons be on
// together.
constexpr DWORD Radio = BS_AUTORADIOBUTTON;
// WS_GROUP makes a check box end the radio group listed before it, as in MessageDialogItems and
// HVSetDialogItems.
constexpr DWORD CheckBox = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP;
constexpr DWORD ModalBox = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr const char* DialogFace = "ＭＳ Ｐゴシック";
constexpr int DialogPoints = 10;
// Shared by both About boxes, so they show the same version.
constexpr const char* VersionLine = "Version 3.0";

// N is deduced from the array, so the item count follows when a row is added or removed. The
// template keeps a pointer to the items, not a copy, which is why they are constants at namespace
// scope.
template <int N>
constexpr PnDialogTemplate Box(LPCSTR name, LPCSTR caption, DWORD style, short cx, short cy, const PnDialogItem (&items)[N])
{
    return {name, caption, style, 0, 0, 0, cx, cy, DialogFace, DialogPoints, nullptr, nullptr, items, N};
}

// A table of two rows and two columns drawn in black: the label beside the text, the options
// under the text, the buttons below.
const PnDialogItem PSearchItems[] = {
    {"static", -1, "", SS_BLACKFRAME, 7, 7, 63, 19, 0},
    {"static", -1, "", SS_BLACKFRAME, 69, 7, 138, 19, 0},
    {"static", -1, "", SS_BLACKFRAME, 7, 25, 63, 17, 0},
    {"static", -1, "", SS_BLACKFRAME, 69, 25, 138, 17, 0},
    {"static", -1, "検索文字列(&S)", SS_CENTER, 8, 12, 61, 10, 0},
    {"combobox", 1120, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 73, 10, 130, 80, 0},
    {"button", 1130, "逆方向(&R)", BS_AUTOCHECKBOX | WS_TABSTOP, 75, 29, 56, 10, 0},
    {"button", 1140, "すべて(&A)", BS_AUTOCHECKBOX | WS_TABSTOP, 137, 29, 56, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 115, 48, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 163, 48, 44, 14, 0},
};

// The name on three lines over the counts in two columns of three, each count with its unit.
const PnDialogItem StatItems[] = {
    {"button", -1, "文書名", BS_GROUPBOX, 7, 4, 166, 49, 0},
    {"static", 326, "", Label, 14, 16, 152, 10, 0},
    {"static", 327, "", Label, 14, 27, 152, 10, 0},
    {"static", 328, "", Label, 14, 38, 152, 10, 0},
    {"button", -1, "文字情報", BS_GROUPBOX, 7, 57, 166, 54, 0},
    {"static", -1, "頁数:", Label, 14, 70, 30, 10, 0},
    {"static", 324, "", SS_RIGHT, 44, 70, 28, 10, 0},
    {"static", -1, "頁", Label, 74, 70, 12, 10, 0},
    {"static", -1, "行数:", Label, 14, 82, 30, 10, 0},
    {"static", 322, "", SS_RIGHT, 44, 82, 28, 10, 0},
    {"static", -1, "行", Label, 74, 82, 12, 10, 0},
    {"static", -1, "段落数:", Label, 14, 94, 30, 10, 0},
    {"static", 323, "", SS_RIGHT, 44, 94, 28, 10, 0},
    {"static", -1, "段", Label, 74, 94, 12, 10, 0},
    {"static", -1, "全角:", Label, 96, 70, 28, 10, 0},
    {"static", 321, "", SS_RIGHT, 124, 70, 28, 10, 0},
    {"static", -1, "字", Label, 154, 70, 12, 10, 0},
    {"static", -1, "半角:", Label, 96, 82, 28, 10, 0},
    {"static", 320, "", SS_RIGHT, 124, 82, 28, 10, 0},
    {"static", -1, "字", Label, 154, 82, 12, 10, 0},
    {"static", -1, "フロー:", Label, 96, 94, 28, 10, 0},
    {"static", 325, "", SS_RIGHT, 124, 94, 28, 10, 0},
    {"static", -1, "個", Label, 154, 94, 12, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 129, 117, 44, 14, 0},
};

// The outer size follows from the items and a margin of 7: the edit ends at 7 + 226 = 233 and the
// box is 240 wide; the buttons end at 126 + 14 = 140 and the box is 147 high. Moving a control
// means changing its row in Templates too.
const PnDialogItem MemoEditItems[] = {
    {"edit", 9, "", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 226, 112, 0},
    {"button", IDOK, "○了解", DefaultButton, 141, 126, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 189, 126, 44, 14, 0},
};

// Text 357 is filled at run time; its height of 20 leaves room for two lines. The two choices
// under it form one radio group.
const PnDialogItem TextInItems[] = {
    {"static", 357, "", Label, 7, 7, 216, 20, 0},
    {"static", -1, "", SS_ETCHEDFRAME, 7, 31, 216, 34, 0},
    {"button", 358, "無名 Pennaril ファイルにします(&B)", FirstRadio, 14, 36, 200, 10, 0},
    {"button", 359, "テキストファイルのままにします(&T)", Radio, 14, 50, 200, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 131, 72, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 179, 72, 44, 14, 0},
};

// The ids do not follow the order on the screen: from top to bottom they are 354, 353, 356, 355. A
// choice has to be told by its id, not by its row.
const PnDialogItem TextFormItems[] = {
    {"static", -1, "", SS_ETCHEDFRAME, 7, 7, 166, 62, 0},
    {"button", 354, "全改行→行(&L)", FirstRadio, 14, 12, 152, 10, 0},
    {"button", 353, "全改行→段落(&P)", Radio, 14, 26, 152, 10, 0},
    {"button", 356, "２改行→段落、１改行→行(&2)", Radio, 14, 40, 152, 10, 0},
    {"button", 355, "２改行→段落、１改行→無視(&D)", Radio, 14, 54, 152, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 81, 76, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 129, 76, 44, 14, 0},
};

// For an SS_ICON control the text is the name of a picture, not words to show. It must match the
// name in the picture table, here "vKoruIcon".
const PnDialogItem AboutItems[] = {
    {"static", -1, "vKoruIcon", SS_ICON, 10, 10, 21, 20, 0},
    {"static", -1, "Pennaril", Label, 42, 10, 150, 10, 0},
    {"static", -1, VersionLine, Label, 42, 22, 150, 10, 0},
    {"static", -1, "縦書きと横書きの日本語ワードプロセッサ", Label, 42, 34, 150, 10, 0},
    {"static", -1, "", SS_ETCHEDHORZ, 7, 52, 186, 1, 0},
    {"button", 2801, "開発情報(&D)...", PushButton, 7, 59, 62, 14, 0},
    {"button", 2802, "使用許諾(&L)...", PushButton, 73, 59, 62, 14, 0},
    {"button", IDOK, "○了解", DefaultButton, 149, 59, 44, 14, 0},
};

// Control 1010 is owner-drawn: Windows paints nothing there and asks the dialog to do it through
// WM_DRAWITEM. The two groups are 106 wide with a gap of 4: the left one ends at 113, the right
// one starts at 117 and ends at 223, 7 short of the box's width.
const PnDialogItem TolvermianAboutItems[] = {
    {"static", -1, "TolvermianIcon", SS_ICON, 10, 10, 21, 20, 0},
    {"static", -1, VersionLine, Label, 42, 10, 180, 10, 0},
    {"static", 1010, "", SS_OWNERDRAW, 42, 23, 112, 20, 0},
    {"button", -1, "Version 1.0/2.0 開発", BS_GROUPBOX, 7, 48, 106, 58, 0},
    {"static", -1, "Tolvermian 株式会社", Label, 14, 61, 94, 10, 0},
    {"static", -1, "企画・設計　開発部", Label, 14, 73, 94, 10, 0},
    {"static", -1, "プログラム　開発部", Label, 14, 85, 94, 10, 0},
    {"button", -1, "Version 2.1/3.0 開発", BS_GROUPBOX, 117, 48, 106, 58, 0},
    {"static", -1, "Tolvermian 株式会社", Label, 124, 61, 94, 10, 0},
    {"static", -1, "プログラム　開発部", Label, 124, 73, 94, 10, 0},
    {"static", -1, "ヘルプ・マニュアル　制作部", Label, 124, 85, 94, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 179, 113, 44, 14, 0},
};

// The five places drawn where they are on the screen: a frame standing for the main window.
const PnDialogItem MessageDialogItems[] = {
    {"static", -1, "", SS_ETCHEDFRAME, 7, 7, 114, 72, 0},
    {"button", 1001, "上(&U)", FirstRadio, 48, 12, 34, 10, 0},
    {"button", 1003, "左\n(&L)", Radio | BS_MULTILINE, 12, 31, 24, 20, 0},
    {"button", 1005, "ポップアップ(&P)", Radio, 38, 37, 58, 10, 0},
    {"button", 1004, "右\n(&R)", Radio | BS_MULTILINE, 94, 31, 24, 20, 0},
    {"button", 1002, "下(&D)", Radio, 48, 64, 34, 10, 0},
    {"button", 1007, "ガイドを表示する", CheckBox, 7, 85, 114, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 29, 102, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 77, 102, 44, 14, 0},
};

// The two directions exclude each other; the check box below is independent of them.
const PnDialogItem HVSetDialogItems[] = {
    {"static", -1, "", SS_ETCHEDFRAME, 7, 7, 186, 24, 0},
    {"button", 1200, "横書き(&H)", FirstRadio, 16, 14, 70, 10, 0},
    {"button", 1201, "縦書き(&V)", Radio, 100, 14, 70, 10, 0},
    {"button", 1202, "変更時に縦横のﾌﾚｰﾑ余白を交換する(&E)", CheckBox, 7, 38, 186, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 101, 56, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 149, 56, 44, 14, 0},
};

// Keys stand in the left column, their effect in the right. The check box has id 1200, as the
// first radio button of HVSetDialogItems does: ids need to be unique only within one dialog.
const PnDialogItem ScreenCustItems[] = {
    {"static", -1, "HammerIcon", SS_ICON, 10, 10, 21, 20, 0},
    {"static", -1, "", SS_ETCHEDFRAME, 40, 7, 233, 44, 0},
    {"static", -1, "CTRL+左ドラッグ", Label, 46, 12, 96, 10, 0},
    {"static", -1, "ボタン移動", Label, 144, 12, 124, 10, 0},
    {"static", -1, "CTRL+左クリック", Label, 46, 24, 96, 10, 0},
    {"static", -1, "文字ボタン、リボン、ツールボックスの設定", Label, 144, 24, 124, 20, 0},
    {"static", -1, "CTRL+SHIFT+左クリック", Label, 46, 36, 96, 10, 0},
    {"static", -1, "リボン、ツールボックスの設定", Label, 144, 36, 124, 10, 0},
    {"button", 1200, "画面カスタマイズを有効にする", CheckBox, 40, 58, 233, 10, 0},
    {"button", IDOK, "○了解", DefaultButton, 181, 76, 44, 14, 0},
    {"button", IDCANCEL, "×取消", PushButton, 229, 76, 44, 14, 0},
};

// The name in each row is the key for registration, and the two numbers are width and height.
// PSearch spells out the flags that ModalBox stands for, so a change to ModalBox does not reach
// it.
const PnDialogTemplate Templates[] = {
    Box("PSearch", "検索", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 214, 69, PSearchItems),
    Box("Stat", "文書情報", ModalBox, 180, 138, StatItems),
    Box("MemoEdit", "メモ", ModalBox, 240, 147, MemoEditItems),
    Box("TextIn", "テキストファイルのオープン", ModalBox, 230, 93, TextInItems),
    Box("TextForm", "改行変換", ModalBox, 180, 97, TextFormItems),
    Box("About", "Pennarilについて", ModalBox, 200, 80, AboutItems),
    Box("TolvermianAbout", "Pennarilの開発情報", ModalBox, 230, 134, TolvermianAboutItems),
    Box("MessageDialog", "メッセージバー設定", ModalBox, 128, 123, MessageDialogItems),
    Box("HVSetDialog", "縦書き/横書き設定", ModalBox, 200, 77, HVSetDialogItems),
    Box("ScreenCust", "画面カスタマイズ設定", ModalBox, 280, 97, ScreenCustItems),
};

} // namespace

// Tries each template even after a failure; the result is true only if all were accepted.
bool RegisterSmallDialogTemplates()
{
    bool registered = true;
    // The loop variable must stay a reference, since its address is handed over: it then points
    // into the constant table and not at a copy that ends with the loop pass.
    for (const PnDialogTemplate& dialogTemplate : Templates)
        registered = PnRegisterDialogTemplate(&dialogTemplate) && registered;
    return registered;
}
