#pragma once
// A fresh folder per test, made as the Windows directory (PENNARIL_HOME), so that no test ever
// reads or writes the user's own configuration. Removed again with everything in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* root = std::getenv("PENNARIL_TEST_ROOT");
        std::string base = (root != nullptr && root[0] != '\0') ? root : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(base);
        std::string pattern = base + "/pn-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no scratch folder under " << base;
        const char* previous = std::getenv("PENNARIL_HOME");
        hadHome_ = previous != nullptr;
        if (hadHome_)
            previousHome_ = previous;
        setenv("PENNARIL_HOME", path_.c_str(), 1);
    }
    ~ScratchFolder()
    {
        if (hadHome_)
            setenv("PENNARIL_HOME", previousHome_.c_str(), 1);
        else
            unsetenv("PENNARIL_HOME");
        std::error_code ignored;
        if (!path_.empty()) {
            // Read-only files made by a test must not stop the clean-up.
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The host path of the folder, and of a name in it.
    const std::string& Host() const { return path_; }
    std::string Host(const std::string& name) const { return path_ + "/" + name; }
    // The same in the program's Windows form (the folder's host name is plain ASCII).
    std::string Program(const std::string& name = std::string()) const
    {
        std::string program = "Z:" + path_;
        for (char& c : program)
            if (c == '/')
                c = '\\';
        return name.empty() ? program : program + "\\" + name;
    }

    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string ReadBytes(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Host(name)); }

private:
    std::string path_;
    bool hadHome_ = false;
    std::string previousHome_;
};
