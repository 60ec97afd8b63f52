#pragma once
// A window's selection record as the document file holds it, written by a selection keeper and
// read back into one.

#include <gtest/gtest.h>

#include <functional>

#include "editing/SelectionKeeper.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"
#include "tests/foundation/StreamTestSupport.h"

// The bytes a record writer puts into a fresh stream.
inline ByteList RecordBytes(const std::function<void(RecordStream*)>& write)
{
    MemoryBlock* block = nullptr;
    ByteList bytes;
    {
        MemoryStream memory(&block);
        RecordStream stream(&memory);
        write(&stream);
        stream.Flush();
        EXPECT_EQ(StreamOk, stream.Error());
        bytes = WrittenBytes(block, memory);
    }
    delete block;
    return bytes;
}

inline ByteList KeeperRecord(SelectionKeeper* keeper)
{
    return RecordBytes([keeper](RecordStream* stream) { keeper->Save(stream); });
}

inline bool LoadKeeperRecord(SelectionKeeper* keeper, const ByteList& bytes)
{
    BytesSource source(bytes);
    RecordStream stream(&source);
    return keeper->Load(&stream);
}
