#pragma once
// Whether headers and footers show on all pages and on this page, and from which page on.

#include "shell/DialogBase.h"

constexpr int AllPagesShowRadio = 1200;
constexpr int AllPagesHideRadio = 1201;
constexpr int ThisPageShowRadio = 1202;
constexpr int ThisPageHideRadio = 1203;
constexpr int HeaderStartEdit = 1204;
// The unit after the start page.
constexpr int HeaderStartUnit = 1205;
// The label before it, which goes with it.
constexpr int HeaderStartLabel = 1206;

class HeaderDialog : public ImeOffDialog
{
public:
    HeaderDialog(bool all, bool thisPage, int startPage);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool GetAll() const { return all_ != 0; }
    bool GetThisPage() const { return this_ != 0; }
    int GetStartPage() const { return startPage_; }

private:
    void EnableThisPageItems();

    int32_t all_;
    int32_t this_;
    uint16_t startPage_;
};
