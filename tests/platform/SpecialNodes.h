#pragma once
// Names that lead to something other than a regular file, made in a scratch folder for the tests
// of whatever writes files: a named pipe, a socket, a character device with the null device's
// numbers (only where the process may make devices), and a link to a pipe. No test writes onto
// the system's own devices.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace specialnodes {

enum class Kind { Pipe, Socket, Device, LinkToPipe };

struct Row {
    const char* what;
    Kind kind;
};

inline std::vector<Row> Rows()
{
    return {{"a named pipe", Kind::Pipe},
            {"a socket", Kind::Socket},
            {"a character device", Kind::Device},
            {"a link to a named pipe", Kind::LinkToPipe}};
}

// Makes the node under the host path; a link leads to a pipe named after it with ".target".
// Empty when it was made, else why not (a device the process may not make).
inline std::string Make(Kind kind, const std::string& path)
{
    switch (kind) {
    case Kind::Pipe:
        return mkfifo(path.c_str(), 0666) == 0 ? "" : "mkfifo: " + std::string(std::strerror(errno));
    case Kind::Socket: {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return "the socket's path is too long";
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int socketFile = socket(AF_UNIX, SOCK_STREAM, 0);
        if (socketFile < 0)
            return "socket: " + std::string(std::strerror(errno));
        const bool bound = bind(socketFile, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        close(socketFile);
        return bound ? "" : "bind: " + std::string(std::strerror(error));
    }
    case Kind::Device: {
        struct stat null = {};
        if (stat("/dev/null", &null) != 0 || !S_ISCHR(null.st_mode))
            return "no null device to copy the numbers of";
        return mknod(path.c_str(), S_IFCHR | 0666, null.st_rdev) == 0 ? ""
                                                                      : "mknod: " + std::string(std::strerror(errno));
    }
    case Kind::LinkToPipe: {
        const std::string target = path + ".target";
        if (mkfifo(target.c_str(), 0666) != 0)
            return "mkfifo: " + std::string(std::strerror(errno));
        return symlink(target.c_str(), path.c_str()) == 0 ? "" : "symlink: " + std::string(std::strerror(errno));
    }
    }
    return "an unknown kind";
}

// Makes the row's node under the path; when it cannot be made, says on standard output that the
// row is skipped, and why, and answers false.
inline bool MakeOrSkip(const Row& row, const std::string& path)
{
    const std::string why = Make(row.kind, path);
    if (why.empty())
        return true;
    std::cout << "[  SKIPPED ] the row with " << row.what << ": " << why << "\n";
    return false;
}

// What a name is, without following it: its type and number, and where a link leads.
struct Node {
    mode_t type = 0;
    ino_t number = 0;
    std::string leadsTo;
    friend bool operator==(const Node&, const Node&) = default;
};

inline Node Look(const std::string& path)
{
    Node node;
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return node;
    node.type = info.st_mode & S_IFMT;
    node.number = info.st_ino;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length > 0)
            node.leadsTo.assign(target, size_t(length));
    }
    return node;
}

inline void Remove(const std::string& path)
{
    unlink(path.c_str());
    unlink((path + ".target").c_str());
}

} // namespace specialnodes
