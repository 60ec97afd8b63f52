#pragma once
// A document whose page defaults come from the standard settings, and builders of small layouts
// for the body, section and page tests.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/BuiltinBlueprints.h"
#include "document/Page.h"
#include "document/PageDefaults.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "tests/document/LayoutTestSupport.h"

// A layout of `frames` text frames side by side, all in one flow chain (or one flow each).
inline Layout* ChainedTextLayout(DocumentBody* owner, int frames, int32_t kind = LayoutOrdinary, bool oneFlow = true,
                                 int width = 3000, int height = 4000)
{
    LayoutBlueprint blueprint;
    blueprint.AddItem(TextItem());
    blueprint.AddStep(new BlueprintStep(StepMakeGrid, int16_t(width), int16_t(height)));
    // Vertical lines 5, 6, ... between the top (1) and bottom (4) borders.
    for (int n = 1; n < frames; ++n)
        blueprint.AddStep(new BlueprintStep(StepAddLine, 1, 4, int16_t(width * n / frames)));
    blueprint.AddStep(new BlueprintStep(StepPlaceFrame, 2, 1, 1));
    for (int n = 1; n < frames; ++n)
    {
        const int16_t from = int16_t(n == 1 ? 2 : 3 + n);
        if (oneFlow)
            blueprint.AddStep(new BlueprintStep(StepCopyCell, from, 1, int16_t(4 + n), 1, 1));
        else
            blueprint.AddStep(new BlueprintStep(StepPlaceFrame, int16_t(4 + n), 1, 1));
    }
    return Layout::LayoutFromBlueprint(owner, &blueprint, kind, "chain");
}

// Text at the end of the flow, in the empty character attribute as typing would give it.
inline void AppendText(TextFlow* flow, const char* text)
{
    TextPos* end = flow->CreateEndPos();
    std::vector<CharCode> codes(text, text + strlen(text));
    end->Insert(codes.data(), int(codes.size()), GetEmptyDeriv(true));
    delete end;
}

class BodyTest : public ::testing::Test
{
protected:
    void SetUp() override { ComputePageDefaults(); }
    void TearDown() override
    {
        PageDefaults = PageDefaultValues();
        BuiltinBlueprints();
    }

    // A layout of `frames` text frames side by side, all in one flow chain (or one flow each).
    Layout* ChainLayout(int frames, int32_t kind = LayoutOrdinary, bool oneFlow = true, int width = 3000,
                        int height = 4000, DocumentBody* owner = nullptr)
    {
        return ChainedTextLayout(owner ? owner : body(), frames, kind, oneFlow, width, height);
    }

    // A section on the layout appended to the body, each slot with a new flow.
    Section* AddSection(Layout* layout, uint16_t pages)
    {
        body()->AddSectionOnLayout(layout, pages);
        return body()->LastSection();
    }

    TextFlow* FlowWithText(const char* text)
    {
        TextFlow* flow = new TextFlow(body());
        flow->CreateFirstParagraph();
        InsertText(flow, text);
        return flow;
    }

    static void InsertText(TextFlow* flow, const char* text) { AppendText(flow, text); }

    static std::vector<int> PageNumbers(Section* section)
    {
        std::vector<int> numbers;
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            numbers.push_back(page->GetNumberInSection());
        return numbers;
    }

    // A page frame formatted to the end of its flow, holding no line.
    static void MarkFormattedEmpty(PageFrame* pageFrame)
    {
        pageFrame->SetFlags(PageFrame::FlagFlowEnds, PageFrame::FlagDirty);
    }

    DocumentBody* body() const { return document.GetBody(); }

    Document document;
};
