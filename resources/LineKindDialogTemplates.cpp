/*
 * Describes four dialogs that set the lines of characters, paragraphs, rulings and frames, and
 * registers them in one call. Macros supply the controls the dialogs share, each taking a height
 * or a top so that one layout fits dialogs of different heights; the arrays add what differs.
 */
#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

// Four framed groups in two rows: the number of lines and their style above, the width and the
// position (or the targets) below; OK and Cancel under them at the right. The frames come first
// so that the controls lie over them.

#define LINE_COUNT_GROUP(height) {"button", -1, "本数", GroupBox, 7, 7, 60, height, 0}
// Stands beside the count group, so both are given the same height. It ends at 73 + 112 = 185,
// leaving a margin of 7 in the dialog's width of 192.
#define STYLE_GROUP(height) {"button", -1, "線種", GroupBox, 73, 7, 112, height, 0}
// The ids are not a run: 260 to 275 also spans 265, 269, 270 and 273, which other groups use, so
// these four must be handled one by one and not as a range.
#define STYLE_RADIOS(top)                                                     \
    {"button", 260, "実線(&S)", FirstRadio, 80, top, 48, 10, 0},              \
        {"button", 261, "破線(&A)", Radio, 132, top, 48, 10, 0},              \
        {"button", 262, "点線(&D)", Radio, 80, top + 14, 48, 10, 0},          \
        {"button", 275, "透明(&I)", Radio, 132, top + 14, 48, 10, 0}
// WS_GROUP on the edit ends the radio group of STYLE_RADIOS, because the shared CheckBox style
// does not carry it.
#define WIDTH_CONTROLS(top)                                                   \
    {"edit", 256, "", NumberEdit | WS_GROUP, 14, top, 36, 12, 0},             \
        {"static", -1, "mm", Label, 54, top + 2, 16, 8, 0},                   \
        {"button", 276, "微細(&F)", CheckBox, 14, top + 16, 50, 10, 0}
// A dialog's height is this top plus 21, 14 for the buttons and 7 for the margin: 97 gives 118,
// 123 gives 144 and 135 gives 156.
#define BUTTONS(top)                                                          \
    {"button", 1, "○了解", DefaultButton, 81, top, 50, 14, 0},               \
        {"button", 2, "×取消", PushButton, 135, top, 50, 14, 0}

// The upper frames end at 7 + 38 = 45 and the lower ones start 5 below, at 50. Above and below are
// check boxes, so both can be set together.
const PnDialogItem CharacterLineItems[] = {
    LINE_COUNT_GROUP(38),
    STYLE_GROUP(38),
    {"button", -1, "太さ", GroupBox, 7, 50, 96, 40, 0},
    {"button", -1, "位置", GroupBox, 109, 50, 76, 40, 0},
    {"button", 257, "１重(&1)", FirstRadio, 14, 19, 46, 10, 0},
    {"button", 258, "２重(&2)", Radio, 14, 33, 46, 10, 0},
    STYLE_RADIOS(19),
    WIDTH_CONTROLS(62),
    {"button", 269, "上(&V)", CheckBox, 116, 62, 60, 10, 0},
    {"button", 270, "下(&B)", CheckBox, 116, 76, 60, 10, 0},
    BUTTONS(97),
};

// Adds left and right as 280 and 281. The position boxes shrink from 60 to 32 so that two columns
// fit, 116 to 148 and 150 to 182, inside the frame that ends at 185.
const PnDialogItem ParagraphLineItems[] = {
    LINE_COUNT_GROUP(38),
    STYLE_GROUP(38),
    {"button", -1, "太さ", GroupBox, 7, 50, 96, 40, 0},
    {"button", -1, "位置", GroupBox, 109, 50, 76, 40, 0},
    {"button", 257, "１重(&1)", FirstRadio, 14, 19, 46, 10, 0},
    {"button", 258, "２重(&2)", Radio, 14, 33, 46, 10, 0},
    STYLE_RADIOS(19),
    WIDTH_CONTROLS(62),
    {"button", 269, "上(&V)", CheckBox, 116, 62, 32, 10, 0},
    {"button", 270, "下(&B)", CheckBox, 116, 76, 32, 10, 0},
    {"button", 280, "左(&L)", CheckBox, 150, 62, 32, 10, 0},
    {"button", 281, "右(&R)", CheckBox, 150, 76, 32, 10, 0},
    BUTTONS(97),
};

// The third count choice, 273, raises the upper frames from 38 to 52, which moves the lower frames
// down by 14. Ids 269 and 270 are radio buttons here, not check boxes, and exclude each other and
// 265.
const PnDialogItem RuledLineItems[] = {
    LINE_COUNT_GROUP(52),
    STYLE_GROUP(52),
    {"button", -1, "太さ", GroupBox, 7, 64, 96, 52, 0},
    {"button", -1, "位置", GroupBox, 109, 64, 76, 52, 0},
    {"button", 257, "１重(&1)", FirstRadio, 14, 19, 46, 10, 0},
    {"button", 258, "２重(&2)", Radio, 14, 31, 46, 10, 0},
    {"button", 273, "整形線(&L)", Radio, 14, 43, 50, 10, 0},
    STYLE_RADIOS(22),
    WIDTH_CONTROLS(78),
    {"button", 265, "中央(&C)", FirstRadio, 116, 76, 60, 10, 0},
    {"button", 269, "左/上(&L)", Radio, 116, 88, 60, 10, 0},
    {"button", 270, "右/下(&R)", Radio, 116, 100, 60, 10, 0},
    BUTTONS(123),
};

// The targets 288 to 291 are check boxes, set independently. Their four rows need lower frames of
// 64 instead of 52, so the buttons move from 123 to 135.
const PnDialogItem FrameLineItems[] = {
    LINE_COUNT_GROUP(52),
    STYLE_GROUP(52),
    {"button", -1, "太さ", GroupBox, 7, 64, 96, 64, 0},
    {"button", -1, "対象", GroupBox, 109, 64, 76, 64, 0},
    {"button", 257, "１重(&1)", FirstRadio, 14, 19, 46, 10, 0},
    {"button", 258, "２重(&2)", Radio, 14, 31, 46, 10, 0},
    {"button", 273, "整形線(&L)", Radio, 14, 43, 50, 10, 0},
    STYLE_RADIOS(22),
    WIDTH_CONTROLS(78),
    {"button", 288, "縦枠線(&B)", CheckBox, 116, 76, 62, 10, 0},
    {"button", 289, "横枠線(&O)", CheckBox, 116, 88, 62, 10, 0},
    {"button", 290, "縦内線(&I)", CheckBox, 116, 100, 62, 10, 0},
    {"button", 291, "横内線(&N)", CheckBox, 116, 112, 62, 10, 0},
    BUTTONS(135),
};

#undef LINE_COUNT_GROUP
#undef STYLE_GROUP
#undef STYLE_RADIOS
#undef WIDTH_CONTROLS
#undef BUTTONS

// Count must be given the same array as the item pointer before it, or the template would carry
// the wrong number of controls.
const PnDialogTemplate tborderDlg = {
    "tborderDlg", "文字線種", ModalStyle, 0, 0, 0, 192, 118, Face, FacePoints, nullptr, nullptr, CharacterLineItems, Count(CharacterLineItems),
};
const PnDialogTemplate PBorderDlg = {
    "PBorderDlg", "段落線種", ModalStyle, 0, 0, 0, 192, 118, Face, FacePoints, nullptr, nullptr, ParagraphLineItems, Count(ParagraphLineItems),
};
// The caption is set by the dialog for what it edits.
const PnDialogTemplate LBorderDlg = {
    "LBorderDlg", "線種設定", ModalStyle, 0, 0, 0, 192, 144, Face, FacePoints, nullptr, nullptr, RuledLineItems, Count(RuledLineItems),
};
const PnDialogTemplate FBorderDlg = {
    "FBorderDlg", "フレーム線種", ModalStyle, 0, 0, 0, 192, 156, Face, FacePoints, nullptr, nullptr, FrameLineItems, Count(FrameLineItems),
};

// Holds pointers because RegisterAll expects an array of them. A template left out of this list is
// not registered.
const PnDialogTemplate* const Templates[] = {&tborderDlg, &PBorderDlg, &LBorderDlg, &FBorderDlg};

} // namespace

// True only when all four were registered; after a failure the remaining ones are still tried.
bool RegisterLineKindDialogTemplates()
{
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
