#pragma once
// The print dialog: the printer, the page range or the pages of the selection, the copies and
// the order. OK is offered only while every field holds a number it accepts.
#include "document/Document.h"
#include "shell/DialogBase.h"

// One number edit: empty is valid and not given; a number is valid and given unless it is
// negative where negatives are refused; any other text is invalid.
class PrintNumberField
{
public:
    explicit PrintNumberField(bool allowNegative) : allowNegative_(allowNegative) {}
    void Read(const char* text);

    bool valid = true;
    bool given = false;
    int value = 0;

private:
    bool allowNegative_;
};

class Print : public ImeOffDialog
{
public:
    static constexpr int PrinterText = 1300;
    static constexpr int CopiesEdit = 1310;
    static constexpr int SelectionCheck = 1320;
    static constexpr int FromLabel = 1350;
    static constexpr int FromEdit = 1351;
    static constexpr int ToLabel = 1360;
    static constexpr int ToEdit = 1361;
    static constexpr int ReverseCheck = 1362;

    Print(const char* device, const char* port, bool selectionAvailable, int firstPage, int lastPage);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void GetResults(PrintRange* range) const;

private:
    void ReadField(int id);
    void UpdateOk();
    bool CheckRange();
    void EnableRange(bool enable);

    const char* device_;
    const char* port_;
    bool selectionAvailable_;
    int firstPage_;
    int lastPage_;
    bool selectionPages_ = false;
    PrintNumberField copies_{false};
    PrintNumberField from_{true};
    PrintNumberField to_{true};
};

// Set by the print command while a document prints; document windows paint nothing meanwhile.
inline bool PrintingInProgress = false;
