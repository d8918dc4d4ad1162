#pragma once
// A command the user typed to open a file ("gimp", "display -resize 50%",
// "viewer %f --flag"). The command is split into arguments first and the file put in
// afterwards, argument by argument, so a file name can never add, split or quote an
// argument; nothing passes through a shell.

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace quillet {

// The argument list (program first) of a command, already split into words (the
// platform's shell parser does that, quotes respected), opening the file at filePath: %f
// and %F stand for the path, %u and %U for fileUrl, %% for a percent sign; other codes
// stand for nothing. A command without a file code gets the path as its last argument.
// Empty when there is no word or the program is empty.
std::optional<std::vector<std::string>> ExpandCustomCommand(const std::vector<QString> &words,
                                                            const std::string &filePath, const std::string &fileUrl);

}  // namespace quillet
