#pragma once
// The CUPS server's side: its queues with their resolution and media, and handing it a file.

#include "platform/print/Printer.h"

#include <string>
#include <vector>

namespace pn::print {

// The queues of the server the environment names (CUPS_SERVER, else the local one); empty when
// none answers.
std::vector<Printer> ReadCupsQueues();

// Sends a PDF file to the queue as one job named by title (UTF-8); the spooler's job number, or
// 0 with the reason in error.
int SubmitToCups(const Printer& queue, const DEVMODEA& settings, const std::string& hostFile, const std::string& title,
                 std::string& error);

}  // namespace pn::print
