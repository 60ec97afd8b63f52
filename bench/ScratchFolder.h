#pragma once
// A folder of the benchmark's own under /tmp, made with a unique name and removed with all the
// program wrote into it when it goes; where none can be made, /tmp itself, which is never removed.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScratchFolder
{
public:
    // `prefix` names the folder: "/tmp/<prefix>XXXXXX".
    explicit ScratchFolder(const char* prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()))
        {
            path_ = pattern;
            made_ = true;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (made_)
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    bool Made() const { return made_; }

private:
    std::string path_ = "/tmp";
    bool made_ = false;
};

} // namespace bench
