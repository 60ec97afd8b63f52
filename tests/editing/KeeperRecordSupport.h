#pragma once
// A window's selection record as the document file holds it, written by a selection keeper and
// read back into one.

#include <gtest/gtest.h>

#include "editing/SelectionKeeper.h"
#include "foundation/RecordStream.h"
#include "tests/foundation/StreamTestSupport.h"

inline ByteList KeeperRecord(SelectionKeeper* keeper)
{
    return StreamBytes<RecordStream>([keeper](RecordStream* stream) { keeper->Save(stream); });
}

inline bool LoadKeeperRecord(SelectionKeeper* keeper, const ByteList& bytes)
{
    BytesSource source(bytes);
    RecordStream stream(&source);
    return keeper->Load(&stream);
}
