#pragma once
// Compact-reference streams over bytes for the attribute-table tests, and a fixture that collects
// internal-error reports instead of printing them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/InternalError.h"
#include "tests/foundation/StreamTestSupport.h"

constexpr uint32_t CompactRefs = ContentStream::ContentCompactTableRefs;

// Each stream starts its own numbering of table references, as every document stream does.
struct TableStreamWriter
{
    explicit TableStreamWriter(uint32_t flags = CompactRefs) : memory(&block), stream(&memory, flags)
    {
        ResetTableMarks();
    }
    ~TableStreamWriter() { delete block; }
    ByteList Bytes()
    {
        stream.Flush();
        return WrittenBytes(block, memory);
    }
    MemoryBlock* block = nullptr;
    MemoryStream memory;
    ContentStream stream;
};

struct TableStreamReader
{
    explicit TableStreamReader(ByteList bytes, uint32_t flags = CompactRefs)
        : source(std::move(bytes)), stream(&source, flags)
    {
        ResetTableMarks();
    }
    BytesSource source;
    ContentStream stream;
};

// The attribute tables are program-wide and keep every entry; a name of its own per call keeps a
// repeated test from meeting the styles of its earlier runs.
inline std::string UniqueName(const char* base)
{
    static int counter = 0;
    return std::string(base) + std::to_string(++counter);
}

class AttributeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Reports().clear();
        previousHook_ = SetInternalErrorHook([](const char* text) { Reports().push_back(text); });
    }
    void TearDown() override
    {
        SetInternalErrorHook(previousHook_);
        ResetTableMarks();
    }

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> list;
        return list;
    }

private:
    InternalErrorHook previousHook_ = nullptr;
};
