#include "resources/CommandDialogTemplates.h"

using namespace dialogtemplates;

namespace {

// A label and a name edit wide enough for 32 bytes; OK and Cancel below at the right.
#define NAME_ITEMS(name, label, editId)                                  \
    const PnDialogItem name[] = {                                        \
        {"static", -1, label, Label, 7, 9, 40, 8, 0},                    \
        {"edit", editId, "", TextEdit, 49, 7, 132, 12, 0},               \
        {"button", 1, "○了解", DefaultButton, 77, 27, 50, 14, 0},        \
        {"button", 2, "×取消", PushButton, 131, 27, 50, 14, 0},          \
    }

NAME_ITEMS(DefStyleItems, "スタイル名", 1610);
NAME_ITEMS(SetMarkItems, "しおり名:", 2110);
NAME_ITEMS(RegAbbItems, "短文名", 1000);

#undef NAME_ITEMS

// The caption is replaced by the dialog's own for the kind of style.
const PnDialogTemplate DefStyle = {
    "DefStyle", "スタイル定義", ModalStyle, 0, 0, 0, 188, 48, Face, FacePoints, nullptr, nullptr, DefStyleItems, Count(DefStyleItems),
};
const PnDialogTemplate SetMarkDlg = {
    "SetMarkDlg", "しおり登録", ModalStyle, 0, 0, 0, 188, 48, Face, FacePoints, nullptr, nullptr, SetMarkItems, Count(SetMarkItems),
};
const PnDialogTemplate RegAbbDlg = {
    "RegAbbDlg", "短文登録", ModalStyle, 0, 0, 0, 188, 48, Face, FacePoints, nullptr, nullptr, RegAbbItems, Count(RegAbbItems),
};

const PnDialogTemplate* const Templates[] = {&DefStyle, &SetMarkDlg, &RegAbbDlg};

} // namespace

bool RegisterNameDialogTemplates()
{
    return RegisterAll(Templates, int(sizeof Templates / sizeof Templates[0]));
}
