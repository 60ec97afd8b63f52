#pragma once
// Document units (1/360 inch) against the pixels of one output device, with the program's
// rounding. Every painter, hit test and mouse mode converts through a mapping.

#include "foundation/IntRect.h"
#include "platform/win32/Gdi.h"

// a × c / b to the nearest integer, halves upward (−1.5 gives −1, 1.5 gives 2).
int MulDivRounded(int a, int b, int c);

class ViewMapping
{
public:
    static constexpr int DocUnitsPerInch = 360;

    explicit ViewMapping(bool screenOutput = true);
    virtual ~ViewMapping();
    ViewMapping(const ViewMapping&) = delete;
    ViewMapping& operator=(const ViewMapping&) = delete;

    // A mapping of a window makes its DC from the window and gives it back there; the base has none.
    virtual HDC MakeDC();
    virtual HWND GetWindow();
    virtual void ReleaseDC(HDC dc);

    HDC GetDC();
    void AttachDC(HDC deviceContext);
    void ReleaseOwnedDC();
    void ForgetDC();
    void ReadResolution();

    // False, and nothing changes, for a percent at which no unit per inch is left.
    bool SetZoom(int percent);
    // False, and nothing changes, for a value below 1.
    bool SetUnitsPerInch(int units);
    void SetScreenOutput(bool screenOutput) { isScreen = screenOutput; }

    int DeviceToDocLengthX(int v) const { return MulDivRounded(unitsPerInch, logPixelsX, v); }
    int DeviceToDocLengthY(int v) const { return MulDivRounded(unitsPerInch, logPixelsY, v); }
    int DeviceToDocX(int v) const { return DeviceToDocLengthX(v) + originX; }
    int DeviceToDocY(int v) const { return DeviceToDocLengthY(v) + originY; }
    int DocToDeviceLengthX(int v) const { return MulDivRounded(logPixelsX, unitsPerInch, v); }
    int DocToDeviceLengthY(int v) const { return MulDivRounded(logPixelsY, unitsPerInch, v); }
    int DocToDeviceX(int v) const { return DocToDeviceLengthX(v - originX); }
    int DocToDeviceY(int v) const { return DocToDeviceLengthY(v - originY); }
    // Axis 0 is x, 1 is y.
    int DeviceToDocLength(int axis, int v) const { return axis == 0 ? DeviceToDocLengthX(v) : DeviceToDocLengthY(v); }
    int DocToDeviceLength(int axis, int v) const { return axis == 0 ? DocToDeviceLengthX(v) : DocToDeviceLengthY(v); }
    int DeviceToDoc(int axis, int v) const { return axis == 0 ? DeviceToDocX(v) : DeviceToDocY(v); }
    int DocToDevice(int axis, int v) const { return axis == 0 ? DocToDeviceX(v) : DocToDeviceY(v); }

    POINT DocToDevicePoint(POINT doc) const;
    POINT DeviceToDocPoint(POINT device) const;
    RECT DocToDeviceRect(const IntRect& doc) const;

    // The smallest document distance that is a whole number of pixels, and that number of pixels.
    int StepX() const;
    int DeviceStepX() const;
    int StepY() const;
    int DeviceStepY() const;

    // Aligns a pattern brush with a device point of this mapping's output.
    void SetBrushOrigin(POINT point, HBRUSH brush);

    int originX = 0;
    int originY = 0;
    HDC dc = nullptr;
    int unitsPerInch = DocUnitsPerInch;
    int logPixelsX = 96;
    int logPixelsY = 96;
    bool isScreen = true;
    bool ownsDC = false;
};

// The screen, and the device on which all text is measured (the printer's information context,
// else the screen).
extern ViewMapping ScreenMapping;
extern ViewMapping MeasuringMapping;
