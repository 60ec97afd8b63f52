#pragma once
// An existing file opened in binary mode, whose failure to open has been told to the user.

#include <cstdio>

class CheckedFile
{
public:
    CheckedFile(const char* path, bool reading);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    void Close();

    bool Failed() const { return failed_; }
    FILE* Handle() const { return handle_; }

private:
    int descriptor_ = -1;
    FILE* handle_ = nullptr;
    bool opened_ = false;
    bool failed_ = false;
};
