#pragma once
// A small document holding every kind of record a saved file has, for the tests that damage,
// cut or reload files: three sections (the second continuing the first's flow on a layout of two
// chained frames), a vertical flow, an inline table with a vertical cell, an anchored bitmap.
// Add to it when the file gains a record kind.

#include "document/AnchoredLayout.h"
#include "document/DibPicture.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/MemoryBlock.h"
#include "tests/document/BodyTestSupport.h"

#include <cstring>

// A 24-bit DIB of one gray, in a block of the program's memory.
inline MemoryBlock* GrayDib(int width, int height, size_t* size)
{
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    *size = 40 + stride * size_t(height);
    MemoryBlock* block = CreateMemoryBlock(*size);
    uint8_t* bytes = static_cast<uint8_t*>(block->Data());
    std::memset(bytes, 0x80, *size);
    std::memset(bytes, 0, 40);
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = uint8_t(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, uint32_t(width));
    put32(8, uint32_t(height));
    bytes[12] = 1;
    bytes[14] = 24;
    put32(20, uint32_t(stride * size_t(height)));
    return block;
}

// A bitmap object anchored at the position, its character put in as pasting does.
inline AnchoredLayout* InsertGrayPicture(DocumentBody* body, TextPos* at, int width, int height)
{
    size_t size = 0;
    MemoryBlock* dib = GrayDib(width, height, &size);
    DibPicture* picture = DibPicture::CreateFromBlock(dib, size);
    delete dib;
    AnchoredLayout* object = AnchoredLayout::CreateForBitmap(body, at, width * 10, height * 10, picture);
    if (object)
        object->InsertIntoText();
    return object;
}

// Fills a new document's body: the main flow runs through sections 1 and 2; section 3 has a
// vertical flow of its own.
inline void FillSampleDocument(Document* document)
{
    DocumentBody* body = document->GetBody();
    Section* first = body->SectionAt(1);
    TextFlow* main = first->FlowAt(1);
    AppendText(main, "main text that runs on into the second section");
    {
        TextPos* end = main->CreateEndPos();
        AnchoredLayout::CreateTable(body, end, 2000, 1000, 2, 2);
        delete end;
    }
    Section* table = nullptr;
    for (int n = 1; AnchoredObject* object = body->ObjectAt(n); ++n)
        if (object->Kind() == AnchoredLayout::KindLayout)
            table = static_cast<AnchoredLayout*>(object)->PrivateSection();
    if (table)
    {
        AppendText(table->FlowAt(1), "cell");
        table->FlowAt(2)->SetVertical(true);
        AppendText(table->FlowAt(2), "tate");
    }
    {
        TextPos* end = main->CreateEndPos();
        InsertGrayPicture(body, end, 6, 4);
        delete end;
    }
    AppendText(main, " after the picture");

    body->AddSectionOnLayout(ChainedTextLayout(body, 2), 1);
    // Its own flow gives way to the first section's: the new one stays in the body unheld.
    body->LastSection()->SetFlowAt(1, main);

    Section* third = body->NewSection(ChainedTextLayout(body, 1));
    TextFlow* vertical = new TextFlow(body);
    vertical->CreateFirstParagraph();
    vertical->SetVertical(true);
    AppendText(vertical, "vertical");
    third->SetFlowAt(1, vertical);
    third->AppendPages(1);

    AppendText(body->GetPageSetupSection()->FlowAt(1), "header");
    body->SetMemo("sample");
    body->SetModified(true);
}
