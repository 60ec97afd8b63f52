/*
 * Arms a size limit and decides, write by write, whether the stream may grow past it.
 */
#include "foundation/ByteStream.h"

void ByteStream::SetLimit(uint32_t limit, StreamLimitCallback callback)
{
    limit_ = limit;
    limitCallback_ = callback;
    limitActive_ = true;
    limitReported_ = false;
}

bool ByteStream::CheckLimit(uint64_t size)
{
    // A size equal to the limit still passes. After a refusal the sticky error keeps the answer
    // false.
    if (!limitActive_ || limitReported_ || size <= limit_)
        return error_ == StreamOk;
    limitReported_ = true;
    // Without a callback, passing the limit counts as a stop.
    if (limitCallback_ == nullptr || limitCallback_())
    {
        Fail(StreamLimitReached);
        return false;
    }
    return error_ == StreamOk;
}
