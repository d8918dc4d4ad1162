#pragma once
// Starting a program with an argument list of byte strings, detached from us, without a
// shell. Arguments keep every byte, so a file name that is not valid UTF-8 reaches the
// program as it is.

#include <string>
#include <vector>

namespace quillet {

// The program's path: argv[0] itself when it holds a "/", else the first executable of
// that name on the PATH; empty when there is none.
std::string FindProgram(const std::string &name);

// Starts arguments[0] (looked up on the PATH) with the other arguments in
// workingFolder (empty: ours). The program is not our child: it goes on after we end
// and leaves no zombie. True when it was started; false when it is missing or could
// not be executed.
bool StartDetached(const std::vector<std::string> &arguments, const std::string &workingFolder = {});

}  // namespace quillet
