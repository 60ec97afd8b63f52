#pragma once
// PLACEHOLDER until the settings editor is built: the dialog of the `custom` command shows
// nothing and changes no setting.

// 1 when a setting was changed, 0 otherwise.
inline int RunCustomDialog()
{
    return 0;
}
