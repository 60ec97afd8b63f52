#pragma once
// The process's resident memory from /proc/self: now and at its peak, and the peak started again.
#include <cstdio>
#include <cstring>

namespace bench {

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline double StatusMegabytes(const char* field)
{
    double megabytes = -1;
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        long kilobytes = 0;
        while (std::fgets(line, sizeof line, file))
            if (std::strncmp(line, field, length) == 0 && line[length] == ':' &&
                std::sscanf(line + length + 1, "%ld", &kilobytes) == 1) {
                megabytes = double(kilobytes) / 1024.0;
                break;
            }
        std::fclose(file);
    }
    return megabytes;
}

// The peak resident size starts again from the present one, so that what was held before does
// not count as the next job's; false where the system refuses.
inline bool ResetPeakResident()
{
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

} // namespace bench
