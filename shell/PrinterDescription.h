#pragma once
// A printer as win.ini names it ("device,driver,port"), with the settings block its driver keeps
// for the program; it makes the printer's device and information contexts. The current one is
// both the printer that prints and the device on which text is measured.
#include "platform/win32/Print.h"
#include "platform/win32/Types.h"

struct PaperExtent;

class PrinterDescription
{
public:
    static constexpr int NameCapacity = 260;
    // Open's answers.
    static constexpr int Opened = 0;
    static constexpr int NotFound = 1;
    static constexpr int NoMemory = 3;

    PrinterDescription();
    PrinterDescription(const PrinterDescription& other);
    PrinterDescription& operator=(const PrinterDescription& other) = delete;
    ~PrinterDescription();

    void Clear();
    // A zeroed block of that size replaces the present one; false when none could be had.
    bool AllocDevMode(int size);
    // "device=driver,port" or "device,driver,port". False, and the description unusable, when a
    // part does not fit its field.
    bool Parse(const char* text, bool appendDrv);
    // window: ask the user through the driver's own dialog. previous: its settings are kept when
    // it names the same device.
    int Open(const PrinterDescription* previous, HWND window, const char* text);
    void SetCopies(int copies);
    HDC CreateIC() const;
    HDC CreateDC() const;
    // The DC of a job for a document's sheet (document units, turned as the document is): a
    // printer without paper of its own takes the sheet for the job; any other keeps its paper.
    HDC CreateDCForSheet(PaperExtent sheet) const;
    // Whether the paper of a DC holds a document's sheet as it lies.
    static bool PaperHolds(HDC dc, PaperExtent sheet);
    // From win.ini, section "windows", key "device". False when a printer is named but cannot be
    // opened.
    bool LoadDefault();
    bool CanDoCopies() const { return copiesCapability != 0; }
    // Whether the printer's output is a file the user names: the print-to-file and PDF ports.
    bool PrintsToFile() const;
    POINT GetPhysicalOffset() const { return {physicalOffsetX, physicalOffsetY}; }
    bool IsUnusable() const { return unusable != 0; }

    const char* GetDeviceName() const { return device; }
    const char* GetPort() const { return port; }
    const char* GetDriver() const { return driver; }
    const DEVMODEA* GetDevMode() const { return devMode; }

private:
    HDC Make(bool informationOnly, const void* block) const;
    bool TakesAnyPaper() const;
    bool PassesDevMode() const;

    char port[NameCapacity] = {};
    char driver[NameCapacity] = {};
    char device[NameCapacity] = {};
    int devModeUse = 1;
    int devModeExtra = 0;
    DEVMODEA* devMode = nullptr;
    int devModeSize = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    BYTE unusable = 0;
    WORD copiesCapability = 0;
};

// Made at start-up; replaced by printer setup and by a change of the printer list.
extern PrinterDescription* CurrentPrinterInfo;
// The remembered print-reverse choice of the print dialog.
extern bool PrintReverseOrder;

// A new description when the user chose a printer; none for Cancel.
PrinterDescription* RunPrinterSetup(PrinterDescription* current);

// The description becomes the current one; the one it replaces is deleted. Null puts the
// description that exists before start-up back.
void ReplaceCurrentPrinter(PrinterDescription* next);
