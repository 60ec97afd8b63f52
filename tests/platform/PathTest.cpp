#include "platform/kernel/HostPath.h"
#include "platform/testing/FileFaults.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Profile.h"

#include "ScratchFolder.h"
#include "SpecialNodes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using pn::kernel::ToHostPath;
using pn::kernel::ToProgramPath;

namespace {

std::string Utf8(const char8_t* text)
{
    return std::string(reinterpret_cast<const char*>(text));
}

// Restores the current directory after tests that change it.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : saved_(getcwd(nullptr, 0)) {}
    ~CurrentDirectoryGuard()
    {
        if (saved_ != nullptr && chdir(saved_) != 0)
            ADD_FAILURE() << "could not go back to " << saved_;
        std::free(saved_);
    }

private:
    char* saved_;
};

} // namespace

TEST(PathMapping, ProgramPathsToHostPaths)
{
    struct Case {
        const char* program;
        const char8_t* host;
    } cases[] = {
        {"Z:\\home\\me\\letter.pn", u8"/home/me/letter.pn"},
        {"z:/home/me/letter.pn", u8"/home/me/letter.pn"},
        {"Z:\\", u8"/"},
        {"Z:", u8"."},
        {"Z:docs\\a.pn", u8"docs/a.pn"},
        {"\\tmp\\x", u8"/tmp/x"},
        {"docs\\a.pn", u8"docs/a.pn"},
        {"Z:\\文書\\表.pn", u8"/文書/表.pn"}, // the trail byte of 表 is 0x5C
    };
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(ToHostPath(c.program, host)) << c.program;
        EXPECT_EQ(host, Utf8(c.host)) << c.program;
    }
}

TEST(PathMapping, PathsWithoutAHostMeaningAreRefused)
{
    std::string host;
    EXPECT_FALSE(ToHostPath("", host));
    EXPECT_FALSE(ToHostPath("C:\\autoexec.bat", host)) << "only drive Z exists";
    EXPECT_FALSE(ToHostPath("\\\\server\\share\\a.pn", host));
    EXPECT_FALSE(ToHostPath("Z:\\bad\x82", host)) << "not CP932";
}

TEST(PathMapping, HostPathsToProgramPaths)
{
    std::string program;
    ASSERT_TRUE(ToProgramPath(Utf8(u8"/home/me/表.pn"), program));
    EXPECT_EQ(program, "Z:\\home\\me\\表.pn");
    ASSERT_TRUE(ToProgramPath("/", program));
    EXPECT_EQ(program, "Z:\\");
    std::string cafe = Utf8(u8"/home/café.pn");
    EXPECT_FALSE(ToProgramPath(cafe, program)) << "a name CP932 cannot spell";
    EXPECT_FALSE(ToProgramPath("/home/back\\slash", program));
    std::string yen = Utf8(u8"/home/a¥b");
    EXPECT_FALSE(ToProgramPath(yen, program)) << "a yen sign must not become a separator";
}

TEST(PathMapping, HostPathsTakeTheOneFullSpelling)
{
    ScratchFolder scratch;
    const std::string before = pn::kernel::HostCurrentDirectory();
    ASSERT_EQ(chdir(scratch.Host().c_str()), 0);
    const struct {
        std::string host;
        std::string program;
    } cases[] = {
        {"/home/me/./a.pn", "Z:\\home\\me\\a.pn"},
        {"/home//me/x/../a.pn", "Z:\\home\\me\\a.pn"},
        {"/home/me/a/../..", "Z:\\home"},
        {"/../a.pn", "Z:\\a.pn"},
        {"/home/me/", "Z:\\home\\me\\"},
        {"/.", "Z:\\"},
        {"./a.pn", scratch.Program("a.pn")},
        {"x/../a.pn", scratch.Program("a.pn")},
    };
    for (const auto& c : cases) {
        std::string program;
        EXPECT_TRUE(ToProgramPath(c.host, program)) << c.host;
        EXPECT_EQ(program, c.program) << c.host;
    }
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(WindowsErrno, HostNumbersBecomeWindowsNumbers)
{
    struct Case {
        int host;
        int windows;
    } cases[] = {
        {ENOENT, 2}, {EACCES, 13}, {E2BIG, 7}, {ENOEXEC, 8}, {EAGAIN, 11}, {EFAULT, 14}, {EXDEV, 18},
        {EINVAL, 22}, {ENOSPC, 28}, {EDOM, 33}, {ERANGE, 34}, {EDEADLK, 36}, {ENAMETOOLONG, 38},
        {ENOTEMPTY, 41}, {EILSEQ, 42}, {EDQUOT, 28}, {ELOOP, 2}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsErrnoFromHost(c.host), c.windows) << "host " << c.host;
    EXPECT_NE(WindowsErrnoFromHost(ENAMETOOLONG), 36) << "a long name is no lock violation";
}

class RunTimeFiles : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

TEST_F(RunTimeFiles, BinaryStreamsKeepEveryByte)
{
    std::string path = scratch.Program("data.bin");
    FILE* out = _fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const char bytes[] = "a\r\nb\nc\x1a\0d";
    ASSERT_EQ(fwrite(bytes, 1, sizeof bytes, out), sizeof bytes);
    ASSERT_EQ(fclose(out), 0);
    EXPECT_EQ(scratch.ReadBytes("data.bin"), std::string(bytes, sizeof bytes));

    FILE* in = _fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char back[32] = {};
    EXPECT_EQ(fread(back, 1, sizeof back, in), sizeof bytes);
    rewind(in);
    EXPECT_EQ(fgetc(in), 'a');
    fclose(in);

    out = _fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fclose(out);
    EXPECT_EQ(scratch.ReadBytes("data.bin"), "") << "wb truncates";
}

TEST_F(RunTimeFiles, FailuresSetWindowsErrno)
{
    errno = 0;
    EXPECT_EQ(_fopen(scratch.Program("missing.pn").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, 2);
    errno = 0;
    EXPECT_EQ(_fopen(scratch.Program("no\\such\\dir.pn").c_str(), "wb"), nullptr);
    EXPECT_EQ(errno, 2);
    errno = 0;
    EXPECT_EQ(_fopen(scratch.Program().c_str(), "rb"), nullptr) << "a folder is not a file";
    EXPECT_EQ(errno, 13);
    errno = 0;
    EXPECT_EQ(_fopen("C:\\x.pn", "rb"), nullptr);
    EXPECT_EQ(errno, 2);
    errno = 0;
    std::string longName = scratch.Program(std::string(300, 'n'));
    EXPECT_EQ(_fopen(longName.c_str(), "wb"), nullptr);
    EXPECT_EQ(errno, 38);
}

// A pipe would keep a reader waiting for a writer, a device would never come to an end: only a
// regular file is opened to read, and the refusal comes at once.
TEST_F(RunTimeFiles, OnlyARegularFileIsOpenedToRead)
{
    ASSERT_EQ(mkfifo(scratch.Host("pipe.pn").c_str(), 0644), 0);
    const std::string readers[] = {scratch.Program("pipe.pn"), "Z:\\dev\\zero", scratch.Program()};
    for (const std::string& path : readers)
    {
        SCOPED_TRACE(path);
        errno = 0;
        EXPECT_EQ(_fopen(path.c_str(), "rb"), nullptr);
        EXPECT_EQ(errno, 13);
        EXPECT_EQ(_fopen(path.c_str(), "r+b"), nullptr);
        EXPECT_EQ(_open(path.c_str(), _O_RDONLY | _O_BINARY), -1);
        EXPECT_EQ(_lopen(path.c_str(), OF_READ), HFILE_ERROR);
        EXPECT_FALSE(CopyFileA(path.c_str(), scratch.Program("copy").c_str(), TRUE));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        std::string host;
        ASSERT_TRUE(ToHostPath(path, host));
        std::string content = "left";
        EXPECT_FALSE(pn::kernel::ReadFileWhole(host, content));
        EXPECT_EQ(content, "");
    }
    EXPECT_FALSE(scratch.Exists("copy"));

    scratch.WriteBytes("plain.pn", "kept");
    FILE* plain = _fopen(scratch.Program("plain.pn").c_str(), "rb");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(fgetc(plain), 'k');
    EXPECT_EQ(fclose(plain), 0);
}

// What is written goes only into a regular file, a file is put only in the place of a file, and
// only a file is removed: a pipe, a socket, a device or a link to one under the name is refused
// at once (opening a pipe no one reads would wait for ever), and the node stays as it was. A
// file, and a link to one, are written, replaced and removed as before.
TEST_F(RunTimeFiles, ANodeThatIsNoFileIsNeitherWrittenIntoNorReplacedNorRemoved)
{
    const std::string source = scratch.Program("new");
    struct Call {
        const char* what;
        std::function<bool(const std::string&)> run;
        int error;  // the errno of a run-time call, or the last error of a kernel call
        bool kernel;
    };
    const auto openStream = [](const std::string& path, const char* mode) {
        FILE* file = _fopen(path.c_str(), mode);
        if (file != nullptr)
            fclose(file);
        return file != nullptr;
    };
    const Call calls[] = {
        {"_fopen wb", [&](const std::string& path) { return openStream(path, "wb"); }, 13, false},
        {"_fopen ab", [&](const std::string& path) { return openStream(path, "ab"); }, 13, false},
        {"_open", [](const std::string& path) {
             const int descriptor = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IWRITE);
             if (descriptor >= 0)
                 _close(descriptor);
             return descriptor >= 0;
         }, 13, false},
        {"_rename", [&](const std::string& path) { return _rename(source.c_str(), path.c_str()) == 0; }, 13, false},
        {"ReplaceFileA", [&](const std::string& path) {
             return ReplaceFileA(path.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr) != FALSE;
         }, ERROR_ACCESS_DENIED, true},
        {"MoveFileExA", [&](const std::string& path) {
             return MoveFileExA(source.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
         }, ERROR_ACCESS_DENIED, true},
        {"CopyFileA", [&](const std::string& path) { return CopyFileA(source.c_str(), path.c_str(), FALSE) != FALSE; },
         ERROR_ACCESS_DENIED, true},
        {"_remove", [](const std::string& path) { return _remove(path.c_str()) == 0; }, 13, false},
        {"a profile write", [](const std::string& path) {
             return WritePrivateProfileStringA("section", "key", "value", path.c_str()) != FALSE;
         }, 0, false},
    };
    std::vector<specialnodes::Row> rows = specialnodes::Rows();
    for (const Call& call : calls)
    {
        SCOPED_TRACE(call.what);
        for (const specialnodes::Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            const std::string host = scratch.Host("node");
            if (!specialnodes::MakeOrSkip(row, host))
                continue;
            scratch.WriteBytes("new", "new");
            const specialnodes::Node before = specialnodes::Look(host);
            errno = 0;
            SetLastError(0);
            EXPECT_FALSE(call.run(scratch.Program("node")));
            if (call.error != 0)
            {
                EXPECT_EQ(call.kernel ? int(GetLastError()) : errno, call.error);
            }
            EXPECT_TRUE(specialnodes::Look(host) == before) << "the node was replaced";
            EXPECT_EQ(scratch.ReadBytes("new"), "new");
            specialnodes::Remove(host);
        }
        for (bool throughLink : {false, true})
        {
            SCOPED_TRACE(throughLink ? "a link to a file" : "a file");
            scratch.WriteBytes("file", "old");
            if (throughLink)
                std::filesystem::create_symlink("file", scratch.Host("node"));
            scratch.WriteBytes("new", "new");
            EXPECT_TRUE(call.run(scratch.Program(throughLink ? "node" : "file")));
            std::filesystem::remove(scratch.Host("node"));
            std::filesystem::remove(scratch.Host("file"));
            std::filesystem::remove(scratch.Host("new"));
        }
    }
}

// What another program puts under the name at the last step before the name changes hands,
// after any look a call could make first: a pipe, a socket, a device or a link to a pipe stays
// (the call fails with the node's error, as when the node was there from the start), and so does,
// for ReplaceFileA, any other file than the one whose permissions it gave; the file that was to
// take the name keeps its own. Another file, and a link to the file that was there, are replaced
// as the file would have been. Alike where the file system exchanges two names in one step and
// where it has no such rename.
TEST_F(RunTimeFiles, WhatComesUnderTheNameJustBeforeTheRenameIsReplacedOnlyWhenAFile)
{
    const std::string source = scratch.Program("new");
    const std::string target = scratch.Program("node");
    const std::string host = scratch.Host("node");
    struct Call {
        const char* what;
        std::function<bool()> run;
        int renameStep;  // the file step right before the rename
        bool oldFile;
        bool onlyItsOwnFile;
        int nodeError;  // the errno of a run-time call, or the last error of a kernel call
        bool kernel;
    };
    const auto moveReplacing = [&] {
        return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    };
    const Call calls[] = {
        {"_rename over a file", [&] { return _rename(source.c_str(), target.c_str()) == 0; }, 1, true, false, 13, false},
        {"_rename to a new name", [&] { return _rename(source.c_str(), target.c_str()) == 0; }, 1, false, false, 13,
         false},
        {"ReplaceFileA",
         [&] { return ReplaceFileA(target.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr) != FALSE; }, 2, true,
         true, ERROR_ACCESS_DENIED, true},
        {"MoveFileExA over a file", moveReplacing, 1, true, false, ERROR_ACCESS_DENIED, true},
        {"MoveFileExA to a new name", moveReplacing, 1, false, false, ERROR_ACCESS_DENIED, true},
    };
    struct Row {
        std::string what;
        std::function<bool()> put;  // false when the row is skipped
        bool node;
        bool otherFile;
    };
    std::vector<Row> rows;
    for (const specialnodes::Row& node : specialnodes::Rows())
        rows.push_back({node.what,
                        [&, node] {
                            std::filesystem::remove(host);
                            return specialnodes::MakeOrSkip(node, host);
                        },
                        true, false});
    rows.push_back({"another file",
                    [&] {
                        scratch.WriteBytes("theirs", "theirs");
                        return rename(scratch.Host("theirs").c_str(), host.c_str()) == 0;
                    },
                    false, true});
    rows.push_back({"a link to the file that was there",
                    [&] {
                        return rename(host.c_str(), scratch.Host("file").c_str()) == 0 &&
                               symlink("file", host.c_str()) == 0;
                    },
                    false, false});
    for (bool flagsRefused : {false, true})
        for (const Call& call : calls)
            for (const Row& row : rows)
            {
                SCOPED_TRACE(testing::Message() << (flagsRefused ? "no exchanging rename, " : "") << call.what << ", "
                                                << row.what);
                if (!call.oldFile && !row.node && !row.otherFile)
                    continue;
                if (call.oldFile)
                    scratch.WriteBytes("node", "old");
                scratch.WriteBytes("new", "new");
                bool put = false;
                specialnodes::Node before;
                pn::testing::WhenFileStep(call.renameStep, [&] {
                    put = row.put();
                    before = specialnodes::Look(host);
                });
                pn::testing::RefuseRenameFlags(flagsRefused);
                errno = 0;
                SetLastError(0);
                const bool done = call.run();
                pn::testing::ResetFileFaults();
                const bool kept = row.node || (row.otherFile && call.onlyItsOwnFile);
                if (put)
                {
                    EXPECT_EQ(done, !kept);
                    if (row.node)
                    {
                        EXPECT_EQ(call.kernel ? int(GetLastError()) : errno, call.nodeError);
                        EXPECT_TRUE(specialnodes::Look(host) == before) << "the node was replaced";
                    }
                    else if (kept)
                    {
                        EXPECT_EQ(GetLastError(), DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
                        EXPECT_EQ(scratch.ReadBytes("node"), "theirs");
                    }
                    if (kept)
                    {
                        EXPECT_EQ(scratch.ReadBytes("new"), "new");
                    }
                    else
                    {
                        EXPECT_EQ(specialnodes::Look(host).type, mode_t(S_IFREG));
                        EXPECT_EQ(scratch.ReadBytes("node"), "new");
                        EXPECT_FALSE(scratch.Exists("new"));
                    }
                    EXPECT_EQ(scratch.ReadBytes("file"), row.otherFile || row.node ? "" : "old");
                }
                std::filesystem::remove(host);
                specialnodes::Remove(host);
                std::filesystem::remove(scratch.Host("file"));
                std::filesystem::remove(scratch.Host("new"));
            }
}

// Tests run as the super-user, whom permission bits do not stop; the switch makes a file its
// owner may not read unreadable to them as well.
TEST_F(RunTimeFiles, AFileWithoutReadPermissionIsRefusedToReaders)
{
    scratch.WriteBytes("secret.pn", "x");
    ASSERT_EQ(chmod(scratch.Host("secret.pn").c_str(), 0200), 0);
    const std::string path = scratch.Program("secret.pn");
    pn::testing::HonourReadPermission(true);
    errno = 0;
    EXPECT_EQ(_access(path.c_str(), 4), -1);
    EXPECT_EQ(errno, 13);
    EXPECT_EQ(_access(path.c_str(), 2), 0) << "writing is another question";
    errno = 0;
    EXPECT_EQ(_fopen(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, 13);
    FILE* written = _fopen(path.c_str(), "wb");
    EXPECT_NE(written, nullptr);
    if (written)
        fclose(written);
    pn::testing::ResetFileFaults();
    if (geteuid() == 0)
    {
        EXPECT_EQ(_access(path.c_str(), 4), 0) << "without the switch the super-user reads it";
    }
}

TEST_F(RunTimeFiles, DescriptorsAndKernelHandles)
{
    scratch.WriteBytes("pic.bmp", "BM");
    std::string path = scratch.Program("pic.bmp");
    int descriptor = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(descriptor, 0);
    FILE* stream = _fdopen(descriptor, "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fgetc(stream), 'B');
    EXPECT_EQ(fclose(stream), 0);

    errno = 0;
    EXPECT_EQ(_open(scratch.Program("none.bmp").c_str(), _O_RDONLY), -1);
    EXPECT_EQ(errno, 2);

    HFILE file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lopen(scratch.Program("none.bmp").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(scratch.Program().c_str(), OF_READ), HFILE_ERROR);
}

TEST_F(RunTimeFiles, RenameRemoveAndAccess)
{
    scratch.WriteBytes("a.pn", "one");
    scratch.WriteBytes("b.pn", "two");
    std::string a = scratch.Program("a.pn");
    std::string b = scratch.Program("b.pn");
    std::string backup = scratch.Program("a.pn$");

    EXPECT_EQ(_rename(a.c_str(), backup.c_str()), 0);
    EXPECT_EQ(scratch.ReadBytes("a.pn$"), "one");
    errno = 0;
    EXPECT_EQ(_rename(a.c_str(), backup.c_str()), -1) << "the source is gone";
    EXPECT_EQ(errno, 2);
    EXPECT_EQ(_rename(b.c_str(), backup.c_str()), 0) << "the target is replaced in one step";
    EXPECT_EQ(scratch.ReadBytes("a.pn$"), "two");

    EXPECT_EQ(_access(backup.c_str(), 0), 0);
    EXPECT_EQ(_access(backup.c_str(), 2), 0);
    ASSERT_EQ(chmod(scratch.Host("a.pn$").c_str(), 0444), 0);
    errno = 0;
    EXPECT_EQ(_access(backup.c_str(), 2), -1) << "read-only whoever runs the program";
    EXPECT_EQ(errno, 13);
    EXPECT_EQ(_access(backup.c_str(), 4), 0);

    EXPECT_EQ(_remove(backup.c_str()), 0);
    errno = 0;
    EXPECT_EQ(_access(backup.c_str(), 0), -1);
    EXPECT_EQ(errno, 2);
    EXPECT_EQ(_remove(backup.c_str()), -1);
    EXPECT_EQ(errno, 2);
}

TEST_F(RunTimeFiles, TemporaryFilesAreNewAndInTheGivenFolder)
{
    char first[MAX_PATH];
    char second[MAX_PATH];
    std::string folder = scratch.Program();
    FILE* one = _tempfopen(folder.c_str(), "pn", first, sizeof first);
    FILE* two = _tempfopen((folder + "\\").c_str(), "pn", second, sizeof second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_STRNE(first, second);
    std::string prefix = folder + "\\pn";
    EXPECT_EQ(std::string(first).rfind(prefix, 0), 0u) << first;
    EXPECT_EQ(std::strlen(first), prefix.size() + 6);
    fputs("saved", one);
    fclose(one);
    fclose(two);
    FILE* back = _fopen(first, "rb");
    ASSERT_NE(back, nullptr);
    char text[8] = {};
    EXPECT_EQ(fread(text, 1, 5, back), 5u);
    EXPECT_STREQ(text, "saved");
    fclose(back);
    EXPECT_EQ(_remove(first), 0);
    EXPECT_EQ(_remove(second), 0);

    char tooSmall[8];
    EXPECT_EQ(_tempfopen(folder.c_str(), "pn", tooSmall, sizeof tooSmall), nullptr);
    EXPECT_EQ(_tempfopen(scratch.Program("gone").c_str(), "pn", first, sizeof first), nullptr);
    EXPECT_EQ(errno, 2);
}

// The descriptors the process has open.
size_t OpenDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A temporary is held by the process that made it until it takes another name or goes: a deny
// mode opens it only when nobody else holds it, another process's or a reader's.
TEST_F(RunTimeFiles, ATemporaryIsHeldByItsMakerUntilItIsRenamedOrRemovedOrItsProcessEnds)
{
    const std::string folder = scratch.Program();
    char name[MAX_PATH];
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FILE* file = _tempfopen(folder.c_str(), "~a.pn.", name, sizeof name);
        if (!file || fputs("written", file) < 0 || fclose(file) != 0 || write(ready[1], name, sizeof name) != sizeof name)
            _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    ASSERT_EQ(read(ready[0], name, sizeof name), ssize_t(sizeof name));
    close(ready[0]);
    EXPECT_TRUE(PnIsTemporaryFileName(name + folder.size() + 1)) << name;
    for (int deny : {_SH_DENYRW, _SH_DENYWR, _SH_DENYRD}) {
        errno = 0;
        EXPECT_EQ(_fsopen(name, "rb", deny), nullptr) << deny;
        EXPECT_EQ(errno, 13);
    }
    FILE* shared = _fsopen(name, "rb", _SH_DENYNO);
    ASSERT_NE(shared, nullptr);
    fclose(shared);
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    FILE* claimed = _fsopen(name, "rb", _SH_DENYRW);
    ASSERT_NE(claimed, nullptr) << "its maker is gone";
    EXPECT_EQ(_fsopen(name, "rb", _SH_DENYRW), nullptr) << "a reader holds it now";
    char text[8] = {};
    EXPECT_EQ(fread(text, 1, 7, claimed), 7u);
    EXPECT_STREQ(text, "written");
    fclose(claimed);
    FILE* again = _fsopen(name, "rb", _SH_DENYWR);
    EXPECT_NE(again, nullptr);
    if (again)
        fclose(again);
    EXPECT_EQ(_fsopen(name, "rb", 0x99), nullptr);
    EXPECT_EQ(errno, 22);

    // This process's own: held past the stream's close, let go once renamed or removed.
    const size_t before = OpenDescriptors();
    char own[MAX_PATH];
    FILE* file = _tempfopen(folder.c_str(), "~b.pn.", own, sizeof own);
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_EQ(_fsopen(own, "rb", _SH_DENYRW), nullptr);
    ASSERT_TRUE(MoveFileA(own, scratch.Program("b.pn").c_str()));
    char other[MAX_PATH];
    file = _tempfopen(folder.c_str(), "~c.pn.", other, sizeof other);
    ASSERT_NE(file, nullptr);
    fclose(file);
    FILE* renamed = _fsopen(scratch.Program("b.pn").c_str(), "rb", _SH_DENYRW);
    EXPECT_NE(renamed, nullptr) << "let go by the next temporary made";
    if (renamed)
        fclose(renamed);
    EXPECT_EQ(_remove(other), 0);
    EXPECT_EQ(OpenDescriptors(), before) << "a removed temporary's room comes back at once";
}

// A lock excludes every other opening of the file, another process's and this one's, until it is
// unlocked or its opening closed; a waiting lock is taken once the holder lets go. Where the file
// system gives no locks, the call says so.
TEST_F(RunTimeFiles, ALockOnAFileExcludesEveryOtherOpeningUntilLetGo)
{
    scratch.WriteBytes("note", "note");
    const std::string path = scratch.Program("note");
    FILE* holder = _fopen(path.c_str(), "r+b");
    FILE* other = _fopen(path.c_str(), "r+b");
    ASSERT_TRUE(holder && other);
    ASSERT_EQ(_locking(_fileno(holder), _LK_LOCK, 4096), 0);
    errno = 0;
    EXPECT_EQ(_locking(_fileno(other), _LK_NBLCK, 4096), -1) << "another opening of this process";
    EXPECT_EQ(errno, 13);
    FILE* reader = _fopen(path.c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    fclose(reader);
    EXPECT_EQ(_locking(_fileno(other), _LK_NBLCK, 4096), -1) << "held past another opening's close";
    ASSERT_EQ(_locking(_fileno(holder), _LK_UNLCK, 4096), 0);
    EXPECT_EQ(_locking(_fileno(other), _LK_NBLCK, 4096), 0);
    fclose(other);

    // A process waiting for the lock has it as soon as the holder's opening is closed.
    ASSERT_EQ(_locking(_fileno(holder), _LK_LOCK, 4096), 0);
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The holder's opening, shared across the fork, is the parent's alone to close.
        close(_fileno(holder));
        FILE* waiter = _fopen(path.c_str(), "r+b");
        const char locked = waiter && _locking(_fileno(waiter), _LK_LOCK, 4096) == 0 ? 'y' : 'n';
        _exit(write(done[1], &locked, 1) == 1 ? 0 : 1);
    }
    close(done[1]);
    usleep(100000);
    fcntl(done[0], F_SETFL, O_NONBLOCK);
    char locked = 0;
    EXPECT_EQ(read(done[0], &locked, 1), -1) << "the child waits";
    fclose(holder);
    fcntl(done[0], F_SETFL, 0);
    EXPECT_EQ(read(done[0], &locked, 1), 1);
    EXPECT_EQ(locked, 'y');
    close(done[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    FILE* file = _fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    pn::testing::RefuseFileLocks(ENOLCK);
    errno = 0;
    EXPECT_EQ(_locking(_fileno(file), _LK_LOCK, 4096), -1);
    EXPECT_EQ(errno, 39);
    pn::testing::ResetFileFaults();
    fclose(file);
}

// A temporary made and then given up is removed: at the descriptor limit, the lock's second
// descriptor cannot be had, and the call fails leaving nothing behind.
TEST_F(RunTimeFiles, ATemporaryGivenUpAtTheDescriptorLimitIsRemoved)
{
    const std::string folder = scratch.Program();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Every descriptor taken but one, which the new file gets.
        std::vector<int> taken;
        for (int descriptor = dup(0); descriptor >= 0; descriptor = dup(0))
            taken.push_back(descriptor);
        if (errno != EMFILE || taken.empty())
            _exit(2);
        close(taken.back());
        char name[MAX_PATH];
        FILE* file = _tempfopen(folder.c_str(), "~a.pn.", name, sizeof name);
        const int error = errno;
        for (int descriptor : taken)
            close(descriptor);
        _exit(file == nullptr && error == 24 && std::filesystem::is_empty(scratch.Host()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Host()));
}

// Where the file system gives no locks, a temporary is made without one, once: a reader can lock
// it no more than the maker, and leaves it alone.
TEST_F(RunTimeFiles, WhereTheFileSystemGivesNoLocksATemporaryIsMadeWithoutOne)
{
    const std::string folder = scratch.Program();
    for (int refusal : {ENOLCK, EOPNOTSUPP}) {
        pn::testing::RefuseFileLocks(refusal);
        char name[MAX_PATH];
        FILE* file = _tempfopen(folder.c_str(), "~a.pn.", name, sizeof name);
        ASSERT_NE(file, nullptr) << refusal;
        fclose(file);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Host()), {}), 1) << refusal;
        EXPECT_EQ(_fsopen(name, "rb", _SH_DENYRW), nullptr);
        pn::testing::RefuseFileLocks(0);
        EXPECT_EQ(_remove(name), 0);
    }
}

// A leftover is only a temporary the program made, looked at by its name itself: a file of the
// person's own, with one name, that carries the mark. A link to one, another account's, one of two
// names, a file without the mark or a pipe under a temporary's name is none.
TEST_F(RunTimeFiles, ALeftoverIsOnlyAMarkedTemporaryOfThePersonsOwnWithOneName)
{
    const std::string folder = scratch.Program();
    // Made by a process that then ends, as a killed save leaves one.
    const auto leftover = [&](const std::string& asName) {
        const pid_t child = fork();
        if (child == 0) {
            char made[MAX_PATH];
            char host[1024];
            FILE* file = PnCreateTemporaryFor(folder.c_str(), "a.pn", made, sizeof made);
            _exit(file && fputs("written", file) >= 0 && fflush(file) == 0 &&
                          PnGetHostPathA(made, host, sizeof host) > 0 &&
                          rename(host, scratch.Host(asName).c_str()) == 0
                      ? 0
                      : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    leftover("~a.pn.Marked");
    leftover("~a.pn.Theirs");
    ASSERT_EQ(lchown(scratch.Host("~a.pn.Theirs").c_str(), 4242, 4242), 0);
    leftover("~a.pn.TwoNms");
    ASSERT_EQ(link(scratch.Host("~a.pn.TwoNms").c_str(), scratch.Host("second").c_str()), 0);
    ASSERT_EQ(symlink(scratch.Host("~a.pn.Marked").c_str(), scratch.Host("~a.pn.Linked").c_str()), 0);
    scratch.WriteBytes("~a.pn.backup", "written");
    ASSERT_EQ(mkfifo(scratch.Host("~a.pn.Pipe01").c_str(), 0644), 0);
    const std::pair<const char*, bool> cases[] = {
        {"~a.pn.Marked", true}, {"~a.pn.Theirs", false}, {"~a.pn.TwoNms", false},
        {"~a.pn.Linked", false}, {"~a.pn.backup", false}, {"~a.pn.Pipe01", false},
    };
    for (const auto& [name, isLeftover] : cases) {
        SCOPED_TRACE(name);
        char madeFor[MAX_PATH] = {};
        PN_FILE_IDENTITY identity = {};
        FILE* file = PnOpenLeftover(scratch.Program(name).c_str(), madeFor, sizeof madeFor, &identity);
        EXPECT_EQ(file != nullptr, isLeftover);
        if (file == nullptr)
            continue;
        EXPECT_STREQ(madeFor, "a.pn");
        EXPECT_EQ(identity.size, 7u);
        EXPECT_EQ(PnOpenLeftover(scratch.Program(name).c_str(), madeFor, sizeof madeFor, &identity), nullptr)
            << "held by the reader that has it";
        // Another file put under the name meanwhile stays.
        scratch.WriteBytes("another", "another's");
        ASSERT_EQ(rename(scratch.Host("another").c_str(), scratch.Host(name).c_str()), 0);
        EXPECT_EQ(PnRemoveLeftover(scratch.Program(name).c_str(), file), -1);
        EXPECT_EQ(scratch.ReadBytes(name), "another's");
        fclose(file);
    }
    EXPECT_EQ(scratch.ReadBytes("~a.pn.backup"), "written");
    EXPECT_EQ(scratch.ReadBytes("second"), "written");
}

// A temporary's mark goes with its rename: the file under its own name carries none, and the
// other program's file that an exchange which could not be put back left under the temporary's
// name is no leftover. That ending is told apart (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), and both
// files are there.
TEST_F(RunTimeFiles, AnExchangeThatCannotBePutBackIsToldApartAndLeavesNoMarkedFile)
{
    const std::string folder = scratch.Program();
    scratch.WriteBytes("a.pn", "old");
    char temporary[MAX_PATH];
    FILE* file = PnCreateTemporaryFor(folder.c_str(), "a.pn", temporary, sizeof temporary);
    ASSERT_NE(file, nullptr);
    fputs("new", file);
    fclose(file);
    const std::string temporaryName = std::string(temporary).substr(folder.size() + 1);
    // The steps of ReplaceFileA: the permissions given, the rename.
    pn::testing::WhenFileStep(2, [&] {
        scratch.WriteBytes("theirs", "another program's");
        ASSERT_EQ(rename(scratch.Host("theirs").c_str(), scratch.Host("a.pn").c_str()), 0);
    });
    pn::testing::FailExchangeBack(1, EIO);
    PN_FILE_IDENTITY placed = {};
    EXPECT_FALSE(PnReplaceFileA(scratch.Program("a.pn").c_str(), temporary, 0, nullptr, &placed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
    pn::testing::ResetFileFaults();
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "new");
    EXPECT_EQ(scratch.ReadBytes(temporaryName), "another program's");
    EXPECT_EQ(placed.size, 3u);
    const pid_t child = fork();
    if (child == 0) {
        // Another process, which holds neither.
        char madeFor[MAX_PATH];
        PN_FILE_IDENTITY identity;
        const bool marked = PnOpenLeftover(temporary, madeFor, sizeof madeFor, &identity) != nullptr ||
                            PnOpenLeftover(scratch.Program("a.pn").c_str(), madeFor, sizeof madeFor, &identity) != nullptr;
        _exit(marked ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no file of the two carries the mark";
    EXPECT_EQ(_remove(temporary), 0);
}

// A pipe found under the new name goes back where it was; where that cannot be done, each call
// says so in its own way (the file has the new name, the pipe the old one), and nothing is removed:
// not by the call, and not by a removal of the old name after it.
TEST_F(RunTimeFiles, APipeThatCannotBePutBackIsToldApartByEveryRename)
{
    const std::string source = scratch.Program("new");
    const std::string target = scratch.Program("node");
    struct Call {
        const char* what;
        std::function<bool()> run;
        DWORD error;  // the last error of a kernel call, or 0 for the run-time's EEXIST
    };
    const Call calls[] = {
        {"_rename", [&] { return _rename(source.c_str(), target.c_str()) == 0; }, 0},
        {"MoveFileExA",
         [&] { return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; },
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
        {"RenameOverFile",
         [&] {
             const pn::kernel::RenameOver renamed = pn::kernel::RenameOverFile(scratch.Host("new"), scratch.Host("node"));
             SetLastError(renamed == pn::kernel::RenameOver::Exchanged ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 : 0);
             return false;
         },
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        scratch.WriteBytes("new", "the file");
        ASSERT_EQ(mkfifo(scratch.Host("node").c_str(), 0644), 0);
        pn::testing::FailExchangeBack(1, EIO);
        errno = 0;
        SetLastError(0);
        EXPECT_FALSE(call.run());
        if (call.error == 0)
            EXPECT_EQ(errno, 17);
        else
            EXPECT_EQ(GetLastError(), call.error);
        pn::testing::ResetFileFaults();
        EXPECT_EQ(scratch.ReadBytes("node"), "the file");
        struct stat info;
        ASSERT_EQ(lstat(scratch.Host("new").c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        EXPECT_EQ(_remove(source.c_str()), -1);
        EXPECT_EQ(lstat(scratch.Host("new").c_str(), &info), 0) << "the pipe stays";
        std::filesystem::remove(scratch.Host("new"));
        std::filesystem::remove(scratch.Host("node"));
    }
}

TEST(TemporaryFileNames, AreTheMakersNamesWithATildeAndSixLettersOrDigits)
{
    const std::pair<const char*, bool> cases[] = {
        {"~a.pn.Xy12Ab", true},     {"~letter.txt.000000", true}, {"~.pn.zzzzzz", true},
        {"~\x95\xb6\x8f\x91.pn.AbCdEf", true},
        {"~.Xy12Ab", false},        {"~a.pn.Xy12A", false},       {"~a.pn.Xy12Abc", false},
        {"~a.pn.Xy-2Ab", false},    {"a.pn.Xy12Ab", false},       {"~a.pnXXy12Ab", false},
        {"~a.pn.Xy12A\x82", false}, {"", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(PnIsTemporaryFileName(name) != FALSE, temporary) << name;
    EXPECT_FALSE(PnIsTemporaryFileName(nullptr));
}

TEST_F(RunTimeFiles, CurrentDirectoryInWindowsForm)
{
    CurrentDirectoryGuard guard;
    ASSERT_EQ(mkdir(scratch.Host(Utf8(u8"文書")).c_str(), 0755), 0);
    std::string folder = scratch.Program("文書");
    ASSERT_EQ(_chdir(folder.c_str()), 0);
    char buffer[MAX_PATH];
    ASSERT_NE(_getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), folder);
    errno = 0;
    EXPECT_EQ(_getcwd(buffer, 4), nullptr);
    EXPECT_EQ(errno, 34);

    // A relative name is taken from the current directory.
    FILE* out = _fopen("here.txt", "wb");
    ASSERT_NE(out, nullptr);
    fclose(out);
    EXPECT_TRUE(scratch.Exists(Utf8(u8"文書/here.txt")));

    EXPECT_EQ(_chdrive(26), 0);
    EXPECT_EQ(_getdrive(), 26);
    EXPECT_EQ(_chdrive(3), -1) << "there is no drive C";
    errno = 0;
    EXPECT_EQ(_chdir(scratch.Program("none").c_str()), -1);
    EXPECT_EQ(errno, 2);

    // A folder whose name CP932 cannot spell has no Windows form.
    std::string cafe = scratch.Host(Utf8(u8"café"));
    ASSERT_EQ(mkdir(cafe.c_str(), 0755), 0);
    ASSERT_EQ(chdir(cafe.c_str()), 0);
    errno = 0;
    EXPECT_EQ(_getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(errno, 2);
}

TEST_F(RunTimeFiles, FindFirstFileGivesTheStoredName)
{
    scratch.WriteBytes(Utf8(u8"長い名前の文書.pn"), "12345");
    ASSERT_EQ(mkdir(scratch.Host("Folder").c_str(), 0755), 0);
    WIN32_FIND_DATAA data;

    HANDLE found = FindFirstFileA(scratch.Program("長い名前の文書.pn").c_str(), &data);
    ASSERT_NE(found, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "長い名前の文書.pn");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(FindClose(found));

    found = FindFirstFileA((scratch.Program() + "/Folder").c_str(), &data);
    ASSERT_NE(found, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Folder");
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(found);

    EXPECT_EQ(FindFirstFileA(scratch.Program("none.pn").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(scratch.Program("folder").c_str(), &data), INVALID_HANDLE_VALUE)
        << "names match exactly, as the host's files do";
    EXPECT_EQ(FindFirstFileA((scratch.Program() + "\\").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("Z:\\", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("Z:", &data), INVALID_HANDLE_VALUE);
}

TEST_F(RunTimeFiles, FoldersAreMadeAndListedByPattern)
{
    const std::string folder = scratch.Program("recovery");
    ASSERT_EQ(_mkdir(folder.c_str()), 0);
    errno = 0;
    EXPECT_EQ(_mkdir(folder.c_str()), -1);
    EXPECT_EQ(errno, 17);
    errno = 0;
    EXPECT_EQ(_mkdir(scratch.Program("none\\inner").c_str()), -1);
    EXPECT_EQ(errno, 2);

    for (const std::string& name : {Utf8(u8"無名.pn"), std::string("b.pn"), std::string("a(2).pn"),
                                     std::string("a.txt"), std::string("pn")})
        scratch.WriteBytes("recovery/" + name, "123");
    ASSERT_EQ(mkdir(scratch.Host("recovery/sub.pn").c_str(), 0755), 0);
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.pn", {"a(2).pn", "b.pn", "sub.pn", "無名.pn"}},
        {"?.pn", {"b.pn"}},
        {"??.pn", {"無名.pn"}},
        {"a*", {"a(2).pn", "a.txt"}},
        {"*", {"a(2).pn", "a.txt", "b.pn", "pn", "sub.pn", "無名.pn"}},
        {"none*", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pattern);
        std::vector<std::string> names;
        _finddata_t found;
        intptr_t search = _findfirst((folder + "\\" + each.pattern).c_str(), &found);
        if (search != -1) {
            do {
                names.push_back(found.name);
                if (names.back() == "sub.pn") {
                    EXPECT_NE(found.attrib & _A_SUBDIR, 0u);
                } else {
                    EXPECT_EQ(found.size, 3u);
                }
            } while (_findnext(search, &found) == 0);
            EXPECT_EQ(errno, 2);
            EXPECT_EQ(_findclose(search), 0);
        }
        EXPECT_EQ(names, each.names);
    }
    _finddata_t found;
    EXPECT_EQ(_findfirst(scratch.Program("none\\*").c_str(), &found), -1) << "no such folder";
}

TEST_F(RunTimeFiles, AProgramPathHasItsHostSpelling)
{
    char host[512];
    const std::string expected = scratch.Host(Utf8(u8"復旧/無名.pn"));
    const std::string program = scratch.Program("復旧\\無名.pn");
    EXPECT_EQ(PnGetHostPathA(program.c_str(), host, sizeof host), unsigned(expected.size()));
    EXPECT_EQ(std::string(host), expected);
    EXPECT_EQ(PnGetHostPathA(program.c_str(), host, 4), unsigned(expected.size() + 1)) << "the size it needs";
    EXPECT_EQ(PnGetHostPathA("C:\\other", host, sizeof host), 0u);
}

TEST_F(RunTimeFiles, HardLinksAndCopiesAreSecondNamesAndDuplicatesOfAFile)
{
    scratch.WriteBytes("a.pn", "old");
    ASSERT_EQ(chmod(scratch.Host("a.pn").c_str(), 0640), 0);
    const std::string a = scratch.Program("a.pn");
    const std::string linked = scratch.Program("linked");
    const std::string copied = scratch.Program("copied");
    struct stat original = {};
    ASSERT_EQ(stat(scratch.Host("a.pn").c_str(), &original), 0);

    ASSERT_TRUE(CreateHardLinkA(linked.c_str(), a.c_str(), nullptr));
    struct stat info = {};
    ASSERT_EQ(stat(scratch.Host("linked").c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, original.st_ino);
    EXPECT_FALSE(CreateHardLinkA(linked.c_str(), a.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateHardLinkA(scratch.Program("other").c_str(), scratch.Program("none").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    ASSERT_TRUE(CopyFileA(a.c_str(), copied.c_str(), TRUE));
    ASSERT_EQ(stat(scratch.Host("copied").c_str(), &info), 0);
    EXPECT_NE(info.st_ino, original.st_ino);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "no more readers than the original has";
    EXPECT_EQ(scratch.ReadBytes("copied"), "old");
    EXPECT_FALSE(CopyFileA(a.c_str(), copied.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    // Copied onto another name of itself, the file is not cut short.
    ASSERT_TRUE(CopyFileA(a.c_str(), linked.c_str(), FALSE));
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "old");
    EXPECT_EQ(scratch.ReadBytes("linked"), "old");
    EXPECT_FALSE(CopyFileA(scratch.Program().c_str(), scratch.Program("dir").c_str(), TRUE)) << "a folder is no file";
}

// A name that is a symbolic link leads to the end of its chain of links, as a full path with
// every link in it followed; a missing file at the end still has a name where its folder exists.
TEST_F(RunTimeFiles, ALinkLeadsToTheEndOfItsChainOfLinks)
{
    std::filesystem::create_directory(scratch.Host("real"));
    std::filesystem::create_directory_symlink("real", scratch.Host("folder"));
    scratch.WriteBytes("real/a.pn", "a");
    const std::vector<std::pair<std::string, std::string>> links = {
        {"one", "real/a.pn"}, {"two", scratch.Host("one")}, {"through", "folder/a.pn"},
        {"dangling", "real/new.pn"}, {"nowhere", "gone/new.pn"}, {"circle", "round"}, {"round", "circle"},
    };
    for (const auto& [name, target] : links)
        std::filesystem::create_symlink(target, scratch.Host(name));
    char* real = realpath(scratch.Host().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    std::string realFolder;
    ASSERT_TRUE(ToProgramPath(real, realFolder));
    std::free(real);

    struct Case {
        std::string name;
        std::string expected;  // empty: the call fails
        DWORD error;
    };
    const Case cases[] = {
        {scratch.Program("real\\a.pn"), scratch.Program("real\\a.pn"), 0},
        {scratch.Program("real\\none.pn"), scratch.Program("real\\none.pn"), 0},
        {scratch.Program("folder\\a.pn"), scratch.Program("folder\\a.pn"), 0},
        {scratch.Program("one"), realFolder + "\\real\\a.pn", 0},
        {scratch.Program("two"), realFolder + "\\real\\a.pn", 0},
        {scratch.Program("through"), realFolder + "\\real\\a.pn", 0},
        {scratch.Program("dangling"), realFolder + "\\real\\new.pn", 0},
        {scratch.Program("nowhere"), "", ERROR_PATH_NOT_FOUND},
        {scratch.Program("circle"), "", ERROR_CANT_RESOLVE_FILENAME},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        char buffer[MAX_PATH] = "unchanged";
        SetLastError(0);
        const DWORD length = GetLinkTargetPathA(each.name.c_str(), buffer, sizeof buffer);
        if (each.expected.empty())
        {
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(GetLastError(), each.error);
            continue;
        }
        EXPECT_EQ(length, each.expected.size());
        EXPECT_EQ(buffer, each.expected);
        // Too small a buffer is answered with the size needed and left alone.
        char small[4] = "abc";
        EXPECT_EQ(GetLinkTargetPathA(each.name.c_str(), small, sizeof small), each.expected.size() + 1);
        EXPECT_STREQ(small, "abc");
    }
}

TEST_F(RunTimeFiles, ReplaceFileGivesTheNameToTheReplacementWithTheOldPermissions)
{
    scratch.WriteBytes("a.pn", "old");
    scratch.WriteBytes("new", "new");
    ASSERT_EQ(chmod(scratch.Host("a.pn").c_str(), 0604), 0);
    const std::string a = scratch.Program("a.pn");
    const std::string replacement = scratch.Program("new");

    pn::testing::FailRename(1);
    EXPECT_FALSE(ReplaceFileA(a.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr));
    pn::testing::ResetFileFaults();
    EXPECT_EQ(GetLastError(), DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "old");
    EXPECT_EQ(scratch.ReadBytes("new"), "new");

    EXPECT_FALSE(ReplaceFileA(a.c_str(), replacement.c_str(), scratch.Program("a.pn$").c_str(), 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    ASSERT_TRUE(ReplaceFileA(a.c_str(), replacement.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "new");
    EXPECT_FALSE(scratch.Exists("new"));
    struct stat info = {};
    ASSERT_EQ(stat(scratch.Host("a.pn").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    EXPECT_FALSE(ReplaceFileA(scratch.Program("none").c_str(), a.c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(scratch.Exists("a.pn"));
}

// Either call that gives a file its name in one step syncs the folder afterwards; a disk that
// does not take the folder's entry fails the call although the file has the name, and so does a
// folder that cannot be opened to sync it. Only a folder the process may not read is passed over.
TEST_F(RunTimeFiles, ARenameWhoseFolderCannotBeSyncedFailsWithTheFileUnderItsNewName)
{
    struct Fault {
        const char* what;
        std::function<void()> set;
        bool fails;
    };
    const Fault faults[] = {
        {"no fault", [] {}, false},
        {"the sync fails", [] { pn::testing::FailFolderSync(1); }, true},
        {"an I/O error opening the folder", [] { pn::testing::FailFolderOpen(1, EIO); }, true},
        {"no memory to open the folder", [] { pn::testing::FailFolderOpen(1, ENOMEM); }, true},
        {"a folder that may not be read", [] { pn::testing::FailFolderOpen(1, EACCES); }, false},
        {"a folder the process is not permitted to open", [] { pn::testing::FailFolderOpen(1, EPERM); }, false},
    };
    struct Case {
        const char* what;
        bool replace;
        bool oldFile;
    };
    const Case cases[] = {
        {"ReplaceFileA", true, true},
        {"MoveFileExA over a file", false, true},
        {"MoveFileExA to a new name", false, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        for (const Fault& fault : faults)
        {
            SCOPED_TRACE(fault.what);
            if (each.oldFile)
                scratch.WriteBytes("a.pn", "old");
            scratch.WriteBytes("new", "new");
            const std::string a = scratch.Program("a.pn");
            const std::string replacement = scratch.Program("new");
            fault.set();
            SetLastError(0);
            const BOOL done =
                each.replace ? ReplaceFileA(a.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)
                             : MoveFileExA(replacement.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            pn::testing::ResetFileFaults();
            EXPECT_EQ(done, fault.fails ? FALSE : TRUE);
            if (fault.fails)
            {
                EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_FAULT));
            }
            EXPECT_EQ(scratch.ReadBytes("a.pn"), "new");
            EXPECT_FALSE(scratch.Exists("new"));
            std::filesystem::remove(scratch.Host("a.pn"));
        }
    }
    // A move that would not replace is not offered.
    scratch.WriteBytes("new", "new");
    EXPECT_FALSE(MoveFileExA(scratch.Program("new").c_str(), scratch.Program("a.pn").c_str(), MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(scratch.Exists("new"));
}

// A move that may not replace gives the file a free name in one step, with the folder's entry on
// the disk, and leaves a taken name and the file both as they were. Where the file system has no
// exclusive rename, the same holds of the new name made as a hard link; and where it has no hard
// links either, the move is refused, the file keeping its name and the new name staying free.
TEST_F(RunTimeFiles, AMoveThatMayNotReplaceLeavesATakenNameAlone)
{
    const std::string moved = scratch.Program("moved.pn");
    const std::string copy = scratch.Program("copy");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a file", [&] { scratch.WriteBytes("taken", "old"); }},
        {"a folder", [&] { ASSERT_EQ(mkdir(scratch.Host("taken").c_str(), 0755), 0); }},
        {"a link to nothing", [&] { ASSERT_EQ(symlink("none", scratch.Host("taken").c_str()), 0); }},
    };
    for (bool exclusive : {true, false})
    {
        SCOPED_TRACE(exclusive ? "an exclusive rename" : "a hard link and a removal");
        for (const char* name : {"moved.pn", "taken", "free"})
            std::filesystem::remove_all(scratch.Host(name));
        scratch.WriteBytes("copy", "new");
        pn::testing::RefuseRenameFlags(!exclusive);
        ASSERT_TRUE(MoveFileA(copy.c_str(), moved.c_str()));
        EXPECT_EQ(scratch.ReadBytes("moved.pn"), "new");
        EXPECT_FALSE(scratch.Exists("copy"));

        for (const Case& each : cases) {
            SCOPED_TRACE(each.what);
            std::filesystem::remove_all(scratch.Host("taken"));
            each.make();
            scratch.WriteBytes("copy", "new");
            SetLastError(0);
            EXPECT_FALSE(MoveFileA(copy.c_str(), scratch.Program("taken").c_str()));
            EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
            EXPECT_EQ(scratch.ReadBytes("copy"), "new");
            EXPECT_FALSE(scratch.Exists("none"));
        }
        EXPECT_EQ(scratch.ReadBytes("taken"), "") << "the link is still a link to nothing";

        EXPECT_FALSE(MoveFileA(scratch.Program("none").c_str(), scratch.Program("free").c_str()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

        // Only the second name needs hard links.
        pn::testing::RefuseHardLinks(true);
        SetLastError(0);
        EXPECT_EQ(MoveFileA(copy.c_str(), scratch.Program("free").c_str()), exclusive ? TRUE : FALSE);
        pn::testing::RefuseHardLinks(false);
        if (!exclusive)
        {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
            EXPECT_EQ(scratch.ReadBytes("copy"), "new");
            EXPECT_FALSE(scratch.Exists("free"));
            ASSERT_TRUE(MoveFileA(copy.c_str(), scratch.Program("free").c_str()));
        }
        EXPECT_FALSE(scratch.Exists("copy"));
        EXPECT_EQ(scratch.ReadBytes("free"), "new");

        std::filesystem::remove(scratch.Host("free"));
        scratch.WriteBytes("copy", "new");
        pn::testing::FailFolderSync(1);
        EXPECT_FALSE(MoveFileA(copy.c_str(), scratch.Program("free").c_str()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_FAULT));
        EXPECT_EQ(scratch.ReadBytes("free"), "new") << "the name is taken all the same";
        EXPECT_FALSE(scratch.Exists("copy"));
        pn::testing::ResetFileFaults();
    }
}

// A file's identity stays while nothing writes it, is the same through a link, and changes with
// each new version: bytes of another length, a later write of the same length (to the
// nanosecond), a write of the same length whose old times are put back, another file under the
// name with the same bytes and times.
TEST_F(RunTimeFiles, AFilesIdentityChangesWithEveryNewVersionUnderItsName)
{
    struct Case {
        const char* what;
        const char* bytes;
        bool replaced;
        long laterNanoseconds;
    };
    const Case cases[] = {
        {"rewritten longer", "version two", false, 0},
        {"rewritten a nanosecond later", "one", false, 1},
        {"rewritten in place with the same size and its old times put back", "two", false, 0},
        {"replaced by a copy", "one", true, 0},
    };
    const std::string a = scratch.Program("a.pn");
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        scratch.WriteBytes("a.pn", "one");
        const std::string host = scratch.Host("a.pn");
        struct stat old = {};
        ASSERT_EQ(stat(host.c_str(), &old), 0);
        PN_FILE_IDENTITY first, again, linked, changed;
        ASSERT_TRUE(PnGetFileIdentity(a.c_str(), &first));
        ASSERT_TRUE(PnGetFileIdentity(a.c_str(), &again));
        EXPECT_TRUE(first == again);
        std::filesystem::create_symlink("a.pn", scratch.Host("link.pn"));
        ASSERT_TRUE(PnGetFileIdentity(scratch.Program("link.pn").c_str(), &linked));
        EXPECT_TRUE(first == linked);
        EXPECT_EQ(first.size, 3u);

        if (each.replaced)
        {
            scratch.WriteBytes("copy", each.bytes);
            ASSERT_EQ(rename(scratch.Host("copy").c_str(), host.c_str()), 0);
        }
        else
        {
            FILE* file = fopen(host.c_str(), "r+");
            ASSERT_NE(file, nullptr);
            fputs(each.bytes, file);
            fclose(file);
        }
        // The same times as before, or a write the given nanoseconds later.
        struct timespec times[2] = {old.st_atim, old.st_mtim};
        times[1].tv_nsec += each.laterNanoseconds;
        if (times[1].tv_nsec >= 1000000000L)
        {
            times[1].tv_nsec -= 1000000000L;
            ++times[1].tv_sec;
        }
        ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
        ASSERT_TRUE(PnGetFileIdentity(a.c_str(), &changed));
        EXPECT_FALSE(first == changed);
        std::filesystem::remove(scratch.Host("link.pn"));
    }

    PN_FILE_IDENTITY none;
    SetLastError(0);
    EXPECT_FALSE(PnGetFileIdentity(scratch.Program("none.pn").c_str(), &none));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// A replacement of one version of a file replaces only that version: a write of another program
// before the call, while the permissions are given or right before the rename, in place (also one
// that keeps the size and puts the old times back) or by another file under the name, leaves both
// files as they are. A write during the exchanging rename itself is put back as well when it
// changed the size or the last write: the rename changes the file's change time, so that is all
// that still tells. Alike where the file system exchanges two names in one step and where it has
// no such rename.
TEST_F(RunTimeFiles, AReplacementOfOneVersionLeavesAnyOtherVersionUnderTheName)
{
    const std::string target = scratch.Program("a.pn");
    const std::string replacement = scratch.Program("new");
    const std::string host = scratch.Host("a.pn");
    struct Write {
        const char* what;
        std::function<void()> write;
        bool toldDuringTheRename;
    };
    const Write writes[] = {
        {"rewritten in place, longer", [&] { scratch.WriteBytes("a.pn", "another program's"); }, true},
        {"rewritten in place a nanosecond later",
         [&] {
             struct stat old = {};
             ASSERT_EQ(stat(host.c_str(), &old), 0);
             scratch.WriteBytes("a.pn", "OLD");
             struct timespec times[2] = {old.st_atim, old.st_mtim};
             times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000L;
             ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
         },
         true},
        {"rewritten in place with the same size and the old times put back",
         [&] {
             struct stat old = {};
             ASSERT_EQ(stat(host.c_str(), &old), 0);
             scratch.WriteBytes("a.pn", "OLD");
             const struct timespec times[2] = {old.st_atim, old.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
         },
         false},
        {"another file put under the name",
         [&] {
             scratch.WriteBytes("theirs", "another program's");
             ASSERT_EQ(rename(scratch.Host("theirs").c_str(), host.c_str()), 0);
         },
         true},
    };
    enum Moment { BeforeTheCall, WhileThePermissionsAreGiven, RightBeforeTheRename, DuringTheRename };
    for (bool flagsRefused : {false, true})
        for (const Write& each : writes)
            for (Moment moment : {BeforeTheCall, WhileThePermissionsAreGiven, RightBeforeTheRename, DuringTheRename})
            {
                SCOPED_TRACE(testing::Message() << (flagsRefused ? "no exchanging rename, " : "") << each.what
                                                << ", moment " << int(moment));
                if (moment == DuringTheRename && (flagsRefused || !each.toldDuringTheRename))
                    continue;
                scratch.WriteBytes("a.pn", "old");
                scratch.WriteBytes("new", "new");
                PN_FILE_IDENTITY accepted;
                ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &accepted));
                struct stat acceptedInfo = {};
                ASSERT_EQ(stat(host.c_str(), &acceptedInfo), 0);
                pn::testing::RefuseRenameFlags(flagsRefused);
                if (moment == BeforeTheCall)
                    each.write();
                else if (moment != DuringTheRename)
                    pn::testing::WhenFileStep(moment == WhileThePermissionsAreGiven ? 1 : 2, each.write);
                SetLastError(0);
                bool replaced = false;
                if (moment == DuringTheRename)
                {
                    // What the rename finds once the exchange is done: the version looked at
                    // right before it, written since.
                    each.write();
                    replaced = pn::kernel::RenameOverFile(scratch.Host("new"), host, &acceptedInfo) ==
                               pn::kernel::RenameOver::Done;
                    EXPECT_FALSE(replaced);
                }
                else
                {
                    replaced = PnReplaceFileA(target.c_str(), replacement.c_str(), 0, &accepted, nullptr) != FALSE;
                    EXPECT_FALSE(replaced);
                    EXPECT_EQ(GetLastError(), DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
                }
                pn::testing::ResetFileFaults();
                EXPECT_NE(scratch.ReadBytes("a.pn"), "old") << "the other version is under the name";
                EXPECT_NE(scratch.ReadBytes("a.pn"), "new");
                EXPECT_EQ(scratch.ReadBytes("new"), "new");
            }

    // The version looked at is replaced, and so is a file gone from the name by a move that takes
    // only a free name; a name taken meanwhile is left to the file that took it.
    scratch.WriteBytes("a.pn", "old");
    scratch.WriteBytes("new", "new");
    PN_FILE_IDENTITY accepted, placed, now;
    ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &accepted));
    ASSERT_TRUE(PnReplaceFileA(target.c_str(), replacement.c_str(), 0, &accepted, &placed));
    ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &now));
    EXPECT_TRUE(placed == now);
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "new");

    // Another program that writes the replacement before it is looked at under the name makes it
    // another version than the one its maker wrote: what is told matches nothing under the name.
    scratch.WriteBytes("new", "new");
    ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &accepted));
    pn::testing::WhenFileStep(2, [&] { scratch.WriteBytes("new", "another program's"); });
    ASSERT_TRUE(PnReplaceFileA(target.c_str(), replacement.c_str(), 0, &accepted, &placed));
    pn::testing::ResetFileFaults();
    ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &now));
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "another program's");
    EXPECT_FALSE(placed == now);

    scratch.WriteBytes("new", "newer");
    SetLastError(0);
    EXPECT_FALSE(PnMoveFileExA(replacement.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH, &placed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    std::filesystem::remove(host);
    ASSERT_TRUE(PnMoveFileExA(replacement.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH, &placed));
    ASSERT_TRUE(PnGetFileIdentity(target.c_str(), &now));
    EXPECT_TRUE(placed == now);
    EXPECT_EQ(scratch.ReadBytes("a.pn"), "newer");
}

// A link made to one version tells which file it linked, as it was right before, and what the link
// made of it: the same file, unwritten, with the link's change.
TEST_F(RunTimeFiles, AHardLinkTellsTheFileItLinkedBeforeAndAfter)
{
    scratch.WriteBytes("a.pn", "old");
    const std::string a = scratch.Program("a.pn");
    const std::string backup = scratch.Program("a.pn$");
    PN_FILE_IDENTITY accepted, before, after, now;
    ASSERT_TRUE(PnGetFileIdentity(a.c_str(), &accepted));
    ASSERT_TRUE(PnCreateHardLinkA(backup.c_str(), a.c_str(), &before, &after));
    EXPECT_TRUE(before == accepted);
    ASSERT_TRUE(PnGetFileIdentity(a.c_str(), &now));
    EXPECT_TRUE(after == now);
    EXPECT_EQ(after.fileIndex, accepted.fileIndex);
    EXPECT_EQ(after.size, accepted.size);
    EXPECT_EQ(after.lastWriteNanoseconds, accepted.lastWriteNanoseconds);

    // Another version under the name by the time of the link is the one told.
    std::filesystem::remove(scratch.Host("a.pn$"));
    pn::testing::WhenFileStep(1, [&] { scratch.WriteBytes("a.pn", "another program's"); });
    ASSERT_TRUE(PnCreateHardLinkA(backup.c_str(), a.c_str(), &before, &after));
    pn::testing::ResetFileFaults();
    EXPECT_FALSE(before == accepted);
    EXPECT_EQ(before.size, 17u);
    EXPECT_EQ(scratch.ReadBytes("a.pn$"), "another program's");

    SetLastError(0);
    EXPECT_FALSE(PnCreateHardLinkA(scratch.Program("b").c_str(), scratch.Program("none").c_str(), &before, &after));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(before == PN_FILE_IDENTITY{});
    EXPECT_TRUE(after == PN_FILE_IDENTITY{});
}

TEST_F(RunTimeFiles, CommitReachesTheFileUnderAStreamAlsoThroughAWriteFault)
{
    char name[MAX_PATH];
    for (long budget : {-1L, 1000L})
    {
        SCOPED_TRACE(budget);
        pn::testing::FailFileWritesAfter(budget);
        FILE* file = _tempfopen(scratch.Program().c_str(), "pn", name, sizeof name);
        pn::testing::ResetFileFaults();
        ASSERT_NE(file, nullptr);
        fputs("saved", file);
        EXPECT_EQ(fflush(file), 0);
        EXPECT_GE(_fileno(file), 0);
        EXPECT_EQ(_commit(_fileno(file)), 0);
        EXPECT_EQ(fclose(file), 0);
    }
    errno = 0;
    EXPECT_EQ(_commit(-1), -1);
    EXPECT_EQ(errno, 9);
}
