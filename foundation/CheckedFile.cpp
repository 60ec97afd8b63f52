/*
 * Opens a file through a descriptor and wraps that in a FILE; on failure the user is told,
 * Failed() is true and Handle() is null.
 */
#include "foundation/CheckedFile.h"

#include <cerrno>

#include "foundation/FileErrorText.h"
#include "platform/win32/CRuntime.h"

CheckedFile::CheckedFile(const char* path, bool reading)
{
    // There is no _O_CREAT, so a missing file fails for writing too.
    descriptor_ = _open(path, (reading ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (descriptor_ != -1)
    {
        handle_ = _fdopen(descriptor_, reading ? "rb" : "wb");
        if (handle_ == nullptr)
        {
            int error = errno; // the user is told why the open failed, not the close
            _close(descriptor_);
            errno = error;
        }
    }
    if (handle_ == nullptr)
    {
        descriptor_ = -1;
        failed_ = true;
        ShowErrnoError(reading);
        return;
    }
    opened_ = true;
}

CheckedFile::~CheckedFile()
{
    Close();
}

void CheckedFile::Close()
{
    // Lets the destructor follow an explicit Close without closing twice.
    if (!opened_)
        return;
    // fclose closes the descriptor as well.
    fclose(handle_);
    handle_ = nullptr;
    descriptor_ = -1;
    opened_ = false;
}
