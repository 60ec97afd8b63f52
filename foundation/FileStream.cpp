#include "foundation/FileStream.h"

#include <cerrno>

uint32_t ReadFileLarge(FILE* file, void* buffer, uint32_t n)
{
    return (uint32_t)fread(buffer, 1, n, file);
}

uint32_t WriteFileLarge(FILE* file, const void* buffer, uint32_t n)
{
    return (uint32_t)fwrite(buffer, 1, n, file);
}

FileStream::FileStream(FILE* file) : file_(file) {}

uint32_t FileStream::Read(void* buffer, uint32_t n)
{
    uint32_t got = ReadFileLarge(file_, buffer, n);
    if (got < n && ferror(file_))
        Fail(StreamReadWriteFailed);
    return got;
}

void FileStream::FailWrite()
{
    Fail(errno == ENOSPC || errno == EDQUOT ? StreamLimitReached : StreamReadWriteFailed);
}

void FileStream::Write(const void* buffer, uint32_t n)
{
    if (n == 0)
        return;
    errno = 0;
    uint32_t put = WriteFileLarge(file_, buffer, n);
    if (put == n)
        return;
    // A full disk shows as a short count; anything the library calls an error is a failure.
    if (ferror(file_) && errno != ENOSPC && errno != EDQUOT)
        Fail(StreamReadWriteFailed);
    else
        Fail(StreamLimitReached);
}

void FileStream::Skip(uint32_t n)
{
    if (n == 0)
        return;
    // Lengths come from the file itself: a damaged one must neither seek backwards nor run past
    // the end, where every later read would silently find nothing.
    long here = ftell(file_);
    if (here < 0 || fseek(file_, 0, SEEK_END) != 0)
    {
        Fail(StreamSeekFailed);
        return;
    }
    long end = ftell(file_);
    if (end < here)
    {
        Fail(StreamSeekFailed);
        return;
    }
    if ((uint64_t)(end - here) < n)
    {
        Fail(StreamEndsEarly);
        return;
    }
    if (fseek(file_, here + (long)n, SEEK_SET) != 0)
        Fail(StreamSeekFailed);
}

void FileStream::Flush()
{
    errno = 0;
    if (fflush(file_) != 0)
        FailWrite();
}
