#pragma once
// Documents made and saved in a scratch folder, with the message boxes and the file faults of the
// platform under the test's control.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/PageDefaults.h"
#include "foundation/AttributeAccess.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/Headless.h"
#include "shell/DocumentList.h"
#include "shell/PennMsg.h"
#include "shell/Settings.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/shell/DialogTestSupport.h"
#include "resources/Resources.h"
#include "shell/TextForm.h"
#include "shell/TextIn.h"

// The messages shown, and the button a test chose for them (0: the first button).
struct ShownMessage
{
    std::string text;
    UINT type;
};

inline std::vector<ShownMessage>& ShownMessages()
{
    static std::vector<ShownMessage> shown;
    return shown;
}

inline int& ScriptedAnswer()
{
    static int answer = 0;
    return answer;
}

inline int RespondToMessage(const char* text, UINT style)
{
    ShownMessages().push_back({text, style});
    if (ScriptedAnswer() != 0)
        return ScriptedAnswer();
    switch (style & 0x0F)
    {
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    default: return IDOK;
    }
}

inline void AnswerMessages(int answer)
{
    ScriptedAnswer() = answer;
}

inline void ClearMessages()
{
    ShownMessages().clear();
    ScriptedAnswer() = 0;
}

// A box answered as a person would once it is up: a click on a choice (0 keeps the checked one),
// then Enter for OK or Escape.
inline void AnswerBox(const char* caption, int choice, bool ok)
{
    RegisterResources();
    pn::testing::WhenWindowAppears(WC_DIALOG, caption, [choice, ok](HWND box) {
        if (choice != 0)
            dialogtest::ClickItem(box, choice);
        pn::testing::WhenIdle([ok] {
            pn::testing::PressKey(ok ? VK_RETURN : VK_ESCAPE);
            return true;
        });
    });
}

// The line-break conversion of a plain-text file, answered the next time it is asked.
inline void AnswerLineBreakQuestion(int conversion, bool ok = true)
{
    AnswerBox("改行変換", conversion, ok);
}

// The two questions about a file that is not a document, answered the next time they come. The
// question's text is there once the file was opened.
inline const std::string& AnswerTextQuestions(int importChoice, bool importOk, int conversion = 0,
                                              bool conversionOk = true)
{
    static std::string asked;
    asked.clear();
    pn::testing::WhenWindowAppears(WC_DIALOG, "テキストファイルのオープン",
                                   [](HWND box) { asked = dialogtest::ItemText(box, TextInMessageItem); });
    AnswerBox("テキストファイルのオープン", importChoice, importOk);
    if (importOk && importChoice != Document::TextImportKeepText)
        AnswerLineBreakQuestion(conversion, conversionOk);
    return asked;
}

// The offset of the last chunk head with the tag (either head form) in a saved file.
inline size_t FindChunk(const std::string& bytes, char first, char second)
{
    for (size_t at = bytes.size() - 3; at-- > 0;)
        if ((bytes[at] == '\x24' || bytes[at] == '\x26') && bytes[at + 1] == second && bytes[at + 2] == first)
            return at;
    return std::string::npos;
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComputePageDefaults();
        pn::testing::ResetWindowSystem();
        ClearMessages();
        previousResponder_ = SetMessageResponder(RespondToMessage);
        pn::testing::ResetFileFaults();
        MakeBackup = 1;
    }
    void TearDown() override
    {
        SetMessageResponder(previousResponder_);
        ClearMessages();
        pn::testing::ResetFileFaults();
        MakeBackup = 1;
        while (GetFirstDocument())
            delete GetFirstDocument();
        PageDefaults = PageDefaultValues();
        // The boxes a test answered leave their windows with the window system.
        pn::testing::ResetWindowSystem();
    }

    // A new untitled document whose main flow holds the text, one paragraph per '\n'.
    static Document* NewDocumentWith(const char* text)
    {
        Document* document = AddDocument(Document::CreateNew());
        EXPECT_NE(document, nullptr);
        TextFlow* flow = document->GetBody()->FirstMainFlow();
        TextPos* end = flow->CreateEndPos();
        std::vector<CharCode> codes;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        {
            if (*p == '\n')
            {
                end->Insert(codes.data(), int(codes.size()), GetEmptyDeriv(true));
                codes.clear();
                end->SplitParagraph();
                delete end;
                end = flow->CreateEndPos();
                continue;
            }
            if (*p >= 0x81 && p[1] != 0)
            {
                codes.push_back(CharCode(*p << 8 | p[1]));
                ++p;
                continue;
            }
            codes.push_back(CharCode(*p));
        }
        end->Insert(codes.data(), int(codes.size()), GetEmptyDeriv(true));
        delete end;
        document->GetBody()->SetModified(true);
        return document;
    }

    // The main flow's text in Shift-JIS, paragraphs separated by '\n'.
    static std::string MainText(Document* document)
    {
        std::string text;
        TextFlow* flow = document->GetBody()->FirstMainFlow();
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            if (paragraph != flow->FirstParagraph())
                text += '\n';
            for (int n = 0; n < paragraph->Length(); ++n)
            {
                CharCode code = paragraph->CodeAt(n);
                if (code >= 0x8000)
                    text += char(code >> 8);
                text += char(code & 0xFF);
            }
        }
        return text;
    }

    static bool WasShown(const std::string& text)
    {
        for (const ShownMessage& call : ::ShownMessages())
            if (call.text == text)
                return true;
        return false;
    }

    static std::string LastMessage()
    {
        const std::vector<ShownMessage>& calls = ::ShownMessages();
        return calls.empty() ? std::string() : calls.back().text;
    }

    // The names in the scratch folder, or in a folder inside it, sorted.
    std::vector<std::string> FolderNames(const std::string& inside = std::string()) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inside.empty() ? folder.Host() : folder.Host(inside)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Names a save left behind under a temporary name.
    std::vector<std::string> TemporaryNames() const
    {
        std::vector<std::string> left;
        for (const std::string& name : FolderNames())
            if (name[0] == '~')
                left.push_back(name);
        return left;
    }

    ScratchFolder folder;
    MessageResponder previousResponder_ = nullptr;
};
