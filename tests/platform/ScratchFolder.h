#pragma once
// A fresh folder per test, made as the Windows directory (PENNARIL_HOME), so that no test ever
// reads or writes the user's own configuration, and a second one beside it as the temporary
// folder (TMPDIR), so that none sees what another left there. Removed again with everything in
// them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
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
        hadHome_ = Remember("PENNARIL_HOME", previousHome_);
        setenv("PENNARIL_HOME", path_.c_str(), 1);
        EXPECT_EQ(mkdir(Temporary().c_str(), 0700), 0) << Temporary();
        hadTemporary_ = Remember("TMPDIR", previousTemporary_);
        setenv("TMPDIR", Temporary().c_str(), 1);
    }
    ~ScratchFolder()
    {
        Restore("PENNARIL_HOME", hadHome_, previousHome_);
        Restore("TMPDIR", hadTemporary_, previousTemporary_);
        if (!path_.empty()) {
            Remove(path_);
            Remove(Temporary());
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The host path of the folder, and of a name in it.
    const std::string& Host() const { return path_; }
    // The host path of the temporary folder.
    std::string Temporary() const { return path_ + ".tmp"; }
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
    static bool Remember(const char* variable, std::string& value)
    {
        const char* previous = std::getenv(variable);
        if (previous != nullptr)
            value = previous;
        return previous != nullptr;
    }
    static void Restore(const char* variable, bool had, const std::string& value)
    {
        if (had)
            setenv(variable, value.c_str(), 1);
        else
            unsetenv(variable);
    }
    static void Remove(const std::string& path)
    {
        std::error_code ignored;
        // Read-only files made by a test must not stop the clean-up.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path, ignored);
    }

    std::string path_;
    bool hadHome_ = false;
    std::string previousHome_;
    bool hadTemporary_ = false;
    std::string previousTemporary_;
};
