#pragma once
// The printer-setup dialog: one line per printer and port that win.ini lists, the current
// printer chosen; the driver's own settings through its button.
#include "shell/DialogBase.h"

class PrinterDescription;

class PrinterSetup : public ImeOffDialog
{
public:
    static constexpr int PrinterList = 2920;
    static constexpr int DriverSetupButton = 8;
    // The [devices] buffer; a read that fills it all but its two ends was cut.
    static constexpr int DevicesBufferSize = 2770;
    static constexpr int DevicesCutResult = DevicesBufferSize - 2;

    PrinterSetup(const PrinterDescription* current, bool excludeNullPort);
    ~PrinterSetup() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The chosen printer, handed over to the caller; none when none was chosen.
    PrinterDescription* GetResult();

private:
    bool FillList();
    void SelectCurrent();
    // OK and the driver button: false when the chosen printer could not be opened.
    bool OpenSelected(HWND window);

    const PrinterDescription* current_;
    PrinterDescription* chosen_ = nullptr;
    bool excludeNullPort_;
};
