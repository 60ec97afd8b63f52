#pragma once
// The line-kind dialogs: single or double, style, width and hairline in common, and the sides
// (or the targets) that each kind of line is drawn at. The edited line kind is a copy; OK reads
// it back and it is interned on request.

#include "foundation/LineKind.h"
#include "shell/DialogBase.h"

class LineKindDialog : public ImeOffDialog
{
public:
    static constexpr int WidthItem = 256;
    static constexpr int SingleItem = 257;
    static constexpr int DoubleItem = 258;
    static constexpr int SolidItem = 260;
    static constexpr int DashedItem = 261;
    static constexpr int DottedItem = 262;
    static constexpr int CentredItem = 265;
    static constexpr int AboveItem = 269;
    static constexpr int BelowItem = 270;
    static constexpr int LayoutLineItem = 273;
    static constexpr int TransparentItem = 275;
    static constexpr int HairlineItem = 276;
    static constexpr int StartItem = 280;
    static constexpr int EndItem = 281;

    // Index 0: the default line kind; any other: a copy of that line kind.
    LineKindDialog(LPCSTR templateName, int lineKindIndex);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void ShowSingleDouble();
    virtual void ReadSingleDouble();
    virtual void ShowPosition() = 0;
    virtual void ReadPosition() = 0;
    virtual void ShowTargets() {}
    virtual void EnableLineControls(bool enable);
    virtual void UpdateEnabling() = 0;

    int GetBorderIndex() const { return lineKind_.Intern(); }
    const LineKind& GetLineKind() const { return lineKind_; }

protected:
    void EnableItems(const int* ids, int count, bool enable);
    // The width edit follows the flag, but never while the line is a hairline.
    void EnableWidth(bool enable);
    void ShowFlag(int itemId, int32_t flag);
    int32_t ReadFlag(int itemId, int32_t flag);

    LineKind lineKind_;

private:
    bool IsWidthAccepted();
    void UpdateOk();
    void ReadBack();
};

// Underlines and overlines of characters.
class tborderDlg : public LineKindDialog
{
public:
    explicit tborderDlg(int lineKindIndex) : LineKindDialog("tborderDlg", lineKindIndex) {}
    void ShowPosition() override;
    void ReadPosition() override;
    void UpdateEnabling() override;
};

// The lines on the four sides of paragraphs.
class PBorderDlg : public LineKindDialog
{
public:
    explicit PBorderDlg(int lineKindIndex) : LineKindDialog("PBorderDlg", lineKindIndex) {}
    void ShowPosition() override;
    void ReadPosition() override;
    void UpdateEnabling() override;
};

// A ruled line: where its width lies against the line, or a layout line that takes no room.
class LBorderDlg : public LineKindDialog
{
public:
    // Mode 0: the default line kind; 1: the default table line kind; any other: the selected lines.
    LBorderDlg(int lineKindIndex, int mode) : LineKindDialog("LBorderDlg", lineKindIndex), mode_(mode) {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowSingleDouble() override;
    void ShowPosition() override;
    void ReadPosition() override;
    void EnableLineControls(bool enable) override;
    void UpdateEnabling() override;

private:
    int mode_;
};

// The edges of frames: four line kinds edited as one, and the kinds of edges they go to.
class FBorderDlg : public LineKindDialog
{
public:
    static constexpr int VerticalOuterItem = 288;
    static constexpr int HorizontalOuterItem = 289;
    static constexpr int VerticalInnerItem = 290;
    static constexpr int HorizontalInnerItem = 291;

    FBorderDlg(int lineKindIndex, int second, int third, int fourth);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowSingleDouble() override;
    void ShowPosition() override {}
    void ReadPosition() override;
    void ShowTargets() override;
    void EnableLineControls(bool enable) override;
    void UpdateEnabling() override;

    struct Results
    {
        int edited;
        int others[3];
        int centred;
        int32_t targets;
    };
    Results GetResults() const;
    int32_t GetTargets() const { return targets_; }

private:
    LineKind others_[3];
    int32_t targets_ = 15;
};
