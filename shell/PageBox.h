#pragma once
// The small readout in the main window's caption bar: the caret's page and line, typed page
// numbers that jump there, and the sizes and positions the mouse modes show while they drag.

#include "shell/DialogBase.h"

class PageBox : public ModelessDialog
{
public:
    // What the two fields show.
    enum DisplayType
    {
        CaretPageAndLine = 0,
        Size = 1,
        PositionAndRatio = 2,
    };

    PageBox();
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Left of the caption buttons, after the frame moved or was sized; hidden when wider than
    // half the frame.
    void Place();
    void Show();
    // The caret's page and line; a size or a position stays while its document window is current.
    void Refresh();
    // A size or a position belongs to the window whose gesture showed it: another window made
    // current shows none.
    void ForgetReadout();
    int GetDisplayType() const { return displayType_; }
    void SetDisplayType(int type);
    void SetValues(int first, int second);
    void SetSizeValues(int first, int second) { SetValues(first, second); }
    void SetRatioValues(int first, int second) { SetValues(first, second); }
    void Blank();
    void SetLabels(const char* first, const char* second);
    void UpdateEnabled();
    void BeginEdit();
    void EndEdit();
    // The number typed into the first field; false when it is none.
    bool ReadPageNumber(int* number);
    void SetField(int id, int oldValue, int newValue);

    bool IsEditing() const { return editing_; }

private:
    void RestoreShownValue();

    bool imeWasOpen_ = false;
    int firstValue_ = 0;
    int secondValue_ = 0;
    bool valuesShown_ = false;
    bool editing_ = false;
    int displayType_ = CaretPageAndLine;
};

// Made at start-up; none before.
inline PageBox* PageBoxObject = nullptr;
PageBox* GetPageBox();

LRESULT PageBoxEditSubclassCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum PageBoxItem
{
    PageBoxFirstEdit = 256,
    PageBoxSecondEdit = 257,
    PageBoxFirstLabel = 258,
    PageBoxSecondLabel = 259,
};
constexpr int PageBoxFirstEditLimit = 4;

// (offset × 1000) / extent as a signed 16-bit value; 0 for an empty extent.
int PerMille(int offset, int extent);
