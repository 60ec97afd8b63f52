#pragma once
// What a variable text shows: the page number, the document's file name or a part of the
// current date and time. A value computes its text when asked and keeps itself in a 'vt' chunk.

#include "foundation/RecordStream.h"
#include "foundation/SjisText.h"

class Document;

class VariableTextValue
{
public:
    enum Kind : int32_t
    {
        PageNumberKind = 1,
        FileNameKind = 2,
        DateTimeKind = 3,
    };
    static constexpr uint16_t ChunkTag = ::ChunkTag('v', 't');

    VariableTextValue(int32_t kind, Document* document) : kind_(kind), document_(document) {}
    VariableTextValue(const VariableTextValue&) = delete;
    VariableTextValue& operator=(const VariableTextValue&) = delete;
    virtual ~VariableTextValue() = default;

    // A new 0-terminated string of codes (AllocBlock); the page number matters only to page
    // numbers.
    virtual CharCode* Text(int pageNumber) = 0;
    virtual void Read(RecordStream* stream) = 0;
    virtual void Write(RecordStream* stream) = 0;

    // A new value of the kind with its standard fields, null for an unknown kind.
    static VariableTextValue* Create(Document* document, int32_t kind);
    // A value from its 'vt' chunk, null on a stream error or an unknown kind; the chunk is left
    // in both cases.
    static VariableTextValue* ReadRecord(RecordStream* stream, Document* document);

    int32_t GetKind() const { return kind_; }
    Document* GetDocument() const { return document_; }

protected:
    void WriteHead(RecordStream* stream);
    void WriteTail(RecordStream* stream);

private:
    int32_t kind_;
    Document* document_; // null for a date or time
};
