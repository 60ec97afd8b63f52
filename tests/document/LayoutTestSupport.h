#pragma once
// A document with a body for layout tests, content streams over bytes, and small builders of
// blueprints and grids.

#include <gtest/gtest.h>

#include <string>

#include "document/BlueprintItem.h"
#include "document/BlueprintStep.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "document/TextFrame.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "tests/foundation/StreamTestSupport.h"

// A content stream writing into a memory block.
struct ContentWriter
{
    explicit ContentWriter(uint32_t flags = ContentStream::ContentCompactTableRefs)
        : memory(&block), stream(&memory, flags)
    {
        ResetTableMarks();
    }
    ~ContentWriter() { delete block; }

    ByteList Bytes()
    {
        stream.Flush();
        return WrittenBytes(block, memory);
    }

    MemoryBlock* block = nullptr;
    MemoryStream memory;
    ContentStream stream;
};

// A content stream over given bytes, ending where they end.
struct ContentReader
{
    explicit ContentReader(ByteList bytes, uint32_t flags = ContentStream::ContentCompactTableRefs)
        : source(std::move(bytes)), stream(&source, flags)
    {
        ResetTableMarks();
    }
    BytesSource source;
    ContentStream stream;
};

inline void AddSteps(LayoutBlueprint* blueprint, std::initializer_list<std::initializer_list<int>> steps)
{
    for (const auto& values : steps)
    {
        int v[6] = {};
        int k = 0;
        for (int value : values)
            v[k++] = value;
        blueprint->AddStep(new BlueprintStep(v[0], int16_t(v[1]), int16_t(v[2]), int16_t(v[3]), int16_t(v[4]),
                                             int16_t(v[5])));
    }
}

inline BlueprintItem* TextItem(int placement = 4, FrameMargins margins = FrameMargins(0, 0, 60, 60))
{
    BlueprintItem* item = new BlueprintItem(ContentText);
    item->SetPlacement(placement);
    item->SetMargins(margins);
    return item;
}

inline BlueprintItem* FillItem(int pattern)
{
    BlueprintItem* item = new BlueprintItem(ContentFill);
    item->SetPattern(pattern);
    return item;
}

inline std::vector<Frame*> FramesOf(const FrameGrid* grid)
{
    std::vector<Frame*> frames;
    GridFrameIterator walk(grid);
    while (Frame* frame = walk.Next())
        frames.push_back(frame);
    return frames;
}

// Each line as H/V, position and the numbers (in line-list order) of its start and end lines,
// so that two grids built in the same order compare equal.
inline std::string LineText(const FrameGrid* grid)
{
    std::vector<const GridLine*> lines;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
        lines.push_back(line);
    auto numberOf = [&](const GridLine* line) {
        for (size_t n = 0; n < lines.size(); ++n)
            if (lines[n] == line)
                return int(n);
        return -1;
    };
    std::string text;
    for (const GridLine* line : lines)
    {
        text += line->IsHorizontal() ? "H" : "V";
        text += std::to_string(line->Position());
        if (!grid->IsBorder(line))
            text += "[" + std::to_string(numberOf(line->StartLine())) + "-" + std::to_string(numberOf(line->EndLine())) +
                    "]";
        text += " ";
    }
    return text;
}

// Each frame in grid order: content type, outer rectangle, margins; text frames add their flow
// number and placement.
inline std::string FrameText(Layout* layout)
{
    std::string text;
    for (Frame* frame : FramesOf(layout->Grid()))
    {
        const IntRect& r = frame->OuterRect();
        const FrameMargins& m = frame->GetMargins();
        text += std::to_string(frame->ContentType()) + "(" + std::to_string(r.left) + "," + std::to_string(r.top) +
                "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + ")m" + std::to_string(m.top) +
                "," + std::to_string(m.bottom) + "," + std::to_string(m.left) + "," + std::to_string(m.right);
        if (frame->ContentType() == ContentText)
        {
            TextFrame* textFrame = static_cast<TextFrame*>(frame);
            text += "f" + std::to_string(layout->FlowNumberOf(textFrame)) + "p" +
                    std::to_string(textFrame->GetTextPlacement());
        }
        text += " ";
    }
    return text;
}

// Each segment kind of every line, in line-list order.
inline std::string KindText(const FrameGrid* grid)
{
    std::string text;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
    {
        const int along = line->Orientation();
        for (GridNode* node = line->First(); node && node != line->Last(); node = node->NextOn(along))
            text += std::to_string(node->KindOn(along)) + ",";
        text += "|";
    }
    return text;
}

class LayoutTest : public ::testing::Test
{
protected:
    DocumentBody* body() const { return document.GetBody(); }

    // A layout of one text frame the size of the grid.
    Layout* OneFrameLayout(int width, int height, int32_t kind = LayoutOrdinary)
    {
        LayoutBlueprint blueprint;
        blueprint.AddItem(TextItem());
        AddSteps(&blueprint, {{StepMakeGrid, width, height}, {StepPlaceFrame, 2, 1, 1}});
        return Layout::LayoutFromBlueprint(body(), &blueprint, kind, "test");
    }

    Document document;
};
