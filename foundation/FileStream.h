#pragma once
// A byte stream over a buffered run-time file that its caller opened (binary mode) and closes.

#include "foundation/ByteStream.h"

#include <cstdio>

// Transfers with 32-bit counts.
uint32_t ReadFileLarge(FILE* file, void* buffer, uint32_t n);
uint32_t WriteFileLarge(FILE* file, const void* buffer, uint32_t n);

class FileStream : public ByteStream
{
public:
    explicit FileStream(FILE* file);

    uint32_t Read(void* buffer, uint32_t n) override;
    void Write(const void* buffer, uint32_t n) override;
    // Forward only; a skip past the end of the file stops at the end with error 9.
    void Skip(uint32_t n) override;
    void Flush() override;

private:
    void FailWrite();

    FILE* file_;
};
