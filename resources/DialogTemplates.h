#pragma once
// The dialog templates of the program.

bool RegisterDialogTemplates();
