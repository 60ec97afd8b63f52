#pragma once
// Checks of a picture file before it is read into frames.

// Kind 0 is a ".bmp" file (CheckBmpFile); any other kind answers 4.
int CheckPictureFile(int kind, const char* path);
// 0: the file opens, its first 14 bytes begin with "BM" and their file-size field equals its
// length; 1: it cannot be opened (the user has been told why); 2: the header is short or not
// "BM"; 3: the size field differs.
int CheckBmpFile(const char* path);
