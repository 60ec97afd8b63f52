/*
 * Sorts a picture file into the answers 0 to 4 by its first 14 bytes and its length; no pixel data
 * is looked at.
 */
#include "document/PictureFile.h"

#include "foundation/CheckedFile.h"

#include <cstdio>

namespace {

constexpr int BmpHeaderBytes = 14;

} // namespace

int CheckPictureFile(int kind, const char* path)
{
    return kind == 0 ? CheckBmpFile(path) : 4;
}

int CheckBmpFile(const char* path)
{
    CheckedFile file(path, true);
    if (file.Failed())
        return 1;
    unsigned char header[BmpHeaderBytes];
    if (std::fread(header, 1, BmpHeaderBytes, file.Handle()) != BmpHeaderBytes || header[0] != 'B' || header[1] != 'M')
        return 2;
    // Low byte first: 36 10 00 00 in hex gives 0x1036, 4150. The casts come before the shifts
    // because a top byte of 0x80 would overflow an int.
    unsigned long sizeField = (unsigned long)header[2] | ((unsigned long)header[3] << 8) |
                              ((unsigned long)header[4] << 16) | ((unsigned long)header[5] << 24);
    if (std::fseek(file.Handle(), 0, SEEK_END) != 0)
        return 3;
    long length = std::ftell(file.Handle());
    return length >= 0 && (unsigned long)length == sizeField ? 0 : 3;
}
