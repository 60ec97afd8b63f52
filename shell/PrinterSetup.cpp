/*
 * Shows a modal list with one line for each printer and port in win.ini, and returns the picked
 * printer as a new PrinterDescription. Each line carries its own "device=driver,port" text behind
 * a tab, so a selection is turned into a printer by parsing the line, with no table beside the
 * list. OK and the driver button both go through OpenSelected, which puts a successfully opened
 * printer in chosen_. Cancel and close empty chosen_ again, and GetResult hands it to the caller.
 * The list is refilled when Windows announces a change of the printer entries.
 */
#include "shell/PrinterSetup.h"

#include <cstring>

#include "platform/win32/Win32.h"
#include "shell/PennMsg.h"
#include "shell/PrinterDescription.h"

namespace {
constexpr const char TooManyPrintersText[] = "接続プリンタが多すぎ、全てを一覧表示できません。";
constexpr const char NoPrinterDriverText[] = "プリンタドライバがインストールされていません。";
constexpr const char DriverNotFoundText[] = "指定のプリンタドライバが見つかりませんでした。";
constexpr const char NoMemoryText[] =
    "メモリ不足のため指定の操作を行えません。文書を保存し、他のアプリケーションを終了してPennarilを再起動してください。";
// Room for the five fields of a line (name, port, name, driver, port) and the punctuation between
// them: 5 * 260 + 16 = 1316 bytes.
constexpr int LineCapacity = 3 * PrinterDescription::NameCapacity + 2 * PrinterDescription::NameCapacity + 16;
constexpr int ProfileValueSize = 554;

// The part of a list line after its tab: "device=driver,port".
const char* DescriptionOf(const char* line)
{
    const char* tab = std::strchr(line, '\t');
    return tab ? tab + 1 : line;
}
} // namespace

// The current printer is borrowed: it is read while the dialog runs and never deleted here, so it
// must outlive the dialog.
PrinterSetup::PrinterSetup(const PrinterDescription* current, bool excludeNullPort)
    : ImeOffDialog("PrinterSetup"), current_(current), excludeNullPort_(excludeNullPort)
{
}

PrinterSetup::~PrinterSetup()
{
    // Frees a printer that GetResult did not collect; after GetResult the pointer is null and
    // nothing is deleted.
    delete chosen_;
}

PrinterDescription* PrinterSetup::GetResult()
{
    PrinterDescription* result = chosen_;
    chosen_ = nullptr;
    return result;
}

bool PrinterSetup::FillList()
{
    SendItemMessageNoParams(PrinterList, LB_RESETCONTENT);
    char devices[DevicesBufferSize];
    // With a null key the call returns the key names themselves, one after another, each ended by
    // a null byte.
    const DWORD read = GetProfileStringA("devices", nullptr, "", devices, sizeof devices);
    size_t used = read;
    if (read == DWORD(DevicesCutResult))
    {
        ShowMessage(TooManyPrintersText, MB_ICONEXCLAMATION);
        // Only whole names: the last one may have been cut anywhere.
        while (used > 0 && devices[used - 1] != 0)
            --used;
    }
    char nullPort[PrinterDescription::NameCapacity];
    GetProfileStringA("windows", "NullPort", "", nullPort, sizeof nullPort);
    for (size_t at = 0; at < used && devices[at]; at += std::strlen(devices + at) + 1)
    {
        const char* name = devices + at;
        char value[ProfileValueSize];
        // The value is "driver,port" with further ports after more commas: "winspool,LPT1:,FILE:"
        // gives two lines for one printer. An entry without a comma has no port and is skipped.
        GetProfileStringA("devices", name, "", value, sizeof value);
        char* comma = std::strchr(value, ',');
        if (!comma)
            continue;
        *comma = 0;
        const char* driver = value;
        for (char* port = comma + 1; *port;)
        {
            char* next = std::strchr(port, ',');
            if (next)
                *next = 0;
            // Empty ports between commas are skipped. When win.ini names no NullPort the
            // comparison is with an empty text, which no remaining port equals.
            if (port[0] && !(excludeNullPort_ && lstrcmpiA(port, nullPort) == 0))
            {
                char line[LineCapacity];
                wnsprintfA(line, sizeof line, "%s (%s上)\t%s=%s,%s", name, port, name, driver, port);
                SendItemMessage(PrinterList, LB_ADDSTRING, 0, LPARAM(line));
            }
            if (!next)
                break;
            port = next + 1;
        }
    }
    if (SendItemMessageNoParams(PrinterList, LB_GETCOUNT) <= 0)
    {
        ShowMessage(NoPrinterDriverText, MB_ICONEXCLAMATION);
        End(0);
        return false;
    }
    SelectCurrent();
    return true;
}

void PrinterSetup::SelectCurrent()
{
    const int count = int(SendItemMessageNoParams(PrinterList, LB_GETCOUNT));
    // The port is compared as well as the device, since one printer has a line for each of its
    // ports; case does not matter. The answer is -1 when no line matches.
    auto findLine = [&](const char* device, const char* port) {
        for (int n = 0; n < count; ++n)
        {
            char line[LineCapacity];
            // LB_GETTEXT takes no buffer size, so the length is checked first; it excludes the
            // final null, hence >= rather than >.
            if (SendItemMessage(PrinterList, LB_GETTEXTLEN, WPARAM(n), 0) >= LineCapacity)
                continue;
            SendItemMessage(PrinterList, LB_GETTEXT, WPARAM(n), LPARAM(line));
            PrinterDescription parsed;
            if (parsed.Parse(DescriptionOf(line), false) && lstrcmpiA(parsed.GetDeviceName(), device) == 0 &&
                lstrcmpiA(parsed.GetPort(), port) == 0)
                return n;
        }
        return -1;
    };
    int selected = current_ && current_->GetDeviceName()[0] ? findLine(current_->GetDeviceName(), current_->GetPort()) : -1;
    // Without a current printer in the list, the default printer of win.ini is looked for, and
    // failing that the first line is selected.
    if (selected < 0)
    {
        char value[ProfileValueSize];
        GetProfileStringA("windows", "device", "", value, sizeof value);
        PrinterDescription standard;
        if (value[0] && standard.Parse(value, false))
            selected = findLine(standard.GetDeviceName(), standard.GetPort());
    }
    SendItemMessageWParam(PrinterList, LB_SETCURSEL, WPARAM(selected < 0 ? 0 : selected));
}

bool PrinterSetup::OpenSelected(HWND window)
{
    const LRESULT selected = SendItemMessageNoParams(PrinterList, LB_GETCURSEL);
    if (selected == LB_ERR)
        return false;
    char line[LineCapacity];
    if (SendItemMessage(PrinterList, LB_GETTEXTLEN, WPARAM(selected), 0) >= LineCapacity)
        return false;
    SendItemMessage(PrinterList, LB_GETTEXT, WPARAM(selected), LPARAM(line));
    PrinterDescription* opened = new PrinterDescription;
    // Settings made through the driver button live in chosen_, so a following OK must start from
    // it and not from current_, or they would be lost.
    const PrinterDescription* previous = chosen_ ? chosen_ : current_;
    const int result = opened->Open(previous, window, DescriptionOf(line));
    if (result != PrinterDescription::Opened)
    {
        // On failure chosen_ stays as it was, so an earlier successful choice survives.
        delete opened;
        ShowMessage(result == PrinterDescription::NoMemory ? NoMemoryText : DriverNotFoundText, MB_ICONEXCLAMATION);
        return false;
    }
    // Deleted only now, because Open may have been reading it as the previous printer.
    delete chosen_;
    chosen_ = opened;
    return true;
}

LRESULT PrinterSetup::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG: {
        // Each line's "device=driver,port" follows a tab; the stop lies past the list's right
        // edge, so that only the printer's name and port show.
        RECT list;
        ::GetClientRect(GetItem(PrinterList), &list);
        const int baseX = LOWORD(GetDialogBaseUnits());
        // Tab stops count in quarters of the base width: a list 300 pixels wide with a base of 8
        // gives 300 * 4 / 8 + 1 = 151 units, or 302 pixels.
        int tabStop = int(list.right) * 4 / (baseX > 0 ? baseX : 1) + 1;
        SendItemMessage(PrinterList, LB_SETTABSTOPS, 1, LPARAM(&tabStop));
        FillList();
        return 1;
    }
    case WM_WININICHANGE: {
        const char* section = reinterpret_cast<const char*>(lParam);
        // A missing or empty section name may mean any section, so the list is refilled then too.
        if (!section || !section[0] || lstrcmpiA(section, "devices") == 0)
            FillList();
        return 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == PrinterList && HIWORD(wParam) == LBN_DBLCLK)
        {
            SendMessageA(GetHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 1;
        }
        if (id == IDOK)
        {
            // The null window opens the printer without the driver's dialog. When that fails the
            // setup dialog stays open for another choice.
            if (OpenSelected(nullptr))
                End(IDOK);
            return 1;
        }
        if (id == DriverSetupButton)
        {
            OpenSelected(GetHwnd());
            // Pressing the driver button can leave it as the default button; this makes Enter mean
            // OK again.
            SendMessageA(GetHwnd(), DM_SETDEFID, IDOK, 0);
            SetFocus(GetItem(PrinterList));
            return 1;
        }
        if (id == IDCANCEL)
        {
            delete chosen_;
            // Cleared as well as deleted, since the destructor deletes chosen_ again.
            chosen_ = nullptr;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
    case WM_CLOSE:
        delete chosen_;
        chosen_ = nullptr;
        return ImeOffDialog::WndProc(message, wParam, lParam);
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}

PrinterDescription* RunPrinterSetup(PrinterDescription* current)
{
    PrinterSetup dialog(current, true);
    if (dialog.RunModal() != IDOK)
        return nullptr;
    // GetResult empties chosen_ before the dialog is destroyed on return, so the description
    // outlives it and belongs to the caller.
    return dialog.GetResult();
}
