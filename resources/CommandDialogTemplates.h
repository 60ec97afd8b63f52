#pragma once
// The templates of the dialogs that the character, paragraph, text and page commands open, by
// family.
// Each returns false when a template could not be registered.

#include "platform/win32/Dialogs.h"

bool RegisterNumberDialogTemplates();
bool RegisterLineKindDialogTemplates();
bool RegisterNameDialogTemplates();
bool RegisterVariableTextDialogTemplates();
bool RegisterPageDialogTemplates();

namespace dialogtemplates {

constexpr DWORD PushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD Label = SS_LEFT;
constexpr DWORD NumberEdit = ES_AUTOHSCROLL | ES_RIGHT | WS_BORDER | WS_TABSTOP;
constexpr DWORD TextEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD FirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD Radio = BS_AUTORADIOBUTTON;
constexpr DWORD CheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD GroupBox = BS_GROUPBOX;
constexpr DWORD ModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr const char* Face = "ＭＳ Ｐゴシック";
constexpr int FacePoints = 9;

template <int N> constexpr int Count(const PnDialogItem (&)[N])
{
    return N;
}

inline bool RegisterAll(const PnDialogTemplate* const* templates, int count)
{
    bool registered = true;
    for (int n = 0; n < count; ++n)
        registered = PnRegisterDialogTemplate(templates[n]) && registered;
    return registered;
}

} // namespace dialogtemplates
