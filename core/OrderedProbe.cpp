#include "core/OrderedProbe.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/FolderWalk.h"

namespace quillet {

std::shared_ptr<const ProbeFolder> ProbeFolder::Share(int dirFd)
{
    const int fd = dirFd >= 0 ? ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return std::make_shared<const ProbeFolder>(dirFd, false);
    return std::make_shared<const ProbeFolder>(fd, true);
}

ProbeFolder::~ProbeFolder()
{
    if (owned_ && fd_ >= 0)
        ::close(fd_);
}

namespace {

// "1" in the rotational flag of the whole disk holding the device dev. A partition's
// entry in /sys/dev/block has no queue of its own: its disk is the folder above it.
bool OnRotatingDisk(dev_t dev)
{
    if (major(dev) == 0)
        return false;  // no block device: tmpfs, network, FUSE, overlay
    char base[64];
    std::snprintf(base, sizeof base, "/sys/dev/block/%u:%u", major(dev), minor(dev));
    for (const char *queue : {"/queue/rotational", "/../queue/rotational"}) {
        std::ifstream flag(std::string(base) + queue);
        char value = 0;
        if (flag.get(value))
            return value == '1';
    }
    return false;
}

}  // namespace

std::size_t ProbeReadersFor(int folderFd)
{
    struct stat st;
    if (folderFd >= 0 && ::fstat(folderFd, &st) == 0 && OnRotatingDisk(st.st_dev))
        return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The walk may hold half of the spare descriptors; in the other half each reader
    // needs two (a link's target is resolved before the open) and each file in flight
    // one for its folder.
    const std::size_t spare = SpareDescriptors() / 2;
    const std::size_t affordable = spare > 2 ? (spare - 2) / (2 + 4) : 0;
    return std::max<std::size_t>(1, std::min<std::size_t>({16, std::size_t(4) * cores, affordable}));
}

struct OrderedProbe::Slot {
    enum : std::uint32_t { Queued, Done };
    ProbedFile File;
    std::atomic<std::uint32_t> State{Queued};
};

OrderedProbe::OrderedProbe(std::size_t readers, Sink sink)
    : sink_(std::move(sink)), readers_(std::max<std::size_t>(1, readers))
{
    // Enough files ahead to keep every reader busy while the head one waits.
    window_ = readers_ == 1 ? 1 : 4 * readers_;
    slots_ = std::make_unique<Slot[]>(window_);
}

OrderedProbe::~OrderedProbe()
{
    ending_.store(true);
    // Wake every sleeping reader: each waits for the count of files given to change.
    submitted_.fetch_add(1, std::memory_order_release);
    submitted_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

namespace {

void Probe(ProbedFile &file)
{
    try {
        file.Kind = ProbeImageSizeAt(file.Folder->Fd(), file.Name.c_str(), file.Size, ProbeTarget::ListedFile);
    } catch (...) {
        // Out of memory inside a decoder: the file counts as unreadable.
        file.Kind = KindOfName(file.Name);
        file.Size = ImageSize{0, 0, true};
    }
}

}  // namespace

void OrderedProbe::Add(std::shared_ptr<const ProbeFolder> folder, std::string name)
{
    if (readers_ == 1) {
        ProbedFile file;
        file.Folder = std::move(folder);
        file.Name = std::move(name);
        Probe(file);
        sink_(file);
        return;
    }
    const std::uint64_t index = submitted_.load(std::memory_order_relaxed);
    // Readers start as files wait for them: a folder of a few files costs a few threads.
    if (threads_.size() < readers_ && index - delivered_ >= threads_.size())
        threads_.emplace_back([this] { Work(); });
    if (index - delivered_ == window_)
        DeliverHead();
    Slot &slot = slots_[index % window_];
    slot.File.Folder = std::move(folder);
    slot.File.Name = std::move(name);
    slot.State.store(Slot::Queued, std::memory_order_relaxed);
    submitted_.store(index + 1, std::memory_order_release);
    submitted_.notify_one();
    DeliverReady();
}

void OrderedProbe::Drain()
{
    if (readers_ == 1)
        return;
    while (delivered_ < submitted_.load(std::memory_order_relaxed))
        DeliverHead();
}

// Takes the next file nobody probes yet; false when there is none.
bool OrderedProbe::ClaimOne()
{
    std::uint64_t next = claimed_.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint64_t given = submitted_.load(std::memory_order_acquire);
        if (next >= given || ending_.load(std::memory_order_relaxed))
            return false;
        if (claimed_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel))
            break;
    }
    Slot &slot = slots_[next % window_];
    Probe(slot.File);
    slot.State.store(Slot::Done, std::memory_order_release);
    slot.State.notify_one();
    return true;
}

void OrderedProbe::Work()
{
    for (;;) {
        const std::uint64_t given = submitted_.load(std::memory_order_acquire);
        if (ending_.load(std::memory_order_relaxed))
            return;
        if (!ClaimOne())
            submitted_.wait(given, std::memory_order_acquire);
    }
}

void OrderedProbe::DeliverReady()
{
    const std::uint64_t given = submitted_.load(std::memory_order_relaxed);
    while (delivered_ < given) {
        Slot &slot = slots_[delivered_ % window_];
        if (slot.State.load(std::memory_order_acquire) != Slot::Done)
            return;
        ++delivered_;
        sink_(slot.File);
        slot.File = ProbedFile{};
    }
}

void OrderedProbe::DeliverHead()
{
    Slot &slot = slots_[delivered_ % window_];
    // Rather than sleep, the caller probes files nobody has taken yet.
    while (slot.State.load(std::memory_order_acquire) != Slot::Done) {
        if (!ClaimOne())
            slot.State.wait(Slot::Queued, std::memory_order_acquire);
    }
    ++delivered_;
    sink_(slot.File);
    slot.File = ProbedFile{};
}

}  // namespace quillet
