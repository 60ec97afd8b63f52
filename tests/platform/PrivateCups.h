/*
 * Runs a cupsd of its own under a given folder and lists the jobs one of its queues holds. The
 * constructor writes folders, backend and configuration before it forks the server, waits for the
 * socket, then sets CUPS_SERVER; the destructor clears the variable and ends the server. JobsOf
 * takes no server object but finds it through that process-wide variable, so call it while a
 * PrivateCups lives, and keep one at a time.
 */
#pragma once
// A private CUPS server for the tests that print to a spooler's queue, and what it holds of a
// queue's jobs.
#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A private CUPS server in the scratch folder, with one raw queue that writes to a file.
class PrivateCups {
public:
    explicit PrivateCups(const std::string& root) : root_(root)
    {
        std::filesystem::create_directories(root + "/spool/tmp");
        std::filesystem::create_directories(root + "/cache");
        std::filesystem::create_directories(root + "/state/certs");
        std::filesystem::create_directories(root + "/log");
        std::filesystem::create_directories(root + "/out");
        // The server writes the queue's file as its own unprivileged user.
        std::filesystem::permissions(std::filesystem::path(root).parent_path(), std::filesystem::perms(0755));
        std::filesystem::permissions(root + "/out", std::filesystem::perms(0777));
        // A Unix socket path has to fit sun_path, 108 bytes on Linux, so root must not lie too
        // deep.
        socket_ = root + "/cups.sock";
        Write("cupsd.conf", "Listen " + socket_ +
                                "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
        // Its own programs folder, with a backend that copies each job to the file its URI names
        // and the count of copies the job asks for beside it.
        std::string bin = root + "/bin";
        std::filesystem::create_directories(bin + "/backend");
        // Creating a link throws when its name is taken, so root must be a folder in which no
        // server was set up before.
        for (const char* part : {"daemon", "notifier"})
            std::filesystem::create_directory_symlink(std::string("/usr/lib/cups/") + part, bin + "/" + part);
        // Called without arguments, as cupsd does to list devices, the script just succeeds. For a
        // job, argument 4 is the copy count and argument 6 the file; without a sixth the data
        // comes on standard input. The final mv makes the output appear whole, with its .copies
        // file already beside it: pnfile:/r/out/printed.pdf gives /r/out/printed.pdf and
        // /r/out/printed.pdf.copies.
        Write("bin/backend/pnfile", "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nout=\"${DEVICE_URI#pnfile:}\"\n"
                                    "echo \"$4\" > \"$out.copies\"\n"
                                    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                                    "mv \"$out.part\" \"$out\"\n");
        std::filesystem::permissions(bin + "/backend/pnfile", std::filesystem::perms(0700));
        Write("cups-files.conf", "ServerRoot " + root + "\nServerBin " + bin + "\nRequestRoot " + root +
                                     "/spool\nTempDir " + root + "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " +
                                     root + "/state\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                                     "/log/access_log\nPageLog " + root + "/log/page_log\n" +
                                     // The super-user's server runs its jobs as an ordinary account.
                                     (geteuid() == 0 ? "User lp\nGroup lp\nSystemGroup root\n" : ""));
        Write("printers.conf", "<Printer PnQueue>\nDeviceURI pnfile:" + root +
                                   "/out/printed.pdf\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"
                                   "<Printer PnRefusing>\nDeviceURI pnfile:" + root +
                                   "/out/refused.pdf\nState Stopped\nAccepting No\nShared No\n</Printer>\n");
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // With -f the server stays in the foreground, so pid_ remains its own process for kill
            // and waitpid. The death signal set above follows the thread that forked, which must
            // therefore outlive the server.
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root + "/cupsd.conf").c_str(), "-s",
                  (root + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits at most 100 times 50 ms, five seconds. Running out of time raises no error here;
        // callers learn of it from Running().
        for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i) usleep(50000);
        setenv("CUPS_SERVER", socket_.c_str(), 1);
    }
    ~PrivateCups()
    {
        unsetenv("CUPS_SERVER");
        // A failed fork leaves -1 in pid_, and kill(-1) would signal every process the user may
        // signal. Waiting after the signal means the server no longer writes into root once the
        // destructor returns.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // If cupsd could not be executed pid_ is still positive, so the socket is what shows that it
    // came up.
    bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
    std::string Log() const
    {
        std::ifstream log(root_ + "/log/error_log");
        return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }

private:
    void Write(const std::string& name, const std::string& text) const { std::ofstream(root_ + "/" + name) << text; }
    std::string root_;
    std::string socket_;
    pid_t pid_ = -1;
};

// What the server holds of a queue's jobs.
struct QueuedJob {
    std::string documentName;
};

// Returns an empty list when the server cannot be reached or gives no answer, just as for a queue
// without jobs.
inline std::vector<QueuedJob> JobsOf(const char* queue)
{
    std::vector<QueuedJob> jobs;
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 3000, nullptr);
    if (!server) return jobs;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    // Without this the server lists only unfinished jobs, and a quick one would be missed.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const wanted[] = {"job-id", "document-name-supplied"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = cupsDoRequest(server, request, "/");
    for (ipp_attribute_t* attribute = response ? ippFirstAttribute(response) : nullptr; attribute;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name) continue;
        // The answer is one flat run of attributes, so a job-id opens a new entry and a name goes
        // to the latest; job-id must come first within each job. Attributes ahead of the first
        // job-id belong to no job and are skipped.
        if (std::strcmp(name, "job-id") == 0) jobs.emplace_back();
        if (jobs.empty()) continue;
        if (std::strcmp(name, "document-name-supplied") == 0) jobs.back().documentName = ippGetString(attribute, 0, nullptr);
    }
    ippDelete(response);
    httpClose(server);
    return jobs;
}
