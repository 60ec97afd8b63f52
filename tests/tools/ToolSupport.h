#pragma once
// What the command-line tools share: host paths in the program's form, and opening an input
// as the program does (a ".pn" document, else a Shift-JIS text with CR LF, LF or CR ends).

#include "document/Document.h"
#include "foundation/BufferedStream.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Profile.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace tools {

// A host path (UTF-8) in the program's form, converted as the program converts its command line:
// Shift-JIS, Z: the host root. A name that has no such form stays as it is, and its open fails.
inline std::string ProgramPath(const char* host)
{
    std::string program;
    return pn::kernel::ToProgramPath(host, program) ? program : std::string(host);
}

inline Document* ImportText(const std::string& path)
{
    FILE* file = _fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    Document* document = new Document();
    document->SetPath(path.c_str());
    std::unique_ptr<BufferedStream> stream = BufferedStream::OpenFile(file);
    document->ReadText(stream.get());
    const bool failed = stream->Error() != StreamOk;
    stream.reset();
    fclose(file);
    if (failed)
    {
        delete document;
        return nullptr;
    }
    document->MakeUntitled();
    return document;
}

inline bool EndsWith(const std::string& text, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (text.size() < n)
        return false;
    for (size_t k = 0; k < n; ++k)
        if (std::tolower((unsigned char)text[text.size() - n + k]) != tail[k])
            return false;
    return true;
}

// "NAME,driver,port" of a printer from the printers win.ini lists; the first port.
inline bool PrinterText(const char* name, std::string* text)
{
    char value[554];
    if (GetProfileStringA("devices", name, "", value, sizeof value) == 0)
        return false;
    std::string entry = value;
    const size_t second = entry.find(',', entry.find(',') + 1);
    if (second != std::string::npos)
        entry.resize(second);
    *text = std::string(name) + "," + entry;
    return true;
}

// The input opened, or none when it cannot be read.
inline Document* OpenInput(const std::string& path)
{
    return EndsWith(path, ".pn") ? Document::Open(path.c_str()) : ImportText(path);
}

} // namespace tools
