#pragma once
// A new document with its main flow, and paragraphs written to bytes and read back, for the tests
// of objects anchored in the text.

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/InlineSection.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "tests/document/BodyTestSupport.h"
#include "tests/foundation/StreamTestSupport.h"

class AnchoredObjectTest : public BodyTest
{
public:
    static constexpr uint32_t DocumentFlags = 15;

protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        body()->ResetToNew();
        mainFlow = body()->FirstMainFlow();
    }

    Paragraph* MainParagraph() const { return mainFlow->FirstParagraph(); }

    // The whole paragraph as its chunk.
    static ByteList WriteParagraph(Paragraph* paragraph)
    {
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            MemoryStream memory(&block);
            ContentStream stream(&memory, DocumentFlags);
            ResetTableMarks();
            paragraph->Write(&stream, 0, paragraph->EndIndex());
            stream.Flush();
            EXPECT_EQ(StreamOk, stream.Error());
            bytes = WrittenBytes(block, memory);
        }
        delete block;
        return bytes;
    }

    // Reads a paragraph chunk into a new paragraph at the end of the main flow; answers the
    // stream error. The step runs once the stream is ready, just before the chunk is read.
    int32_t ReadParagraph(const ByteList& bytes, Paragraph** read = nullptr, void (*beforeReading)() = nullptr)
    {
        TextPos end(mainFlow->LastParagraph(), mainFlow->LastParagraph()->EndIndex());
        Paragraph* paragraph = end.NewParagraphAfter();
        BytesSource source(bytes);
        ContentStream stream(&source, DocumentFlags);
        ResetTableMarks();
        TextPos start(paragraph, 0);
        if (beforeReading)
            beforeReading();
        paragraph->Read(&stream, &start);
        if (read)
            *read = paragraph;
        return stream.Error();
    }

    int CountFlows() const
    {
        int count = 0;
        for (TextFlow* flow = body()->FirstFlow(); flow; flow = flow->NextFlow())
            ++count;
        return count;
    }

    static int ObjectCodes(Paragraph* paragraph)
    {
        int count = 0;
        for (int i = 0; i < paragraph->Length(); ++i)
            count += IsObjectCode(paragraph->CodeAt(i));
        return count;
    }

    static std::string FlowString(TextFlow* flow)
    {
        std::string text;
        for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
        {
            if (p != flow->FirstParagraph())
                text += '|';
            for (int i = 0; i < p->Length(); ++i)
                text += char(p->CodeAt(i));
        }
        return text;
    }

    TextFlow* mainFlow = nullptr;
};
