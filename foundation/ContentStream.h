#pragma once
// A record stream that also tells the paragraph and table code what to write and read.

#include "foundation/RecordStream.h"

#include <vector>

class ContentStream : public RecordStream
{
public:
    enum ContentFlag : uint32_t
    {
        ContentCharacters = 1,
        ContentCharAttributes = 2,
        // Table references as reference codes with entries inline at first use, else plain indexes.
        ContentCompactTableRefs = 4,
        ContentParaAttributes = 8,
        // Set by the clipboard writer; no reader selects anything by it.
        ContentClipboard = 16,
        // Reading only: a paragraph attribute read always replaces the paragraph's own.
        ContentReplaceParaAttributes = 32,
        // Undo snapshots only: each flow's record ends with its identity, which the flow read
        // back takes, so that the history's changes inside it still find it.
        ContentFlowIdentities = 64,
    };

    ContentStream(ByteStream* stream, uint32_t flags);

    static std::unique_ptr<ContentStream> OpenFile(FILE* file, uint32_t flags);
    static std::unique_ptr<ContentStream> OpenMemory(MemoryBlock** block, uint32_t flags);

    uint32_t Flags() const { return flags_; }
    // With flow identities: the identities of the flows written, tables in tables included.
    void KeepWrittenFlows(std::vector<uint32_t>* written) { writtenFlows_ = written; }
    void NoteWrittenFlow(uint32_t identity)
    {
        if (writtenFlows_)
            writtenFlows_->push_back(identity);
    }

private:
    ContentStream(ByteStream* stream, bool ownsStream, uint32_t flags);

    const uint32_t flags_;
    std::vector<uint32_t>* writtenFlows_ = nullptr;
};
