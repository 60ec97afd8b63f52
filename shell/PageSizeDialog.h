#pragma once
// The paper of the document: its kind from the paper list, its orientation, its extent and the
// four margins, shown and typed in tenths of a millimetre.

#include "shell/DialogBase.h"

constexpr int PaperCombo = 336;
constexpr int PaperHeightEdit = 337;
constexpr int PaperWidthEdit = 338;
constexpr int TopMarginEdit = 339;
constexpr int BottomMarginEdit = 340;
constexpr int RightMarginEdit = 341;
constexpr int LeftMarginEdit = 342;
constexpr int PortraitRadio = 343;
constexpr int LandscapeRadio = 344;

class PageSizeDialog : public ImeOffDialog
{
public:
    // Lengths in document units; a paper index outside the list is taken as the nearest end.
    PageSizeDialog(int paperIndex, int height, int width, int top, int bottom, int right, int left, int orientation);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetPaperIndex() const { return paperIndex_; }
    int GetOrientation() const { return orientation_; }
    // In document units.
    int GetWidth() const;
    int GetHeight() const;
    int GetTop() const;
    int GetBottom() const;
    int GetLeft() const;
    int GetRight() const;

    void FillPaperList();
    void SelectPaper(int index, bool keep);
    // Whatever the user typed into the paper's height or width makes the paper a user size.
    void MarkUserSize(int editId);
    void SwapHeightWidth();
    bool IsValid() const;

private:
    enum Field { Height, Width, Top, Bottom, Right, Left, FieldCount };

    static Field FieldOfEdit(int editId);
    void ReadField(int editId);
    void WriteLengths();
    void UpdateOk();

    int32_t paperIndex_;
    // Tenths of a millimetre, in the order of Field.
    int32_t lengths_[FieldCount];
    bool parsed_[FieldCount];
    int32_t orientation_;
    int32_t userEdit_ = 1;
};
