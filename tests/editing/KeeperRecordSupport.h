#pragma once
// A window's selection record as the document file holds it, written by a selection keeper and
// read back into one.

#include <gtest/gtest.h>

#include "editing/SelectionKeeper.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"
#include "tests/foundation/StreamTestSupport.h"

inline ByteList KeeperRecord(SelectionKeeper* keeper)
{
    MemoryBlock* block = nullptr;
    ByteList bytes;
    {
        MemoryStream memory(&block);
        RecordStream stream(&memory);
        keeper->Save(&stream);
        stream.Flush();
        EXPECT_EQ(StreamOk, stream.Error());
        bytes = WrittenBytes(block, memory);
    }
    delete block;
    return bytes;
}

inline bool LoadKeeperRecord(SelectionKeeper* keeper, const ByteList& bytes)
{
    BytesSource source(bytes);
    RecordStream stream(&source);
    return keeper->Load(&stream);
}
