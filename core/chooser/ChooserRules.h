#pragma once
// The folder chooser's rules, apart from its window: which typed paths are refused,
// which drive and which folder names lead to a folder, the edit field's hint, and the
// creation of a missing folder with its parents. Paths are byte strings.

#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "core/volumes/DriveTable.h"

namespace quillet {

// The text without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);

// True when a typed folder path (already trimmed) must be refused with "Incorrect path
// name": empty, holding one of * < > ? |, not absolute, or a last component with an
// extension ("/photos.old" is refused, "/photos.old/" is a folder and accepted).
bool IsIncorrectPathName(std::string_view path);

// The drive whose root holds folder: the entry with the longest RootPath that is a
// prefix of folder (with its trailing "/"); -1 when none is.
int DriveOfFolder(const DriveTable &table, const std::string &folder);

// The folder names that lead from root down to folder, in order ("/home/u/", "/home/u/a/b/"
// gives a, b). Empty when folder is root or lies outside it.
std::vector<std::string> FolderNamesBelow(const std::string &root, const std::string &folder);

// The edit field's hint: " " + path + " |" (a tooltip only) when textWidth + margin
// exceeds fieldWidth, so that a path cut off by the field can still be read; else empty.
QString EditFieldHint(const QString &path, int textWidth, int fieldWidth, int margin = 0);

// An existing folder (or a link to one).
bool FolderExists(const std::string &folder);

// Creates folder with every missing parent. True when it exists as a folder afterwards.
bool CreateFolderWithParents(const std::string &folder);

}  // namespace quillet
