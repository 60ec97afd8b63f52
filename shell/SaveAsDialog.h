#pragma once
// PLACEHOLDER until the file dialogs are built: the save-as dialog as a question through the
// message box. OK keeps the initial name when it names one file; a name with wildcards ("*.pn"
// for an untitled document) cannot be chosen without the real dialog, so it answers Cancel.

class SaveAsDialog
{
public:
    static constexpr int NameCapacity = 273;

    SaveAsDialog(const char* initialName, const char* filter, bool saveAsText);
    // True for OK.
    bool Run();
    const char* GetName() const { return name_; }
    // The state of the "ﾃｷｽﾄﾌｧｲﾙとして保存" check after the run.
    bool GetTextFlag() const { return textFlag_; }

private:
    char name_[NameCapacity];
    const char* filter_;
    bool textFlag_;
};
