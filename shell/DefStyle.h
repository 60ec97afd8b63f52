#pragma once
// The name of a character or paragraph style to define. A name already given to a style of the
// same kind may be taken only after the user agreed to redefine that style.

#include "shell/NameDialog.h"

class DefStyle : public NameDialog
{
public:
    static constexpr int NameItem = 1610;

    // kind 1: character styles, 2: paragraph styles.
    DefStyle(LPCSTR caption, int kind, const char* proposed);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool AcceptName() override;

    // The style of that name after OK, 0 when the name is new.
    int GetExistingStyle() const { return existing_; }

private:
    LPCSTR caption_;
    int kind_;
    int existing_ = 0;
};

class DefCharStyle : public DefStyle
{
public:
    explicit DefCharStyle(const char* proposed) : DefStyle("文字スタイル定義", 1, proposed) {}
};

class DefParaStyle : public DefStyle
{
public:
    explicit DefParaStyle(const char* proposed) : DefStyle("段落スタイル定義", 2, proposed) {}
};
