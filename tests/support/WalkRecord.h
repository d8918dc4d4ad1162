#pragma once
// What a FolderWalk meets, written down for the tests: the files it marks for opening,
// in walk order, and what it counted on the way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "core/FileListing.h"
#include "core/FolderWalk.h"

namespace quillet::test {

struct WalkRecord {
    std::string Start;                 // the starting folder with its "/"
    std::vector<std::string> Files;    // regular and matching: Start + the path below it
    std::vector<std::int64_t> Sizes;   // each one's size, -1 when its folder was not open
    std::uint64_t Folders = 0;         // the starting one included, unreadable ones too
    std::uint64_t Entries = 0;         // file entries (not folders, not beginning with ".")

    // The paths below the starting folder.
    std::vector<std::string> Relative() const
    {
        std::vector<std::string> relative;
        for (const std::string &path : Files)
            relative.push_back(path.substr(Start.size()));
        return relative;
    }
};

// Walks folder as given (with or without its trailing "/").
inline WalkRecord RecordWalk(const std::string &folder, std::string_view masks, bool recurse)
{
    class Recorder : public FolderVisitor {
    public:
        explicit Recorder(WalkRecord &record) : record_(record) {}
        void Folder(const FolderWalk &, bool) override { ++record_.Folders; }
        void File(const FolderWalk &walk, const WalkedFile &file) override
        {
            ++record_.Entries;
            if (!file.Matches || !file.Regular)
                return;
            record_.Files.push_back(record_.Start + walk.RelativeFolder() + file.Name);
            struct stat st;
            const bool known = file.FolderFd >= 0 && ::fstatat(file.FolderFd, file.Name, &st, 0) == 0;
            record_.Sizes.push_back(known ? std::int64_t(st.st_size) : -1);
        }

    private:
        WalkRecord &record_;
    };
    WalkRecord record;
    record.Start = WithTrailingSlash(folder);
    Recorder recorder(record);
    FolderWalk(FolderWalkRules{recurse, false}, masks).Run(folder, recorder);
    return record;
}

}  // namespace quillet::test
