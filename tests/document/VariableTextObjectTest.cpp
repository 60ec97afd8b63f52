// Variable-text objects: updates, the record with its stored text, damaged texts and export.
#include "tests/document/AnchoredObjectTestSupport.h"

#include <algorithm>
#include <functional>

#include "document/Document.h"
#include "document/VariableTextObject.h"
#include "foundation/BufferedStream.h"
#include "foundation/DateTimeValue.h"
#include "foundation/FileNameValue.h"
#include "foundation/MemoryStream.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"

namespace {

using VariableTextObjectTest = AnchoredObjectTest;

// Collects the codes up to the terminating 0. A null pointer gives an empty list, so it compares
// equal to an empty text.
std::vector<CharCode> Codes(const CharCode* text)
{
    std::vector<CharCode> codes;
    for (; text && *text; ++text)
        codes.push_back(*text);
    return codes;
}

// Widens each byte to one code, so it suits only single-byte text; a double-byte character would
// come out as two codes.
std::vector<CharCode> Codes(const char* ascii)
{
    return std::vector<CharCode>(ascii, ascii + strlen(ascii));
}

ByteList Record(const std::function<void(ContentStream*)>& write)
{
    return StreamBytes<ContentStream>(
        [&](ContentStream* stream) {
            // Resets the marks before writing, so the bytes do not depend on what was written
            // earlier. A test that reads such a record back resets them again before reading.
            ResetTableMarks();
            write(stream);
        },
        AnchoredObjectTest::DocumentFlags);
}

TEST_F(VariableTextObjectTest, UpdatesTellWhetherTheTextChanged)
{
    TextPos pos(MainParagraph(), 0);
    // The name of another document: a new path refreshes only its own document's texts.
    Document named;
    named.SetPath("first.pn");
    VariableTextObject* name = VariableTextObject::Create(body(), &pos, new FileNameValue(&named));
    EXPECT_EQ(Codes("first.pn"), Codes(name->CachedText()));
    EXPECT_FALSE(name->Update(0)) << "the same name";
    named.SetPath("second.pn");
    EXPECT_TRUE(name->Update(0));
    EXPECT_EQ(Codes("second.pn"), Codes(name->CachedText()));
    // Both names have nine characters, so a comparison of lengths alone would miss this change.
    named.SetPath("thirds.pn");
    EXPECT_TRUE(name->Update(0)) << "the same length, other codes";

    VariableTextObject* page = VariableTextObject::Create(body(), &pos, new PageNumberValue(&document, NumberFormHalfWidth));
    // The argument is the page number to show. As the repeated call also returns true, the result
    // cannot be used to tell whether a page number's text really differs.
    EXPECT_TRUE(page->Update(3));
    EXPECT_TRUE(page->Update(3)) << "a page number always counts as changed";
    EXPECT_EQ(Codes("3"), Codes(page->CachedText()));
    EXPECT_EQ(VariableTextValue::PageNumberKind, page->ValueKind());

    VariableTextObject* year =
        VariableTextObject::Create(body(), &pos, new DateTimeValue(DateTimeValue::YearPart, NumberFormHalfWidth));
    // Create() has already formatted the text, so the first update finds nothing new.
    EXPECT_FALSE(year->Update(0)) << "a date that formats to the same text";
    EXPECT_EQ(0, year->Width());
    EXPECT_EQ(0, year->Height());
    delete name;
    delete page;
    delete year;
    EXPECT_EQ(0, body()->CountObjects());
}

TEST_F(VariableTextObjectTest, TheRecordKeepsTheValueAndTheText)
{
    document.SetPath("note.pn");
    TextPos pos(MainParagraph(), 0);
    VariableTextObject* object = VariableTextObject::Create(body(), &pos, new FileNameValue(&document));
    CharCode code = body()->ObjectCharCode(object);
    pos.Insert(&code, 1, GetEmptyDeriv(true));
    // Creating the object does not put its code into the paragraph; the test inserts the code and
    // then moves the anchor behind it, to offset 1, which is also where the copy's anchor is
    // expected after reading.
    object->Anchor()->Assign(pos);
    const ByteList bytes = WriteParagraph(MainParagraph());

    // The record: mark, id, kind 5, the variable-text mark, the value, the text with its 0.
    const ByteList expected = Record([&](ContentStream* stream) {
        stream->WriteUInt16(0x706E);
        stream->WriteUInt16(object->Id());
        stream->WriteInt16(5);
        stream->WriteUInt16(0x7670);
        FileNameValue(&document).Write(stream);
        // The count is in codes and includes the terminator: seven letters and the 0 make 8,
        // stored as 16 bytes with the low byte first. The zeros the blob starts with supply the
        // high bytes and the terminator.
        stream->WriteUInt16(8);
        const char text[] = "note.pn";
        uint8_t blob[16] = {};
        for (int i = 0; i < 7; ++i)
            blob[2 * i] = uint8_t(text[i]);
        stream->WriteBlob(blob, 16);
    });
    // The record is searched for inside the bytes because the paragraph writes other data around
    // it.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());

    // Changing the path before reading makes sure that the old name can come only from the stored
    // text and not from a fresh look at the document.
    document.SetPath("other.pn");
    Paragraph* read = nullptr;
    ASSERT_EQ(StreamOk, ReadParagraph(bytes, &read));
    ASSERT_EQ(1, ObjectCodes(read));
    AnchoredObject* copy = body()->FindObject(ObjectIdFromCode(read->CodeAt(0)));
    ASSERT_EQ(VariableTextObject::KindVariableText, copy->Kind());
    VariableTextObject* text = static_cast<VariableTextObject*>(copy);
    // The original is still in the body, so the copy read beside it has to get an id of its own.
    EXPECT_NE(object->Id(), text->Id());
    EXPECT_EQ(Codes("note.pn"), Codes(text->CachedText())) << "the stored text, until the next update";
    EXPECT_EQ(VariableTextValue::FileNameKind, text->ValueKind());
    EXPECT_EQ(1, text->Anchor()->Offset());
}

// The stored text is taken whatever its count and whether or not it ends in 0; the cached text
// always ends in 0 behind the stored codes.
TEST_F(VariableTextObjectTest, StoredTextsOfAnyCountAreTerminated)
{
    struct Case
    {
        const char* name;
        std::vector<CharCode> stored;
        std::vector<CharCode> expected;
    } cases[] = {
        {"count 0", {}, {}},
        {"no terminator", {'a', 'b'}, {'a', 'b'}},
        {"with terminator", {'x', 0}, {'x'}},
        {"a double-byte code", {0x82A0}, {0x82A0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ByteList bytes = Record([&](ContentStream* stream) {
            stream->WriteUInt16(0x706E);
            stream->WriteUInt16(1);
            stream->WriteInt16(5);
            stream->WriteUInt16(0x7670);
            FileNameValue(&document).Write(stream);
            // Counts codes, while the blob below is twice as long in bytes: 0x82A0 counts as 1 and
            // is written as A0 82.
            stream->WriteUInt16(uint32_t(c.stored.size()));
            ByteList blob;
            for (CharCode code : c.stored)
            {
                blob.push_back(uint8_t(code & 0xFF));
                blob.push_back(uint8_t(code >> 8));
            }
            stream->WriteBlob(blob.data(), uint16_t(blob.size()));
        });
        BytesSource source(bytes);
        ContentStream reader(&source, DocumentFlags);
        // Writing the record has moved the marks on, so reading starts again from the same state
        // as writing did.
        ResetTableMarks();
        TextPos anchor(MainParagraph(), 0);
        AnchoredObject* object = AnchoredObject::Read(body(), &anchor, &reader);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(c.expected, Codes(static_cast<VariableTextObject*>(object)->CachedText()));
        delete object;
    }
}

TEST_F(VariableTextObjectTest, DamagedRecordsGiveNoObject)
{
    struct Case
    {
        const char* name;
        uint16_t mark;
        uint16_t count;
        size_t blobBytes;
        // The error the reader is left with. A wrong mark gives no object yet leaves the stream at
        // StreamOk, so a caller must check the returned pointer and not only the error. Four bytes
        // hold two codes: a count of 1 makes the text too long, and a count of 3 expects six bytes
        // and ends early.
        int32_t error;
    } cases[] = {
        {"wrong mark", 0x7470, 2, 4, StreamOk},
        {"text longer than its count", 0x7670, 1, 4, StreamTooLong},
        {"text shorter than its count", 0x7670, 3, 4, StreamEndsEarly},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ByteList bytes = Record([&](ContentStream* stream) {
            stream->WriteUInt16(0x706E);
            stream->WriteUInt16(1);
            stream->WriteInt16(5);
            stream->WriteUInt16(c.mark);
            FileNameValue(&document).Write(stream);
            stream->WriteUInt16(c.count);
            ByteList blob(c.blobBytes, 'a');
            stream->WriteBlob(blob.data(), uint16_t(blob.size()));
        });
        BytesSource source(bytes);
        ContentStream reader(&source, DocumentFlags);
        TextPos anchor(MainParagraph(), 0);
        EXPECT_EQ(nullptr, AnchoredObject::Read(body(), &anchor, &reader));
        EXPECT_EQ(c.error, reader.Error());
        // A failed read must also leave nothing registered in the body, not merely return null.
        EXPECT_EQ(0, body()->CountObjects());
    }
    // Cut anywhere, a record fails without an object left behind.
    document.SetPath("cut.pn");
    TextPos pos(MainParagraph(), 0);
    VariableTextObject* object = VariableTextObject::Create(body(), &pos, new FileNameValue(&document));
    const ByteList whole = Record([&](ContentStream* stream) { object->Write(stream); });
    // Deleted before the loop, since the checks below expect the body to hold no objects at all.
    delete object;
    // Runs from an empty input up to one byte short of the whole record, so the cuts fall inside
    // each field as well as between fields.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        BytesSource source(ByteList(whole.begin(), whole.begin() + cut));
        ContentStream reader(&source, DocumentFlags);
        TextPos anchor(MainParagraph(), 0);
        EXPECT_EQ(nullptr, AnchoredObject::Read(body(), &anchor, &reader)) << cut;
        EXPECT_EQ(0, body()->CountObjects()) << cut;
    }
}

TEST_F(VariableTextObjectTest, TheTextIsExportedAsShiftJis)
{
    // The first four bytes are two double-byte Shift-JIS characters, 93 FA and 96 7B. The dot ends
    // the last hex escape because it is not a hex digit.
    document.SetPath("\x93\xFA\x96\x7B.pn");
    TextPos pos(MainParagraph(), 0);
    VariableTextObject* object = VariableTextObject::Create(body(), &pos, new FileNameValue(&document));
    MemoryBlock* block = nullptr;
    {
        // The inner scope ends the stream before the block it writes to is deleted.
        std::unique_ptr<BufferedStream> stream = BufferedStream::OpenMemory(&block);
        object->WriteText(stream.get());
        // Buffered bytes reach the block only with the flush, so it has to come before the data is
        // looked at.
        stream->Flush();
        const uint8_t* data = static_cast<const uint8_t*>(block->Data());
        // Two characters of two bytes and three of one make 7 bytes; whatever follows them in the
        // block is not compared.
        EXPECT_EQ(Hex("93 FA 96 7B 2E 70 6E"), ByteList(data, data + 7));
    }
    delete block;
    delete object;
}

} // namespace
