/*
 * Describes the page-number and date-time dialogs and registers both through RegisterAll. They
 * share one row of radio buttons for the form of the characters, written once as a macro so that
 * ids and spacing stay the same.
 */
#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

// Expands to three items at the height given. The last has no comma, so the place of use must add
// it.
#define FORM_RADIOS(top)                                                   \
    {"button", 512, "半角(&A)", FirstRadio, 14, top, 42, 10, 0},           \
        {"button", 513, "全角(&Z)", Radio, 60, top, 42, 10, 0},            \
        {"button", 514, "漢数字(&K)", Radio, 106, top, 50, 10, 0}

// The row at 19 is 10 high and ends at 29, inside the group box that ends at 35. Ids 1 and 2 are
// the values of IDOK and IDCANCEL.
const PnDialogItem PageNumberItems[] = {
    {"button", -1, "頁文字", GroupBox, 7, 7, 156, 28, 0},
    FORM_RADIOS(19),
    {"button", 1, "○了解", DefaultButton, 59, 42, 50, 14, 0},
    {"button", 2, "×取消", PushButton, 113, 42, 50, 14, 0},
};

// The form above, the eight elements in two rows of four below; each element goes in at once.
const PnDialogItem DateTimeItems[] = {
    {"button", -1, "文字種", GroupBox, 7, 7, 186, 28, 0},
    {"button", -1, "日付時刻", GroupBox, 7, 40, 186, 50, 0},
    FORM_RADIOS(19),
    {"button", 262, "&2桁西暦", PushButton | WS_GROUP, 14, 53, 40, 14, 0},
    {"button", 264, "&4桁西暦", PushButton, 58, 53, 40, 14, 0},
    {"button", 263, "和暦(&E)", PushButton, 102, 53, 40, 14, 0},
    {"button", 261, "月(&O)", PushButton, 146, 53, 40, 14, 0},
    {"button", 259, "日(&D)", PushButton, 14, 70, 40, 14, 0},
    {"button", 260, "曜日(&W)", PushButton, 58, 70, 40, 14, 0},
    {"button", 258, "時(&H)", PushButton, 102, 70, 40, 14, 0},
    {"button", 257, "分(&M)", PushButton, 146, 70, 40, 14, 0},
    {"button", 1, "入力終了", DefaultButton | WS_GROUP, 143, 97, 50, 14, 0},
};

#undef FORM_RADIOS

// Height 63 is the buttons' lower edge, 42 + 14, plus a margin of 7.
const PnDialogTemplate VTPageNo = {
    "VTPageNo", "頁番号形式", ModalStyle, 0, 0, 0, 170, 63, Face, FacePoints, nullptr, nullptr, PageNumberItems, Count(PageNumberItems),
};
// Modeless: it stays up beside the document while the elements go in.
const PnDialogTemplate VTTime = {
    "VTTime", "可変文字－日付時刻", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 200, 118, Face, FacePoints,
    nullptr, nullptr, DateTimeItems, Count(DateTimeItems),
};

// A template missing from this list is not registered; the count is taken from the array's size.
const PnDialogTemplate* const Templates[] = {&VTPageNo, &VTTime};

} // namespace

bool RegisterVariableTextDialogTemplates()
{
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
