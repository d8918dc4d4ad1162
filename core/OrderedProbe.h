#pragma once
// Probing files ahead of the output on a few threads, the results still handed over in
// the order the files were given. A walk stays sequential (its order is the output's);
// only the opens and header reads overlap, which is where a slow volume waits. At most
// Window files of FolderWindow folders are in flight, so memory and descriptors stay
// bounded whatever the folder holds. Results go to the sink on the caller's thread,
// inside Add and Drain.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ImageProbe.h"

namespace quillet {

// A folder kept open for the probes in flight, however far the walk has moved on.
class ProbeFolder {
public:
    // A descriptor of its own for the open folder dirFd, so that the caller may close
    // dirFd at once. Without a spare descriptor (or with dirFd -1) the folder borrows
    // dirFd: Owned() is false, and the caller must Drain before dirFd goes.
    static std::shared_ptr<const ProbeFolder> Share(int dirFd);
    ProbeFolder(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~ProbeFolder();
    ProbeFolder(const ProbeFolder &) = delete;
    ProbeFolder &operator=(const ProbeFolder &) = delete;
    int Fd() const { return fd_; }
    bool Owned() const { return owned_; }

private:
    int fd_;
    bool owned_;
};

struct ProbedFile {
    std::shared_ptr<const ProbeFolder> Folder;
    std::string Name;
    ImageKind Kind = ikNone;
    ImageSize Size;
};

// How many files to probe at once for a folder: two where it lies on a rotating disk,
// which seeks between the files its readers want (two still let its queue order them);
// otherwise four per processor, at most 16, since most of a probe's time on a network
// or USB volume is spent waiting, not computing; fewer when the process has few
// descriptors to spare.
std::size_t ProbeReadersFor(int folderFd);

// 0: ask ProbeReadersFor; 1: every probe on the caller's thread, one after the other.
inline constexpr std::size_t AutoProbeReaders = 0;

class OrderedProbe {
public:
    using Sink = std::function<void(ProbedFile &)>;

    // readers: threads that probe; 1 probes on the caller's thread inside Add. rule: how
    // each file's reader is chosen (ProbeImageSizeAt).
    OrderedProbe(std::size_t readers, Sink sink, ProbeRule rule = ProbeRule::ByName);
    ~OrderedProbe();  // ends the readers; undelivered results are dropped
    OrderedProbe(const OrderedProbe &) = delete;
    OrderedProbe &operator=(const OrderedProbe &) = delete;

    // Queues a file of folder; may first deliver earlier results, and waits when Window
    // files, or files of FolderWindow folders, are already in flight. folder may be
    // shared by many files: consecutive files of one folder count as one folder.
    void Add(std::shared_ptr<const ProbeFolder> folder, std::string name);
    // Delivers every file given so far.
    void Drain();

    std::size_t Readers() const { return readers_; }
    std::size_t Window() const { return window_; }
    std::size_t FolderWindow() const { return folderWindow_; }

private:
    struct Slot;

    void Work();
    std::size_t Claim(std::size_t most);
    void Publish();
    void DeliverReady();
    void DeliverHead();
    void Delivered(Slot &slot);

    Sink sink_;
    std::size_t readers_;
    ProbeRule rule_;
    std::size_t window_;
    std::size_t folderWindow_;
    std::unique_ptr<Slot[]> slots_;
    std::vector<std::thread> threads_;
    // Files are numbered in the order given. The caller fills slots ahead of published_
    // and hands them to the readers a few at a time, which spares a wake-up per file.
    std::uint64_t given_ = 0;                  // caller's thread only
    std::atomic<std::uint64_t> published_{0};  // files the readers may take
    std::atomic<std::uint64_t> claimed_{0};    // files a reader (or the caller) has taken
    std::uint64_t delivered_ = 0;              // caller's thread only
    std::atomic<std::uint32_t> idle_{0};       // readers asleep, waiting for files
    std::atomic<bool> ending_{false};
    std::atomic<std::uint64_t> headWaited_{0};  // 1 + the file the caller sleeps on; 0: none
    // The number of the first file of each folder run in flight, and the folder of the
    // last run, kept so that its address cannot come back as another folder's (caller's
    // thread only).
    std::deque<std::uint64_t> folderRuns_;
    std::shared_ptr<const ProbeFolder> lastFolder_;
};

}  // namespace quillet
