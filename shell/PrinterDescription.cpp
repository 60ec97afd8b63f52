/*
 * Holds one printer's names and its driver settings block, and makes device contexts from them.
 * Open splits a device line with Parse, has the driver fill a block of the size it asks for, and
 * reads the page offsets through an information context. CreateIC, CreateDC and CreateDCForSheet
 * all end in Make, which refuses an unusable or nameless printer. CurrentPrinterInfo points at the
 * description in use, at first a static one that is never deleted.
 */
#include "shell/PrinterDescription.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/PageDefaults.h"
#include "platform/win32/Win32.h"
#include "shell/ViewMapping.h"

namespace {
// Until start-up makes the real one, callers always find a printer description.
PrinterDescription StartPrinter;

constexpr int ProfileValueSize = 554;
constexpr const char DriverExtension[] = ".DRV";

// Copies the bytes up to end into a field; false when they do not fit with their 0.
bool CopyPart(char* field, const char* begin, const char* end, int capacity)
{
    const size_t length = size_t(end - begin);
    if (length >= size_t(capacity))
        return false;
    std::memcpy(field, begin, length);
    field[length] = 0;
    return true;
}
} // namespace

PrinterDescription* CurrentPrinterInfo = &StartPrinter;
bool PrintReverseOrder = false;

PrinterDescription::PrinterDescription()
{
    AllocDevMode(int(sizeof(DEVMODEA)));
}

// Copies the settings block itself, so each description frees its own. If the allocation fails,
// the copy has no block and a size of 0.
PrinterDescription::PrinterDescription(const PrinterDescription& other)
{
    std::memcpy(port, other.port, sizeof port);
    std::memcpy(driver, other.driver, sizeof driver);
    std::memcpy(device, other.device, sizeof device);
    devModeUse = other.devModeUse;
    devModeExtra = other.devModeExtra;
    physicalOffsetX = other.physicalOffsetX;
    physicalOffsetY = other.physicalOffsetY;
    unusable = other.unusable;
    copiesCapability = other.copiesCapability;
    if (other.devMode && AllocDevMode(other.devModeSize))
        std::memcpy(devMode, other.devMode, size_t(devModeSize));
}

PrinterDescription::~PrinterDescription()
{
    std::free(devMode);
}

void PrinterDescription::Clear()
{
    port[0] = driver[0] = device[0] = 0;
    devModeUse = 1;
    devModeExtra = 0;
    physicalOffsetX = physicalOffsetY = 0;
    unusable = 0;
    copiesCapability = 0;
    AllocDevMode(int(sizeof(DEVMODEA)));
}

// Replaces the block with a zeroed one; the old content is lost even when this fails. At least a
// whole DEVMODEA is allocated, so its standard members can be reached, but devModeSize records the
// size asked for.
bool PrinterDescription::AllocDevMode(int size)
{
    std::free(devMode);
    devMode = nullptr;
    devModeSize = 0;
    if (size <= 0)
        return false;
    devMode = static_cast<DEVMODEA*>(std::calloc(1, size_t(size) < sizeof(DEVMODEA) ? sizeof(DEVMODEA) : size_t(size)));
    if (!devMode)
        return false;
    devModeSize = size;
    return true;
}

// Splits "Laser=winspool,LPT1:" into device "Laser", driver "winspool" and port "LPT1:"; a comma
// may stand for the equals sign. The port takes all that remains, and missing parts become empty.
// The names are emptied before the text is read, so text must not point into this object.
bool PrinterDescription::Parse(const char* text, bool appendDrv)
{
    port[0] = driver[0] = device[0] = 0;
    const char* deviceEnd = text;
    while (*deviceEnd && *deviceEnd != '=' && *deviceEnd != ',')
        ++deviceEnd;
    const char* driverBegin = *deviceEnd ? deviceEnd + 1 : deviceEnd;
    const char* driverEnd = driverBegin;
    while (*driverEnd && *driverEnd != ',')
        ++driverEnd;
    const char* portBegin = *driverEnd ? driverEnd + 1 : driverEnd;
    const char* portEnd = portBegin + std::strlen(portBegin);
    bool fits = CopyPart(device, text, deviceEnd, NameCapacity) && CopyPart(driver, driverBegin, driverEnd, NameCapacity) &&
                CopyPart(port, portBegin, portEnd, NameCapacity);
    if (fits && appendDrv && !std::strchr(driver, '.'))
    {
        // sizeof counts the extension's closing 0, so ".DRV" needs 5 bytes beyond the name.
        if (std::strlen(driver) + sizeof DriverExtension > size_t(NameCapacity))
            fits = false;
        else
            std::strcat(driver, DriverExtension);
    }
    // A part that does not fit empties all three names, so no shortened name reaches the system.
    if (!fits)
    {
        port[0] = driver[0] = device[0] = 0;
        unusable = 1;
    }
    return fits;
}

// Fills this description from a device line. After a failure it may hold the new names without
// usable settings, so the result must be checked.
int PrinterDescription::Open(const PrinterDescription* previous, HWND window, const char* text)
{
    if (!Parse(text, true))
        return NotFound;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(device, &printer, nullptr))
        return NotFound;
    // Called without buffers, DocumentPropertiesA answers the size of the driver's block, private
    // data included.
    const LONG size = DocumentPropertiesA(window, printer, device, nullptr, nullptr, 0);
    // A driver that cannot say how big its block is has no usable settings.
    if (size <= 0)
    {
        ClosePrinter(printer);
        return NotFound;
    }
    if (!AllocDevMode(int(size)))
    {
        ClosePrinter(printer);
        return NoMemory;
    }
    devModeUse = 1;
    devModeExtra = 0;
    const DWORD prompt = window ? DM_PROMPT : 0;
    LONG filled;
    // Earlier settings are handed on only for the same device, since a block's private part is
    // meaningful to its own driver alone.
    if (!previous || lstrcmpiA(previous->device, device) != 0 || !previous->devMode)
        filled = DocumentPropertiesA(window, printer, device, devMode, nullptr, DM_OUT_BUFFER | prompt);
    else
        filled = DocumentPropertiesA(window, printer, device, devMode, previous->devMode, DM_IN_BUFFER | DM_OUT_BUFFER | prompt);
    ClosePrinter(printer);
    if (filled < 0)
        return NotFound;
    DeviceCapabilitiesA(device, port, DC_COPIES, reinterpret_cast<LPSTR>(&copiesCapability), devMode);
    // Needs the block and devModeUse set above, because CreateIC passes them on.
    if (HDC ic = CreateIC())
    {
        physicalOffsetX = GetDeviceCaps(ic, PHYSICALOFFSETX);
        physicalOffsetY = GetDeviceCaps(ic, PHYSICALOFFSETY);
        DeleteDC(ic);
    }
    return Opened;
}

bool PrinterDescription::PrintsToFile() const
{
    return lstrcmpiA(port, "FILE:") == 0 || lstrcmpiA(port, "PDF:") == 0;
}

void PrinterDescription::SetCopies(int copies)
{
    if (devMode)
    {
        devMode->dmCopies = SHORT(copies);
        devMode->dmFields |= DM_COPIES;
    }
}

// A devModeUse of 1 is enough by itself; 0 and 2 also need a devModeExtra above 0. Otherwise the
// context is made with the driver's defaults.
bool PrinterDescription::PassesDevMode() const
{
    if (!devMode)
        return false;
    return devModeUse == 1 || ((devModeUse == 0 || devModeUse == 2) && devModeExtra > 0);
}

HDC PrinterDescription::Make(bool informationOnly, const void* block) const
{
    if (unusable || !device[0])
        return nullptr;
    char driverName[NameCapacity];
    lstrcpynA(driverName, driver, NameCapacity);
    // Takes off the extension Parse may have added: "winspool.DRV" becomes "winspool".
    if (char* dot = std::strchr(driverName, '.'))
        *dot = 0;
    return informationOnly ? CreateICA(driverName, device, port, block) : CreateDCA(driverName, device, port, block);
}

HDC PrinterDescription::CreateIC() const
{
    return Make(true, PassesDevMode() ? devMode : nullptr);
}

HDC PrinterDescription::CreateDC() const
{
    return Make(false, PassesDevMode() ? devMode : nullptr);
}

bool PrinterDescription::TakesAnyPaper() const
{
    const DWORD ownPaper = DM_PAPERWIDTH | DM_PAPERLENGTH;
    const int fields = DeviceCapabilitiesA(device, port, DC_FIELDS, nullptr, nullptr);
    // The sign is tested first: a failure answers -1, which has every bit set and would pass the
    // mask.
    return fields > 0 && (DWORD(fields) & ownPaper) == ownPaper;
}

HDC PrinterDescription::CreateDCForSheet(PaperExtent sheet) const
{
    // Without a complete block or a driver that takes free sizes, the job uses the printer's own
    // paper.
    if (!devMode || devModeSize < int(sizeof(DEVMODEA)) || unusable || !TakesAnyPaper())
        return CreateDC();
    // The job's own copy: the description keeps the paper the user chose for the printer.
    std::vector<BYTE> block(reinterpret_cast<const BYTE*>(devMode), reinterpret_cast<const BYTE*>(devMode) + devModeSize);
    DEVMODEA* job = reinterpret_cast<DEVMODEA*>(block.data());
    auto tenths = [](int units) { return SHORT(std::clamp(DocumentToTenthsMm(units), 1, 32767)); };
    job->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    job->dmPaperSize = DMPAPER_USER;
    // The shorter side is given as the width whatever the sheet's direction, and the orientation
    // turns it. A sheet of 297 by 210 mm becomes landscape with a width of 2100 and a length of
    // 2970 tenths.
    job->dmOrientation = sheet.width > sheet.height ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    job->dmPaperWidth = tenths(std::min(sheet.width, sheet.height));
    job->dmPaperLength = tenths(std::max(sheet.width, sheet.height));
    return Make(false, job);
}

bool PrinterDescription::PaperHolds(HDC dc, PaperExtent sheet)
{
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A context that reports no resolution cannot be compared, so the sheet counts as held.
    if (dpiX <= 0 || dpiY <= 0)
        return true;
    // The product is formed in 64 bits, as pixels times units could exceed an int. Width is
    // compared with width and height with height, so the context must already have the sheet's
    // orientation.
    const int paperWidth = int(int64_t(GetDeviceCaps(dc, PHYSICALWIDTH)) * ViewMapping::DocUnitsPerInch / dpiX);
    const int paperHeight = int(int64_t(GetDeviceCaps(dc, PHYSICALHEIGHT)) * ViewMapping::DocUnitsPerInch / dpiY);
    // The program's table of paper sizes and a driver's differ by rounding, up to about a millimetre.
    const int rounding = 15;
    return sheet.width <= paperWidth + rounding && sheet.height <= paperHeight + rounding;
}

bool PrinterDescription::LoadDefault()
{
    char value[ProfileValueSize];
    GetProfileStringA("windows", "device", "", value, sizeof value);
    // Having no default printer is not an error: the description stays as it was.
    if (!value[0])
        return true;
    if (Open(nullptr, nullptr, value) != Opened)
    {
        // Open may have left a device name behind; this mark keeps Make from using it.
        unusable = 1;
        return false;
    }
    return true;
}

// Takes ownership of next, which must come from new and must not be the current description, since
// that one is deleted first. Pointers to the former description become invalid. Null brings the
// static one back.
void ReplaceCurrentPrinter(PrinterDescription* next)
{
    if (CurrentPrinterInfo != &StartPrinter)
        delete CurrentPrinterInfo;
    CurrentPrinterInfo = next ? next : &StartPrinter;
}
