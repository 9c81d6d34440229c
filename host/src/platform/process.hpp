// What a program of the host needs from its process: its arguments as UTF-8
// text and standard streams that carry bytes unchanged.
#pragma once

#include <string>
#include <vector>

namespace stepwright::platform {

// The command line, program first, each argument as UTF-8: as given on Linux;
// on Windows from the wide command line, since main's narrow arguments are in
// the ANSI code page and lose what it cannot spell.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// A program of the Windows GUI subsystem started from a console gets no
// standard streams; the missing ones become that console's, so that --version
// and --help print where they were asked for. Streams the process was given (a
// pipe, a file) stay as they are. Nothing to do elsewhere.
void use_console_of_parent();

// Standard input and output carry bytes as they are: no line-end translation
// and no end-of-file character on Windows; nothing to do elsewhere.
void use_binary_standard_streams();

}  // namespace stepwright::platform
