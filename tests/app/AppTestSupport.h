#pragma once
// The whole program started in this process on the headless screen, with a settings folder of
// its own: a test lines up what a person does (one step each time the program waits for input)
// and then runs WinMain to its end.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "platform/testing/InputMethod.h"
#include "platform/controls/ClipboardStore.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/Application.h"
#include "shell/DialogBase.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/PopupMessage.h"
#include "shell/TextIn.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/shell/ShellTestSupport.h"

namespace apptest {

// The text of a flow in CP932, paragraphs ended by "\n"; objects as "\x1f".
inline std::string FlowText(TextFlow* flow)
{
    std::string text;
    for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
    {
        for (int n = 0; n < paragraph->Length(); ++n)
        {
            const CharCode code = paragraph->CodeAt(n);
            if (code >= 0x1000 && code < 0x2000)
                text += '\x1f';
            else
            {
                if (code >= 0x8000)
                    text += char(code >> 8);
                text += char(code & 0xFF);
            }
        }
        text += '\n';
    }
    return text;
}

// A saved, empty document file in the folder; made inside the running program.
inline void SaveEmptyDocument(const std::string& path)
{
    Document* document = Document::CreateNew();
    document->SetPath(path.c_str());
    document->GetBody()->SetModified(true);
    document->HandleCommand(0, Document::CommandSave);
    delete document;
}

// A text typed as a person types it on the keys: letters, digits and blanks, capitals with Shift.
inline void TypeKeys(const char* text)
{
    for (const char* c = text; *c; ++c)
    {
        if (*c >= 'A' && *c <= 'Z')
            pn::testing::PressKeyWith(UINT(*c), {VK_SHIFT});
        else if (*c >= 'a' && *c <= 'z')
            pn::testing::PressKey(UINT(*c - 'a' + 'A'));
        else if (*c >= '0' && *c <= '9')
            pn::testing::PressKey(UINT(*c));
        else if (*c == ' ')
            pn::testing::PressKey(VK_SPACE);
    }
}

// A reading typed into the input method, converted and committed.
inline void TypeThroughInputMethod(const char* reading, const char* converted)
{
    pn::testing::StartComposition();
    pn::testing::UpdateComposition(reading);
    pn::testing::UpdateComposition(converted, -1, 0, int(std::strlen(converted)));
    pn::testing::CommitComposition();
}

// A menu chosen from the keyboard: Alt with the first mnemonic, then the others.
inline void ChooseMenu(std::initializer_list<UINT> mnemonics)
{
    bool first = true;
    for (UINT key : mnemonics)
    {
        if (first)
            pn::testing::PressKeyWith(key, {VK_MENU});
        else
            pn::testing::PressKey(key);
        first = false;
    }
}

// The box or dialog that is up now: the innermost running modal dialog.
inline HWND TopDialog()
{
    DialogBase* top = GetTopModalDialog();
    return top != nullptr ? top->GetHwnd() : nullptr;
}

inline std::string ItemText(HWND dialog, int item)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, item, text, int(sizeof text));
    return text;
}

inline std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, int(sizeof text));
    return text;
}

// Taken once a file dialog is up: the name typed into its name field, then Enter.
inline void TypeIntoTheFileDialog(const std::string& typed)
{
    pn::testing::WhenIdle([typed] {
        HWND name = GetDlgItem(GetActiveWindow(), 1152);
        if (!name)
            return false;
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
        pn::testing::TypeText(typed.c_str());
        pn::testing::PressKey(VK_RETURN);
        return true;
    });
}

inline void ClickButton(HWND dialog, int id)
{
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    pn::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// The test's folder made the current one for a while, as the file dialogs start in it; the one
// before comes back at the end. An earlier run in this process may have left a current folder
// that is gone since: then the root comes back.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::string& folder)
    {
        char previous[1024];
        before_ = getcwd(previous, sizeof previous) ? previous : "/";
        entered_ = chdir(folder.c_str()) == 0;
    }
    ~CurrentFolder()
    {
        if (chdir(before_.c_str()) != 0) {
            EXPECT_EQ(chdir("/"), 0);
        }
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool Entered() const { return entered_; }

private:
    std::string before_;
    bool entered_ = false;
};

class ApplicationTest : public ::testing::Test
{
protected:
    ScratchFolder home;

    void SetUp() override
    {
        FreshScreen();
        pn::dialogs::DialogManager::Reset();
        pn::controls::ClipboardStore::Get().Reset();
        shelltest::ResetSettings();
    }
    void TearDown() override
    {
        shelltest::ResetSettings();
        pn::testing::ResetWindowSystem();
    }

    // An empty screen, and the program's window classes free to be registered by the next run.
    static void FreshScreen()
    {
        pn::testing::ResetWindowSystem();
        for (const char* name : {MainFrameClass, DocumentWindowClass, PopupMessageClass})
            UnregisterClassA(name, AppInstance);
        // The About box of the start, closed with its OK button as soon as it is up.
        pn::testing::WhenIdle([] {
            DialogBase* top = GetTopModalDialog();
            if (!top || std::strcmp(top->GetTemplateName(), "About") != 0 || !IsWindowVisible(top->GetHwnd()))
                return false;
            ClickButton(top->GetHwnd(), IDOK);
            return true;
        });
    }

    // One step, taken the next time the program waits for input with no dialog up.
    static void Then(std::function<void()> step)
    {
        pn::testing::WhenIdle([step] {
            if (TopDialog() != nullptr)
                return false;
            step();
            return true;
        });
    }
    // Taken once a message box is up: sees its text and answers it as a person would.
    static void WhenBoxAsks(std::function<void(HWND box, const std::string& text)> answer)
    {
        pn::testing::WhenIdle([answer] {
            HWND box = TopDialog();
            if (box == nullptr || !IsWindowVisible(box))
                return false;
            answer(box, ItemText(box, MessageTextItem));
            return true;
        });
    }

    // Taken once the question what to do with a text file is up: it stays a text file.
    static void WhenTextFileQuestion(std::string* asked)
    {
        pn::testing::WhenIdle([asked] {
            DialogBase* top = GetTopModalDialog();
            if (!top || std::strcmp(top->GetTemplateName(), "TextIn") != 0 || !IsWindowVisible(top->GetHwnd()))
                return false;
            *asked = ItemText(top->GetHwnd(), TextInMessageItem);
            pn::testing::PressKeyWith('T', {VK_MENU});
            pn::testing::PressKey(VK_RETURN);
            return true;
        });
    }

    // The program from start to end; its exit code.
    static int Run(const std::string& commandLine = std::string())
    {
        std::string line = commandLine;
        return WinMain(AppInstance, nullptr, line.data(), SW_SHOWNORMAL);
    }

    // The main text of the file as a fresh run of the program finds it, opened from the command line.
    static std::string MainTextOnReopening(const std::string& path)
    {
        FreshScreen();
        std::string text;
        Then([&text] {
            text = FlowText(GetFirstDocument()->GetBody()->FirstMainFlow());
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
        });
        EXPECT_EQ(Run(path), 0);
        return text;
    }

    static HWND MainWindow() { return pn::testing::FindWindowOf(MainFrameClass); }
    static std::vector<HWND> DocumentWindows() { return pn::testing::FindWindowsOf(DocumentWindowClass); }
};

} // namespace apptest
