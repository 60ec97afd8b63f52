#pragma once
// The program's command line: the options "/d", "/print" and "/p" (recognised, without effect)
// and the names of the documents to open at start-up.

#include <functional>
#include <string>

// Calls `file` with each file argument in order: an argument runs to the end or to a blank
// that comes before a drive ("X:") or a network path ("\\"), so names may hold blanks.
void SplitCommandLine(const char* text, const std::function<void(const std::string&)>& file);

// Opens each file named on the command line and remembers it as a recent file, whether or not
// the open succeeded; true when at least one file argument was processed.
bool ParseCommandLine(const char* text);
