#pragma once
// A machine of our own for the tests of volumes: a scratch folder holding a home folder,
// a label folder, the mount points and the mount table that libmount reads; volumes come
// and go as the test rewrites the table.

#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/volumes/Volumes.h"
#include "tests/support/TestFiles.h"

namespace quillet::test {

// One line of the mount table: a mount point under the scratch folder and what is
// mounted there.
struct FakeVolume {
    std::string Folder;   // the mount point, relative to the scratch folder
    std::string Device;   // "major:minor": a volume keeps it wherever it stands in the table
    std::string Type = "ext4";
    std::string Source;   // the mounted device or share
    std::string Options = "rw";
};

class FakeMountTable {
public:
    Scratch dir;
    VolumeSources sources;

    // Makes home/, labels/ and every folder named (relative to the scratch folder), and a
    // table that mounts the root file system alone.
    explicit FakeMountTable(std::initializer_list<const char *> folders = {})
    {
        sources.MountTable = dir.Path("mountinfo");
        sources.HomeFolder = dir.MakeFolder("home");
        sources.LabelFolder = dir.MakeFolder("labels");
        for (const char *folder : folders)
            dir.MakeFolder(folder);
        Mount(std::vector<FakeVolume>{});
    }

    // The root file system, then each volume in the order given.
    void Mount(const std::vector<FakeVolume> &volumes) const
    {
        std::string text = "1 0 254:0 / / rw - ext4 /dev/vda rw\n";
        int id = 1;
        for (const FakeVolume &volume : volumes)
            text += std::to_string(++id) + " 1 " + volume.Device + " / " + dir.Path(volume.Folder) + " "
                    + volume.Options + " - " + volume.Type + " " + volume.Source + " " + volume.Options + "\n";
        std::ofstream(sources.MountTable, std::ios::trunc) << text;
    }

    // Volumes by the name of their mount point: "usb" (an ext4 stick), "disc" (a
    // read-only iso9660 disc), "net" (an NFS share); any other name is an ext4 disk of
    // its own, /dev/sd<name>1.
    void Mount(std::initializer_list<const char *> names) const
    {
        std::vector<FakeVolume> volumes;
        for (const char *name : names)
            volumes.push_back(Named(name));
        Mount(volumes);
    }

    static FakeVolume Named(const std::string &name)
    {
        static const std::map<std::string, FakeVolume> known{
            {"usb", {"usb", "8:17", "ext4", "/dev/sdb1", "rw"}},
            {"disc", {"disc", "11:0", "iso9660", "/dev/sr0", "ro"}},
            {"net", {"net", "0:53", "nfs4", "server:/export", "rw"}},
        };
        const auto found = known.find(name);
        if (found != known.end())
            return found->second;
        return {name, "8:" + std::to_string(int(static_cast<unsigned char>(name[0])) - 'a' + 1), "ext4",
                "/dev/sd" + name + "1", "rw"};
    }

    std::string Home(const std::string &below = {}) const { return dir.Path("home/") + below; }
};

}  // namespace quillet::test
