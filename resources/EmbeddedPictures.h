#pragma once
// The PNG files of resources/pictures, compiled into the program.

#include <cstddef>

// The bytes of the file of that name (no folder), none when there is no such file.
const unsigned char* FindEmbeddedPicture(const char* fileName, size_t* size);
