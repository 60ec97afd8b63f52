/*
 * Holds what the indexed tables share whatever their entry type: the stream id map, the limit
 * report and the resetting of marks. ReadMapAppend numbers arriving entries from 1, and
 * ReadMapLookup turns a later back-reference into the real index. ClearStreamState has to run
 * between streams, or ids of the previous one would still resolve.
 */
#include "foundation/BaseTableCore.h"

#include "foundation/InternalError.h"
#include "foundation/MemoryManager.h"

BaseTableCore* MarkedTables[7] = {};

const char TableRepairMessage[] =
    "属性情報が壊れているため修正しながら処理を進めます。3.0β5 以降で作成したファイルで、"
    "このメッセージが表示されるようならバグレポートをお送りください。";

BaseTableCore::BaseTableCore(const char* name, int maxIndex)
    : name_(name), maxIndex_(maxIndex < MaxTableIndex ? maxIndex : MaxTableIndex)
{}

int BaseTableCore::ReadMapLookup(int streamId) const
{
    // Ids are appended without gaps, so an id within the count has its page. Id 300 is slot 44 of
    // page 1.
    if (streamId < 1 || streamId > streamedCount_)
        return 0;
    return readMapPages_[streamId / TablePageSize][streamId % TablePageSize];
}

bool BaseTableCore::ReadMapAppend(int realIndex)
{
    int streamId = streamedCount_ + 1;
    if (streamId > MaxTableIndex)
        return false; // a back-reference could not name it
    int16_t*& page = readMapPages_[streamId / TablePageSize];
    if (page == nullptr)
        page = static_cast<int16_t*>(AllocPermanent(TablePageSize * sizeof(int16_t)));
    page[streamId % TablePageSize] = static_cast<int16_t>(realIndex);
    streamedCount_ = streamId;
    return true;
}

void BaseTableCore::ClearStreamState()
{
    lastReference_ = 0;
    // The pages stay for the next stream; the zero count alone puts their old contents out of
    // reach.
    streamedCount_ = 0;
}

void BaseTableCore::ReportFull()
{
    ++refusals_;
    if (fullReported_)
        return;
    fullReported_ = true;
    ReportInternalError("%s table full(%d)", name_, maxIndex_);
}

void ResetTableMarks()
{
    for (BaseTableCore** table = MarkedTables; *table != nullptr; ++table)
        (*table)->ResetMarks();
}
