#pragma once
// The files of the program folder that Qt opens on its own before a window
// exists: qt.conf, the libraries in lib/ that plugins pull in, the plugins
// and the translations. A FIFO or a device put there (a student's mistake, a
// broken copy) would hold the program for ever on its first read, before it
// could say anything, so each program looks before it makes its
// QApplication. POSIX only: it runs before Qt is set up.

#include <string>

namespace dayloom::runtime {

// The program folder's entries Qt would open that are not regular files (or
// links to one) nor folders; empty when there are none. programFolder is the
// folder of the running program.
std::string unusableFiles(const std::string& programFolder);

// The folder of the running program, from /proc/self/exe; empty when unknown.
std::string programFolder();

// Checks the folder and, when something there would hold the program, says
// which files on standard error and returns false: the program then ends
// rather than hang.
bool checkBeforeQt(const char* programName);

} // namespace dayloom::runtime
