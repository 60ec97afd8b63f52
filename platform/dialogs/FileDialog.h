#pragma once
// The open and save dialogs of the layer: the folder shown as a path, its folders and the files of
// the chosen type, a name, the types, OK and Cancel, and the home and document folders one click
// away. A caller's template becomes a child dialog run by the caller's hook.

#include "platform/dialogs/FilePattern.h"
#include "platform/win32/CommonDialogs.h"

#include <string>
#include <vector>

namespace pn::dialogs {

class FileDialog {
public:
    // Control ids of the standard part.
    static constexpr int kPathLabelId = 1091;
    static constexpr int kPathId = 1160;
    static constexpr int kHomeId = 1170;
    static constexpr int kDocumentsId = 1171;
    static constexpr int kListId = 1120;
    static constexpr int kNameLabelId = 1090;
    static constexpr int kNameId = 1152;
    static constexpr int kTypeLabelId = 1089;
    static constexpr int kTypeId = 1136;
    static constexpr int kReadOnlyId = 1040;

    // The answer of GetOpenFileNameA (save false) and GetSaveFileNameA (save true).
    static BOOL Run(OPENFILENAMEA* ofn, bool save);

private:
    struct Placed {
        HWND hwnd;
        RECT base;  // in the file dialog's client, before any sizing
        bool moveX, moveY, growX, growY;
    };

    FileDialog(OPENFILENAMEA* ofn, bool save);
    static INT_PTR Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR HookThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void ChooseStart();
    bool Initialise();
    bool MakeChild();
    void PlaceAll();
    void FollowSize();
    void ChangeFolder(const std::string& folder);
    void ShowFolder();
    void Refill();
    void SelectionChanged();
    void TypeChanged();
    void Accept();
    bool AcceptNames(const std::vector<std::string>& names);
    bool Finish(const std::string& result, const std::string& firstPath, bool single);
    void Complain(const char* format, const std::string& subject);
    UINT Notify(UINT code);
    LRESULT CurrentPath(char* buffer, size_t size);
    std::string NameText() const;
    std::string Title() const;

    OPENFILENAMEA* ofn_;
    bool save_;
    bool multiple_;
    HWND hwnd_ = nullptr;
    HWND child_ = nullptr;
    std::vector<FilePattern::FilterType> types_;
    std::string folder_;
    std::string documents_;
    std::string pattern_;
    std::string startName_;
    std::vector<Placed> placed_;
    SIZE baseClient_{0, 0};
    SIZE baseWindow_{0, 0};
};

}  // namespace pn::dialogs
