/*
 * Runs the open and save file dialogs described by an OPENFILENAMEA and writes the answer back
 * into that structure. Run builds a template of standard controls and creates a modal window whose
 * messages go through Proc to Handle, which passes them to a handler for each control. folder_ and
 * pattern_ decide what the list shows, so a handler that changes either has to refill the list.
 * Accept reads the name field, AcceptNames checks what was typed, and Finish stores the result and
 * ends the dialog. A caller's template or hook lives in a child window under the standard controls
 * and hears of changes through Notify.
 */
#include "platform/dialogs/FileDialog.h"

#include "platform/dialogs/DialogManager.h"
#include "platform/dialogs/DialogState.h"
#include "platform/dialogs/FileFolder.h"
#include "platform/dialogs/FileList.h"
#include "platform/dialogs/TemplateTable.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace pn::dialogs {

namespace {

// Dialog units are measured from this font, so face and size set the pixel size of the whole
// layout. A hook's empty child takes the same pair.
constexpr const char* kFace = "ＭＳ Ｐゴシック";
constexpr int kPointSize = 9;

// The standard part in dialog units: 7-unit margins, labels left of their fields, the two
// answers at the right of the name and type rows.
constexpr short kWidth = 286;
// The lowest row ends at 148 + 14 = 162, and the 7-unit margin makes 169. With the read-only box,
// the last row ends at 166 + 10 = 176, which gives 183.
constexpr short kHeight = 169;
constexpr short kHeightWithReadOnly = 183;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The reported length only sizes the buffer. Cutting at the first zero drops the terminator and
// whatever the length counted beyond the real text.
std::string TextOf(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    std::string text(size_t(length) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Strips plain spaces at both ends and keeps those inside; text of nothing but spaces comes back
// empty.
std::string Trimmed(const std::string& text)
{
    size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return std::string();
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// A typed name list: "a" "b" gives both; text without quotes is one name.
std::vector<std::string> SplitNames(const std::string& text)
{
    // Only the first character decides the form, so my file.txt without quotes stays one name,
    // space included.
    std::vector<std::string> names;
    if (text.empty() || text[0] != '"') {
        names.push_back(text);
        return names;
    }
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // In a list that began with a quote, a bare word ends at the next space: "a b" c d gives a
        // b, c and d.
        if (text[at] != '"') {
            size_t end = text.find(' ', at);
            if (end == std::string::npos) end = text.size();
            names.push_back(text.substr(at, end - at));
            at = end;
            continue;
        }
        size_t end = text.find('"', at + 1);
        // A missing closing quote lets the name run to the end of the text; `at` then lands past
        // the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(at + 1, end - at - 1);
        // Empty quotes add nothing, so a text of just "" yields no names at all, which Accept has
        // to allow for.
        if (!name.empty()) names.push_back(name);
        at = end + 1;
    }
    return names;
}

// Walks by characters, not bytes, because the second byte of a double-byte character can equal a
// backslash. In Shift-JIS, 表 is 0x95 0x5C and must not count as a separator.
bool HasSeparator(const std::string& name)
{
    for (size_t at = 0; at < name.size(); ++at) {
        if (IsDBCSLeadByte(BYTE(name[at])) && at + 1 < name.size()) {
            ++at;
            continue;
        }
        if (name[at] == '\\' || name[at] == '/' || name[at] == ':') return true;
    }
    return false;
}

// Skips double-byte characters as HasSeparator does, since a second byte can equal '|'. Wildcards
// and separators are not refused here; AcceptNames judges them by itself.
bool HasForbiddenCharacter(const std::string& name)
{
    for (size_t at = 0; at < name.size(); ++at) {
        if (IsDBCSLeadByte(BYTE(name[at])) && at + 1 < name.size()) {
            ++at;
            continue;
        }
        // Without the cast to BYTE, a signed char above 0x7F would be negative and pass for a
        // control character.
        if (std::strchr("\"<>|", name[at]) || BYTE(name[at]) < ' ') return true;
    }
    return false;
}

// Complain fills the single %s of these formats and counts on there being exactly one.
// kTooManyFiles has none and goes straight to the message box.
constexpr const char* kInvalidName = "「%s」\nファイル名が正しくありません。";
constexpr const char* kNameTooLong = "「%s」\nファイル名が長すぎます。\nファイル名を確認してください。";
constexpr const char* kPathTooLong = "「%s」\nパスが長すぎます。\nパスを確認してください。";
constexpr const char* kTooManyFiles = "選択したファイルが多すぎます。\n選択するファイルを減らしてください。";

// Only whether the translation succeeds matters here; the host path itself is dropped.
bool ReachesHost(const std::string& path)
{
    std::string host;
    return pn::kernel::ToHostPath(path, host);
}

// The longest name the host's file system holds in the folder, in its own (UTF-8) bytes.
size_t HostNameLimit(const std::string& folder)
{
    std::string host;
    if (pn::kernel::ToHostPath(folder, host)) {
        // pathconf gives -1 on failure or when there is no fixed limit; both fall through to
        // NAME_MAX.
        long limit = pathconf(host.c_str(), _PC_NAME_MAX);
        if (limit > 0) return size_t(limit);
    }
    return NAME_MAX;
}

// True when a name of the path is longer on the host than its file system holds, or the whole
// path longer than the host takes: such a file can be neither made nor opened.
bool TooLongForHost(const std::string& path, size_t nameLimit)
{
    std::string host;
    // A path that cannot be translated is not called too long. AcceptNames has already refused it
    // through ReachesHost.
    if (!pn::kernel::ToHostPath(path, host)) return false;
    // PATH_MAX counts the terminating zero, so a path of exactly that many bytes is already too
    // long.
    if (host.size() >= PATH_MAX) return true;
    size_t from = 0;
    // Measures each part between slashes in host bytes. With a limit of 255, a name of 86 kana
    // fails: it is 172 bytes in Shift-JIS but 258 in UTF-8.
    while (from <= host.size()) {
        size_t end = host.find('/', from);
        if (end == std::string::npos) end = host.size();
        if (end - from > nameLimit) return true;
        from = end + 1;
    }
    return false;
}

// The text of a program path, not past `limit` bytes of the caller's buffer.
std::string Bounded(const char* text, size_t limit)
{
    // strnlen keeps the read inside the buffer even when the caller left no terminating zero in
    // it.
    if (!text) return std::string();
    return std::string(text, strnlen(text, limit));
}

}  // namespace

// OFN_ALLOWMULTISELECT counts only when opening. A save dialog therefore has exactly one path,
// which the overwrite question relies on.
FileDialog::FileDialog(OPENFILENAMEA* ofn, bool save)
    : ofn_(ofn), save_(save), multiple_(!save && (ofn->Flags & OFN_ALLOWMULTISELECT))
{
    types_ = FilePattern::ParseFilter(ofn->lpstrFilter);
}

// Returns TRUE only when a file was chosen and stored. The FileDialog lives on this stack frame
// and the window holds its address, so the modal loop has to finish before the return.
BOOL FileDialog::Run(OPENFILENAMEA* ofn, bool save)
{
    // Finish writes into lpstrFile without checking it again, so a missing or empty buffer is
    // turned away before any window exists.
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA) || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    if ((ofn->Flags & OFN_ENABLETEMPLATE) && !TemplateTable::Find(ofn->lpTemplateName)) return FALSE;
    // The template below names this window class for its list, so the class has to exist before
    // Create makes the controls.
    FileList::RegisterClass();
    FileDialog dialog(ofn, save);
    // Has to come before Create, which sends WM_INITDIALOG before it returns; Initialise then
    // already reads the folder, pattern and start name.
    dialog.ChooseStart();

    // Later code does not repeat this test but asks whether the window has a kReadOnlyId control.
    bool readOnlyBox = !save && !(ofn->Flags & OFN_HIDEREADONLY);
    const short labelX = 7, fieldX = 74, fieldW = 148, answerX = 229, answerW = 50;
    // The order is the creation order and so the tab order. A label stands directly before its
    // field, because a label's Alt key moves the focus to the control that follows it.
    std::vector<PnDialogItem> items = {
        {"static", kPathLabelId, "場所(&I):", SS_LEFT, 7, 9, 31, 8, 0},
        {"edit", kPathId, "", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 7, 154, 12, 0},
        {"button", kHomeId, "ホーム(&H)", BS_PUSHBUTTON | WS_TABSTOP, 198, 6, 40, 14, 0},
        {"button", kDocumentsId, "文書(&D)", BS_PUSHBUTTON | WS_TABSTOP, 239, 6, 40, 14, 0},
        {FileList::kClassName, kListId, "", DWORD(WS_VSCROLL | WS_TABSTOP | (dialog.multiple_ ? LBS_EXTENDEDSEL : 0)), 7,
         25, 272, 100, WS_EX_CLIENTEDGE},
        {"static", kNameLabelId, "ファイル名(&N):", SS_LEFT, labelX, 133, 64, 8, 0},
        {"edit", kNameId, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, fieldX, 131, fieldW, 12, 0},
        {"static", kTypeLabelId, "ファイルの種類(&T):", SS_LEFT, labelX, 151, 64, 8, 0},
        {"combobox", kTypeId, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, fieldX, 149, fieldW, 80, 0},
    };
    if (readOnlyBox)
        items.push_back({"button", kReadOnlyId, "読み取り専用で開く(&R)", BS_AUTOCHECKBOX | WS_TABSTOP, fieldX, 166,
                         fieldW, 10, 0});
    items.push_back({"button", IDOK, save ? "保存(&S)" : "開く(&O)", BS_DEFPUSHBUTTON | WS_TABSTOP, answerX, 130,
                     answerW, 14, 0});
    items.push_back({"button", IDCANCEL, "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, answerX, 148, answerW, 14, 0});

    // The template holds plain pointers to this string and to the items, so both stay in locals
    // that outlive Create.
    std::string title = dialog.Title();
    PnDialogTemplate outer{};
    outer.name = "";
    outer.caption = title.c_str();
    outer.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                  ((ofn->Flags & OFN_ENABLESIZING) ? WS_THICKFRAME : 0);
    outer.cx = kWidth;
    outer.cy = readOnlyBox ? kHeightWithReadOnly : kHeight;
    outer.fontFace = kFace;
    outer.pointSize = kPointSize;
    outer.items = items.data();
    outer.itemCount = int(items.size());

    // The object's address travels as the WM_INITDIALOG parameter, where Proc picks it up.
    HWND hwnd = DialogManager::Create(outer, ofn->hInstance, ofn->hwndOwner, &FileDialog::Proc,
                                      reinterpret_cast<LPARAM>(&dialog), true);
    if (!hwnd) return FALSE;
    INT_PTR result = DialogManager::RunModal(hwnd, GetWindow(hwnd, GW_OWNER));
    // IDCANCEL and the IDABORT of a failed start both become FALSE.
    return result == IDOK ? TRUE : FALSE;
}

// The caller's title wins. The message boxes of the dialog carry the same title.
std::string FileDialog::Title() const
{
    if (ofn_->lpstrTitle) return ofn_->lpstrTitle;
    return save_ ? "名前を付けて保存" : "ファイルを開く";
}

// The folder, the name and the pattern the dialog opens with.
void FileDialog::ChooseStart()
{
    // documents_ is the first that works of the caller's initial folder, the current folder, the
    // home folder and the Z: root. It stays fixed as the target of the kDocumentsId button, while
    // folder_ starts there and moves.
    std::string initial;
    if (ofn_->lpstrInitialDir && FileFolder::Resolve(FileFolder::CurrentFolder(), ofn_->lpstrInitialDir, initial) &&
        FileFolder::IsFolder(initial))
        documents_ = initial;
    else
        documents_ = FileFolder::CurrentFolder();
    if (documents_.empty()) documents_ = FileFolder::HomeFolder();
    if (documents_.empty()) documents_ = "Z:\\";
    folder_ = documents_;

    // The index counts from 1. With three types, 0 or 4 becomes 1 and selects types_[0]. The
    // corrected value is stored in the caller's structure, and Initialise uses it to select the
    // combo box entry.
    if (ofn_->nFilterIndex == 0 || ofn_->nFilterIndex > types_.size()) ofn_->nFilterIndex = 1;
    pattern_ = types_.empty() ? "*.*" : types_[ofn_->nFilterIndex - 1].pattern;

    std::string given = Trimmed(Bounded(ofn_->lpstrFile, ofn_->nMaxFile));
    if (given.empty()) return;
    std::string path;
    // A name that cannot be resolved is still put into the name field, so the user can see and
    // correct it.
    if (!FileFolder::Resolve(folder_, given, path)) {
        startName_ = given;
        return;
    }
    if (FileFolder::IsFolder(path)) {
        folder_ = path;
        return;
    }
    // For C:\data\*.txt the dialog opens in C:\data with the pattern *.txt. If the folder part
    // does not exist, folder_ stays and only the last part of the name is used.
    std::string name = HasSeparator(given) ? FileFolder::NameOf(path) : given;
    if (HasSeparator(given) && FileFolder::IsFolder(FileFolder::Parent(path))) folder_ = FileFolder::Parent(path);
    // A pattern filters the list; the name starts empty.
    if (FilePattern::HasWildcards(name))
        pattern_ = name;
    else
        startName_ = name;
}

// Messages such as WM_SETFONT arrive before WM_INITDIALOG, while DWLP_USER is still zero; they are
// answered with FALSE. hwnd_ is set here because the handlers run before Create has returned the
// handle to Run.
INT_PTR FileDialog::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* dialog = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<FileDialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        dialog->hwnd_ = hwnd;
    }
    return dialog ? dialog->Handle(message, wParam, lParam) : FALSE;
}

// The hook runs the caller's child dialog; it answers as a dialog procedure does.
INT_PTR FileDialog::HookThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is found through the parent's DWLP_USER, which Proc sets before MakeChild creates
    // this child. The child's own DWLP_USER is not touched.
    auto* dialog = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(GetParent(hwnd), DWLP_USER));
    if (!dialog || !dialog->ofn_->lpfnHook) return FALSE;
    return INT_PTR(dialog->ofn_->lpfnHook(hwnd, message, wParam, lParam));
}

// Serves a template that comes without a hook: it accepts WM_INITDIALOG and leaves everything else
// to the default handling.
INT_PTR FileDialog::ChildProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

INT_PTR FileDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // A failed start ends the dialog with IDABORT, which Run reports as FALSE. Returning FALSE
        // tells the dialog manager not to set the default focus, since Initialise has chosen the
        // name field.
        if (!Initialise()) EndDialog(hwnd_, IDABORT);
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case IDOK: Accept(); return TRUE;
        case IDCANCEL: EndDialog(hwnd_, IDCANCEL); return TRUE;
        case kHomeId: {
            std::string home = FileFolder::HomeFolder();
            if (home.empty())
                MessageBeep(0);
            else
                ChangeFolder(home);
            return TRUE;
        }
        case kDocumentsId: ChangeFolder(documents_); return TRUE;
        case kListId:
            if (code == LBN_SELCHANGE) SelectionChanged();
            if (code == LBN_DBLCLK) {
                // A double click acts only on a single selected entry. For a file, Accept reads
                // the name field, which SelectionChanged has filled from the selection.
                std::vector<int> selected = FileList::Selected(Item(hwnd_, kListId));
                if (selected.size() == 1) {
                    const FileFolder::Entry& entry = FileList::Entries(Item(hwnd_, kListId))[size_t(selected[0])];
                    if (entry.folder)
                        ChangeFolder(entry.name == ".." ? FileFolder::Parent(folder_)
                                                        : FileFolder::Join(folder_, entry.name));
                    else
                        Accept();
                }
            }
            return TRUE;
        case kTypeId:
            if (code == CBN_SELCHANGE) TypeChanged();
            return TRUE;
        default: return FALSE;
        }
    }
    case CDM_GETFILEPATH:
        // The return value of a dialog procedure only says that the message was handled; the
        // length the sender receives has to go through DWLP_MSGRESULT.
        SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, CurrentPath(reinterpret_cast<char*>(lParam), size_t(wParam)));
        return TRUE;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // PlaceAll sets baseWindow_. Until then cx is zero and the limits stay as they came, so
        // the first sizing is not held back.
        if (baseWindow_.cx > 0) limits->ptMinTrackSize = POINT{baseWindow_.cx, baseWindow_.cy};
        return TRUE;
    }
    case WM_SIZE: FollowSize(); return TRUE;
    default: return FALSE;
    }
}

// The order matters: MakeChild moves the standard controls, PlaceAll measures them where they
// ended up, and the hook hears CDN_INITDONE only once the list is filled. False makes Handle end
// the dialog.
bool FileDialog::Initialise()
{
    HWND type = Item(hwnd_, kTypeId);
    // Entries are added in the order of types_ to an unsorted combo box, so the entry at index i
    // is types_[i]. TypeChanged depends on that.
    for (const FilePattern::FilterType& filter : types_)
        SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    if (!types_.empty()) SendMessageA(type, CB_SETCURSEL, ofn_->nFilterIndex - 1, 0);
    SetWindowTextA(Item(hwnd_, kNameId), startName_.c_str());
    if (ofn_->Flags & OFN_READONLY) CheckDlgButton(hwnd_, kReadOnlyId, BST_CHECKED);

    if ((ofn_->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLEHOOK)) && !MakeChild()) return false;
    PlaceAll();
    ShowFolder();
    Refill();
    // The manager restores savedFocus on activation, so the dialog starts with the focus in the
    // name field.
    if (DialogState* state = DialogManager::StateOf(hwnd_)) state->savedFocus = Item(hwnd_, kNameId);
    if (child_) {
        Notify(CDN_INITDONE);
        Notify(CDN_FOLDERCHANGE);
    }
    // The hook runs the caller's code during these calls and may have destroyed the dialog.
    return IsWindow(hwnd_) != FALSE;
}

// The caller's template as a child covering the dialog; the standard part goes where its stc32
// control is, and what lies right of or below that control moves out by the part's growth.
bool FileDialog::MakeChild()
{
    PnDialogTemplate inner{};
    if (ofn_->Flags & OFN_ENABLETEMPLATE) {
        const PnDialogTemplate* found = TemplateTable::Find(ofn_->lpTemplateName);
        if (!found) return false;
        inner = *found;
    } else {
        // A hook without a template gets a child with no controls, because notifications need a
        // window to go to.
        inner.name = "";
        inner.fontFace = kFace;
        inner.pointSize = kPointSize;
    }
    // Works on a copy, so the registered template keeps its styles. The styles of a top-level
    // window are removed, and without WS_VISIBLE the child stays hidden until its controls are in
    // their final places.
    inner.style = (inner.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                                   DS_CENTER)) |
                  WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS;
    inner.x = inner.y = 0;
    DLGPROC proc = (ofn_->Flags & OFN_ENABLEHOOK) && ofn_->lpfnHook ? &FileDialog::HookThunk : &FileDialog::ChildProc;
    child_ = DialogManager::Create(inner, ofn_->hInstance, hwnd_, proc, reinterpret_cast<LPARAM>(ofn_), false);
    // The hook has already handled WM_INITDIALOG inside Create and may have closed the dialog, so
    // both windows are checked.
    if (!child_ || !IsWindow(hwnd_)) return false;

    RECT standard{0, 0, kWidth, GetDlgItem(hwnd_, kReadOnlyId) ? kHeightWithReadOnly : kHeight};
    // Turns dialog units into pixels with the font of the standard dialog, not that of the
    // caller's template.
    MapDialogRect(hwnd_, &standard);
    RECT childClient;
    GetClientRect(child_, &childClient);
    // Without an stc32 control the mark stays empty at the origin. The standard part then sits at
    // the top and the caller's controls all move below it.
    RECT mark{0, 0, 0, 0};
    HWND marker = GetDlgItem(child_, stc32);
    if (marker) {
        GetWindowRect(marker, &mark);
        MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&mark), 2);
        ShowWindow(marker, SW_HIDE);
    }
    // The growth is what the mark lacks. For a standard part of 500 by 300 pixels and a mark of
    // 400 by 200, both values are 100. A mark that is already large enough gives 0, so nothing is
    // pulled inwards.
    int growX = std::max(0, int(standard.right - (mark.right - mark.left)));
    int growY = std::max(0, int(standard.bottom - (mark.bottom - mark.top)));
    for (HWND control = GetWindow(child_, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (control == marker) continue;
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&rect), 2);
        // Compares with the mark's original edges. A control that starts left of the mark's right
        // edge keeps its column, and one that starts above its bottom edge keeps its row.
        int dx = marker && rect.left >= mark.right ? growX : 0;
        int dy = !marker || rect.top >= mark.bottom ? growY : 0;
        if (dx || dy) SetWindowPos(control, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    int width = std::max(int(childClient.right) + growX, int(standard.right));
    // At the bottom of the z-order the child lies behind the standard controls it shares the area
    // with. WS_CLIPSIBLINGS keeps its painting off them.
    SetWindowPos(child_, HWND_BOTTOM, 0, 0, width, childClient.bottom + growY, SWP_NOACTIVATE);
    // The standard controls move to the mark.
    for (HWND control = GetWindow(hwnd_, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (control == child_) continue;
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(control, nullptr, rect.left + mark.left, rect.top + mark.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(child_, SW_SHOWNA);
    return IsWindow(hwnd_) != FALSE;
}

// Sizes the dialog round its contents, centres it over its owner and notes how each control
// follows a resizing.
void FileDialog::PlaceAll()
{
    // With a child, its size is the client area wanted; otherwise the area the template gave is
    // kept. AdjustWindowRectEx adds the frame for the window's actual styles.
    RECT client;
    if (child_) {
        GetWindowRect(child_, &client);
        client = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    } else {
        GetClientRect(hwnd_, &client);
    }
    RECT frame = client;
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongA(hwnd_, GWL_STYLE)), FALSE, DWORD(GetWindowLongA(hwnd_, GWL_EXSTYLE)));
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT screen = area;
    if (HWND owner = GetWindow(hwnd_, GW_OWNER)) GetWindowRect(owner, &area);
    // Centred, then kept on the screen. For a 600-wide dialog over an owner from 700 to 1000 on a
    // 1024 screen, 700 + (300 - 600) / 2 = 550 is cut to 424. The inner max keeps the upper bound
    // from falling below 0, which std::clamp requires, so a dialog larger than the screen starts
    // at 0.
    int x = std::clamp(int(area.left + (area.right - area.left - width) / 2), 0, std::max(0, int(screen.right) - width));
    int y = std::clamp(int(area.top + (area.bottom - area.top - height) / 2), 0, std::max(0, int(screen.bottom) - height));
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Set only after SetWindowPos. The WM_SIZE which that call sends finds cx still zero, and
    // FollowSize leaves the controls alone.
    baseClient_ = SIZE{client.right, client.bottom};
    baseWindow_ = SIZE{width, height};

    // Taken in the dialog's client coordinates. The child lies at 0, 0 of the dialog, so its
    // controls can be compared with this rectangle directly.
    RECT listRect;
    GetWindowRect(Item(hwnd_, kListId), &listRect);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&listRect), 2);
    auto place = [&](HWND control, bool moveX, bool moveY, bool growX, bool growY) {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
        placed_.push_back(Placed{control, rect, moveX, moveY, growX, growY});
    };
    for (HWND control = GetWindow(hwnd_, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        // The list and the child take up all extra room, the path field widens, and the name and
        // type fields move down and widen. The two answers keep to the bottom right corner.
        int id = GetDlgCtrlID(control);
        if (control == child_)
            place(control, false, false, true, true);
        else if (id == kListId)
            place(control, false, false, true, true);
        else if (id == kPathId)
            place(control, false, false, true, false);
        else if (id == kHomeId || id == kDocumentsId)
            place(control, true, false, false, false);
        else if (id == IDOK || id == IDCANCEL)
            place(control, true, true, false, false);
        else if (id == kNameId || id == kTypeId)
            place(control, false, true, true, false);
        else
            place(control, false, true, false, false);
    }
    if (child_)
        for (HWND control = GetWindow(child_, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            RECT rect;
            GetWindowRect(control, &rect);
            MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&rect), 2);
            // What lies below the list moves down with it; what lies right of it moves right.
            placed_.push_back(Placed{control, rect, rect.left >= listRect.right, rect.top >= listRect.bottom, false, false});
        }
}

void FileDialog::FollowSize()
{
    // A zero width means that PlaceAll has not measured the dialog yet.
    if (baseClient_.cx == 0) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    // Positions are worked out from the recorded rectangles, not the present ones, so repeated
    // resizing adds up no error. With a client area 60 wider and 40 taller, IDOK moves by 60 and
    // 40 and the list grows by as much. Below the base size nothing shrinks.
    int dx = std::max(0, int(client.right - baseClient_.cx)), dy = std::max(0, int(client.bottom - baseClient_.cy));
    for (const Placed& p : placed_) {
        // The caller's code may have destroyed some of its own controls since they were recorded.
        if (!IsWindow(p.hwnd)) continue;
        int x = p.base.left + (p.moveX ? dx : 0), y = p.base.top + (p.moveY ? dy : 0);
        int width = p.base.right - p.base.left + (p.growX ? dx : 0);
        int height = p.base.bottom - p.base.top + (p.growY ? dy : 0);
        SetWindowPos(p.hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FileDialog::ChangeFolder(const std::string& folder)
{
    // folder_ has to be set first, because both calls below read it. The pattern and the name
    // field stay, and the hook is told last, when the list already shows the new folder.
    folder_ = folder;
    ShowFolder();
    Refill();
    Notify(CDN_FOLDERCHANGE);
}

// A long path shows its end, the folder the list is of.
void FileDialog::ShowFolder()
{
    HWND path = Item(hwnd_, kPathId);
    SetWindowTextA(path, folder_.c_str());
    SendMessageA(path, EM_SETSEL, folder_.size(), LPARAM(folder_.size()));
}

// The list anew from the host's folder; a folder that cannot be read shows empty, with a beep.
void FileDialog::Refill()
{
    std::vector<FileFolder::Entry> entries;
    bool readable = FileFolder::Read(folder_, pattern_, entries);
    // Added after reading, so the way up does not depend on the pattern and remains even when the
    // folder cannot be read. A root has no parent and gets no such entry.
    if (!FileFolder::IsRoot(folder_)) entries.insert(entries.begin(), FileFolder::Entry{"..", true});
    FileList::SetEntries(Item(hwnd_, kListId), std::move(entries));
    if (!readable) MessageBeep(0);
}

// The name follows the chosen files: one name, or the quoted names of several.
void FileDialog::SelectionChanged()
{
    HWND list = Item(hwnd_, kListId);
    std::vector<std::string> files;
    for (int index : FileList::Selected(list)) {
        const FileFolder::Entry& entry = FileList::Entries(list)[size_t(index)];
        // Folders are left out. When only folders are selected, the name field keeps what was
        // typed.
        if (!entry.folder) files.push_back(entry.name);
    }
    if (files.size() == 1) {
        SetWindowTextA(Item(hwnd_, kNameId), files[0].c_str());
    } else if (files.size() > 1) {
        std::string quoted;
        // a.txt and b.txt become "a.txt" "b.txt", the form that SplitNames takes apart again.
        for (const std::string& name : files) quoted += (quoted.empty() ? "\"" : " \"") + name + "\"";
        SetWindowTextA(Item(hwnd_, kNameId), quoted.c_str());
    }
    // Sent after the name field has changed, so a hook that asks with CDM_GETFILEPATH gets the new
    // name.
    Notify(CDN_SELCHANGE);
}

void FileDialog::TypeChanged()
{
    LRESULT chosen = SendMessageA(Item(hwnd_, kTypeId), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected.
    if (chosen < 0 || size_t(chosen) >= types_.size()) return;
    // Stored at once, counting from 1, so the hook finds the new index in the structure when
    // CDN_TYPECHANGE arrives.
    ofn_->nFilterIndex = DWORD(chosen + 1);
    pattern_ = types_[size_t(chosen)].pattern;
    Refill();
    Notify(CDN_TYPECHANGE);
}

std::string FileDialog::NameText() const { return Trimmed(TextOf(Item(hwnd_, kNameId))); }

// Takes the first case that fits: open the folder selected in the focused list, do nothing for an
// empty name, apply a pattern as a filter, or hand the names to AcceptNames.
void FileDialog::Accept()
{
    HWND list = Item(hwnd_, kListId);
    std::vector<int> selected = FileList::Selected(list);
    // Enter on a folder of the list opens it.
    if (GetFocus() == list && selected.size() == 1) {
        const FileFolder::Entry& entry = FileList::Entries(list)[size_t(selected[0])];
        if (entry.folder) {
            ChangeFolder(entry.name == ".." ? FileFolder::Parent(folder_) : FileFolder::Join(folder_, entry.name));
            return;
        }
    }
    std::string text = NameText();
    if (text.empty()) return;
    std::vector<std::string> names = SplitNames(text);
    if (names.empty()) return;
    if (names.size() > 1 && !multiple_) {
        Complain(kInvalidName, text);
        return;
    }
    if (names.size() == 1 && FilePattern::HasWildcards(names[0])) {
        // A pattern filters the list instead of opening; a folder before it is entered.
        std::string path;
        if (!FileFolder::Resolve(folder_, names[0], path)) {
            Complain(kInvalidName, names[0]);
            return;
        }
        // Typing sub\*.txt enters sub and lists *.txt there; plain *.txt stays in the present
        // folder.
        std::string folder = HasSeparator(names[0]) ? FileFolder::Parent(path) : folder_;
        if (!FileFolder::IsFolder(folder)) {
            Complain("「%s」\nパスが見つかりません。\nパスを確認してください。", names[0]);
            return;
        }
        // Set before ChangeFolder or Refill runs, since both list with the pattern in force at
        // that moment.
        pattern_ = FileFolder::NameOf(path);
        SetWindowTextA(Item(hwnd_, kNameId), pattern_.c_str());
        if (folder != folder_)
            ChangeFolder(folder);
        else
            Refill();
        return;
    }
    if (AcceptNames(names)) return;
    // After a refusal the name field gets the focus with its text selected, ready for retyping. A
    // message box or the hook may have let the window go meanwhile, hence the check.
    if (IsWindow(hwnd_)) DialogManager::MoveFocus(hwnd_, Item(hwnd_, kNameId));
}

// Checks the typed names and ends the dialog with them; false when the dialog stays.
bool FileDialog::AcceptNames(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    const size_t nameLimit = HostNameLimit(folder_);
    for (const std::string& name : names) {
        std::string path;
        // The order counts: Resolve fills path before ReachesHost reads it. In a list of several,
        // a name may not carry a folder, since the answer holds one folder for them all.
        bool valid = !HasForbiddenCharacter(name) && !FilePattern::HasWildcards(name) &&
                     FileFolder::Resolve(folder_, name, path) && ReachesHost(path) &&
                     (names.size() == 1 || !HasSeparator(name));
        if (!valid) {
            Complain(kInvalidName, name);
            return false;
        }
        if (TooLongForHost(path, nameLimit)) {
            Complain(kNameTooLong, name);
            return false;
        }
        paths.push_back(path);
    }
    // A single name that is a folder is entered, not returned. The answer is true although the
    // dialog stays open, so that Accept leaves the focus where it is.
    if (paths.size() == 1 && FileFolder::IsFolder(paths[0])) {
        SetWindowTextA(Item(hwnd_, kNameId), "");
        ChangeFolder(paths[0]);
        return true;
    }
    // One path with its zero, or the folder and each name with theirs and an empty name after.
    // Where several names may come back, one path ends in two zeros too, so that the reader can
    // tell it from a folder and its names without looking past the answer.
    std::string result = paths.size() == 1 ? paths[0] : folder_;
    result.push_back('\0');
    if (paths.size() > 1) {
        for (const std::string& path : paths) {
            result += FileFolder::NameOf(path);
            result.push_back('\0');
        }
    }
    // The zeros count towards the room needed. C:\d\a.txt has 10 characters and takes 11 bytes, or
    // 12 where several names may come back.
    if (multiple_) result.push_back('\0');
    // An answer the caller has no room for is told here, where the name can still be changed;
    // the caller would only see the dialog end as if cancelled.
    if (result.size() > ofn_->nMaxFile) {
        if (paths.size() == 1)
            Complain(kPathTooLong, names[0]);
        else
            MessageBoxA(hwnd_, kTooManyFiles, Title().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if ((ofn_->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FileFolder::IsFolder(FileFolder::Parent(paths[i]))) {
            Complain("「%s」\nパスが見つかりません。\nパスを確認してください。", names[i]);
            return false;
        }
        // The save dialog is handed the same flags as the open one; whether a file exists is
        // not its question.
        if (!save_ && (ofn_->Flags & OFN_FILEMUSTEXIST) && !FileFolder::Exists(paths[i])) {
            Complain("「%s」\nファイルが見つかりません。\nファイル名を確認してください。", names[i]);
            return false;
        }
        // A single folder was entered above, so this catches a folder named among several files.
        if (FileFolder::IsFolder(paths[i])) {
            Complain(kInvalidName, names[i]);
            return false;
        }
    }
    // Looking at paths[0] is enough, because a save dialog has only one path.
    if (save_ && (ofn_->Flags & OFN_OVERWRITEPROMPT) && FileFolder::Exists(paths[0])) {
        char question[600];
        std::snprintf(question, sizeof question, "「%s」は既に存在します。上書きしますか?", paths[0].c_str());
        if (MessageBoxA(hwnd_, question, Title().c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
        // The dialog may have been destroyed while the question was up. True keeps Accept from
        // touching it again.
        if (!IsWindow(hwnd_)) return true;
    }
    return Finish(result, paths[0], paths.size() == 1);
}

// Asks the hook, then copies the answer, which fits the caller's buffer, into it.
bool FileDialog::Finish(const std::string& result, const std::string& firstPath, bool single)
{
    if (child_) {
        // The hook may read the chosen path through the caller's structure while it decides.
        std::string before(ofn_->lpstrFile, ofn_->nMaxFile);
        std::memcpy(ofn_->lpstrFile, result.data(), result.size());
        if (Notify(CDN_FILEOK)) {
            // A non-zero answer from the hook refuses the file. The whole buffer is put back, so a
            // later cancel leaves the caller's text as it was.
            std::memcpy(ofn_->lpstrFile, before.data(), before.size());
            return false;
        }
    }
    // Needed where no child exists, and it also replaces anything the hook wrote into the buffer.
    std::memcpy(ofn_->lpstrFile, result.data(), result.size());
    std::string name = FileFolder::NameOf(firstPath);
    // For C:\d\a.txt the name starts at 10 - 5 = 5 and the extension at 5 + 1 + 1 = 7. For several
    // files, the first name follows the folder's zero: C:\d ends at 4, so it starts at 5. The
    // extension offset is 0 then, or when the name has no dot.
    size_t nameAt = single ? firstPath.size() - name.size() : result.find('\0') + 1;
    size_t dot = name.rfind('.');
    ofn_->nFileOffset = WORD(nameAt);
    ofn_->nFileExtension = WORD(single && dot != std::string::npos ? nameAt + dot + 1 : 0);
    // Copied only when the name fits together with its zero; otherwise the caller's title buffer
    // is left alone.
    if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle > name.size())
        std::memcpy(ofn_->lpstrFileTitle, name.c_str(), name.size() + 1);
    // Without the box, the flag stays as the caller set it.
    if (GetDlgItem(hwnd_, kReadOnlyId)) {
        if (IsDlgButtonChecked(hwnd_, kReadOnlyId))
            ofn_->Flags |= OFN_READONLY;
        else
            ofn_->Flags &= ~DWORD(OFN_READONLY);
    }
    EndDialog(hwnd_, IDOK);
    return true;
}

void FileDialog::Complain(const char* format, const std::string& subject)
{
    // A message box holds 1023 bytes; a name longer than the room left shows its whole
    // characters up to there.
    char text[1024];
    // The two bytes of %s are not printed, so they do not count. A format of 40 bytes leaves 1023
    // - 38 = 985 bytes for the name.
    const size_t room = sizeof text - 1 - (std::strlen(format) - 2);
    size_t shown = 0;
    while (shown < subject.size()) {
        // A double-byte character goes in whole or not at all: with 984 of 985 bytes used, one
        // more would need 986 and is left out.
        size_t step = IsDBCSLeadByte(BYTE(subject[shown])) && shown + 1 < subject.size() ? 2 : 1;
        if (shown + step > room) break;
        shown += step;
    }
    std::snprintf(text, sizeof text, format, subject.substr(0, shown).c_str());
    MessageBoxA(hwnd_, text, Title().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Without a child the answer is 0, which Finish reads as consent. The notice lives on this stack
// frame and is valid only while SendMessageA runs.
UINT FileDialog::Notify(UINT code)
{
    if (!child_ || !IsWindow(child_)) return 0;
    OFNOTIFYA notice{};
    notice.hdr.hwndFrom = hwnd_;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    notice.lpOFN = ofn_;
    return UINT(SendMessageA(child_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)));
}

// The folder joined with the name as typed; while several files are chosen, the name is their
// quoted list.
LRESULT FileDialog::CurrentPath(char* buffer, size_t size)
{
    std::string text = NameText();
    std::string path;
    if (text.empty())
        path = folder_;
    else if (text[0] == '"' || !FileFolder::Resolve(folder_, text, path))
        path = FileFolder::Join(folder_, text);
    // The length needed, zero included, is returned either way. A result larger than `size` tells
    // the caller that nothing was written, and a null buffer just asks for the length.
    if (!buffer || size < path.size() + 1) return LRESULT(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return LRESULT(path.size() + 1);
}

}  // namespace pn::dialogs
