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
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/Headless.h"
#include "shell/DocumentList.h"
#include "shell/Settings.h"
#include "tests/platform/ScratchFolder.h"

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComputePageDefaults();
        pn::testing::ResetWindowSystem();
        pn::testing::ResetFileFaults();
        MakeBackup = 1;
    }
    void TearDown() override
    {
        pn::testing::ResetFileFaults();
        MakeBackup = 1;
        while (GetFirstDocument())
            delete GetFirstDocument();
        PageDefaults = PageDefaultValues();
    }

    // A new untitled document whose main flow holds the text, one paragraph per '\n'.
    static Document* NewDocumentWith(const char* text)
    {
        Document* document = Document::CreateNew();
        EXPECT_NE(document, nullptr);
        TextFlow* flow = document->GetBody()->FirstMainFlow();
        TextPos* end = flow->CreateEndPos();
        std::vector<CharCode> codes;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        {
            if (*p == '\n')
            {
                end->Insert(codes.data(), int(codes.size()), 0);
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
        end->Insert(codes.data(), int(codes.size()), 0);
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

    static bool ShownMessage(const std::string& text)
    {
        for (const pn::testing::MessageBoxCall& call : pn::testing::MessageBoxCalls())
            if (call.text == text)
                return true;
        return false;
    }

    static std::string LastMessage()
    {
        std::vector<pn::testing::MessageBoxCall> calls = pn::testing::MessageBoxCalls();
        return calls.empty() ? std::string() : calls.back().text;
    }

    // The names in the scratch folder, sorted.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder folder;
};
