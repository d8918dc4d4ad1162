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
    const bool rotating = folderFd >= 0 && ::fstat(folderFd, &st) == 0 && OnRotatingDisk(st.st_dev);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = rotating ? 2 : std::min<std::size_t>(16, std::size_t(4) * cores);
    // The walk may hold half of the spare descriptors; in the other half each reader
    // needs two (a link's target is resolved before the open) and each folder in flight
    // one (FoldersPerReader of them per reader).
    const std::size_t spare = SpareDescriptors() / 2;
    const std::size_t affordable = spare > 2 ? (spare - 2) / (2 + 4) : 0;
    return std::max<std::size_t>(1, std::min(wanted, affordable));
}

struct OrderedProbe::Slot {
    enum : std::uint32_t { Queued, Done };
    ProbedFile File;
    std::atomic<std::uint32_t> State{Queued};
};

namespace {

// Files ahead of the output per reader: enough that the readers never run dry while
// the caller writes out results. Queued names cost memory only, no descriptors.
constexpr std::size_t FilesPerReader = 32;
// Folders in flight per reader: each holds a descriptor (ProbeReadersFor counts them).
constexpr std::size_t FoldersPerReader = 4;
// The caller hands files to the readers in groups of this many, or at once when they
// have taken everything.
constexpr std::uint64_t PublishEvery = 8;
// The most files a reader takes at once, so that others find work too.
constexpr std::size_t MostClaimed = 8;
// How long a reader (or the caller) that has nothing to do looks again before it sleeps,
// in pause instructions (about 10 microseconds): on a volume whose files are in the
// page cache the next files come within that, and a sleep and wake-up cost more.
constexpr int SpinRounds = 200;

void CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until ready() or SpinRounds have passed; returns ready().
template <typename Ready> bool SpinUntil(Ready ready)
{
    for (int i = 0; i < SpinRounds; ++i) {
        if (ready())
            return true;
        CpuPause();
    }
    return ready();
}

void Probe(ProbedFile &file, ProbeRule rule)
{
    try {
        file.Kind = ProbeImageSizeAt(file.Folder->Fd(), file.Name.c_str(), file.Size, ProbeTarget::ListedFile, rule);
    } catch (...) {
        // Out of memory inside a decoder: the file counts as unreadable.
        file.Kind = KindOfName(file.Name);
        file.Size = ImageSize{0, 0, true};
    }
}

}  // namespace

OrderedProbe::OrderedProbe(std::size_t readers, Sink sink, ProbeRule rule)
    : sink_(std::move(sink)), readers_(std::max<std::size_t>(1, readers)), rule_(rule)
{
    window_ = readers_ == 1 ? 1 : FilesPerReader * readers_;
    folderWindow_ = readers_ == 1 ? 1 : FoldersPerReader * readers_;
    slots_ = std::make_unique<Slot[]>(window_);
}

OrderedProbe::~OrderedProbe()
{
    ending_.store(true);
    // Wake every sleeping reader: each waits for the count of published files to change.
    published_.fetch_add(1);
    published_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void OrderedProbe::Add(std::shared_ptr<const ProbeFolder> folder, std::string name)
{
    if (readers_ == 1) {
        ProbedFile file;
        file.Folder = std::move(folder);
        file.Name = std::move(name);
        Probe(file, rule_);
        sink_(file);
        return;
    }
    // Readers start as files wait for them: a folder of a few files costs a few threads.
    if (threads_.size() < readers_ && given_ - delivered_ >= threads_.size())
        threads_.emplace_back([this] { Work(); });
    const bool newFolder = folder != lastFolder_;
    for (;;) {
        while (folderRuns_.size() > 1 && folderRuns_[1] <= delivered_)
            folderRuns_.pop_front();
        if (given_ - delivered_ < window_ && !(newFolder && folderRuns_.size() >= folderWindow_))
            break;
        DeliverHead();
    }
    if (newFolder) {
        folderRuns_.push_back(given_);
        lastFolder_ = folder;
    }
    Slot &slot = slots_[given_ % window_];
    slot.File.Folder = std::move(folder);
    slot.File.Name = std::move(name);
    slot.State.store(Slot::Queued, std::memory_order_relaxed);
    ++given_;
    const std::uint64_t published = published_.load(std::memory_order_relaxed);
    if (given_ - published >= PublishEvery || claimed_.load(std::memory_order_relaxed) >= published)
        Publish();
    DeliverReady();
}

void OrderedProbe::Drain()
{
    if (readers_ == 1)
        return;
    Publish();
    while (delivered_ < given_)
        DeliverHead();
    folderRuns_.clear();
    lastFolder_.reset();
}

void OrderedProbe::Publish()
{
    if (published_.load(std::memory_order_relaxed) == given_)
        return;
    // Paired with the readers' announcing themselves idle before they look again: either
    // they see the new count, or this sees them idle and wakes them.
    published_.store(given_, std::memory_order_seq_cst);
    if (idle_.load(std::memory_order_seq_cst) > 0)
        published_.notify_all();
}

// Takes up to most files nobody probes yet and probes them; the count taken.
std::size_t OrderedProbe::Claim(std::size_t most)
{
    std::uint64_t first = claimed_.load(std::memory_order_relaxed);
    std::uint64_t end = 0;
    for (;;) {
        const std::uint64_t published = published_.load(std::memory_order_acquire);
        if (first >= published || ending_.load(std::memory_order_relaxed))
            return 0;
        // A share of what waits, so that every reader finds some.
        const std::uint64_t share = std::max<std::uint64_t>(1, (published - first) / (readers_ + 1));
        end = first + std::min<std::uint64_t>(most, share);
        if (claimed_.compare_exchange_weak(first, end, std::memory_order_acq_rel))
            break;
    }
    for (std::uint64_t i = first; i < end; ++i) {
        Slot &slot = slots_[i % window_];
        Probe(slot.File, rule_);
        slot.State.store(Slot::Done, std::memory_order_seq_cst);
        if (headWaited_.load(std::memory_order_seq_cst) == i + 1)
            slot.State.notify_one();
    }
    return std::size_t(end - first);
}

void OrderedProbe::Work()
{
    for (;;) {
        if (ending_.load(std::memory_order_relaxed))
            return;
        const std::uint64_t seen = published_.load(std::memory_order_acquire);
        if (Claim(MostClaimed) > 0)
            continue;
        if (SpinUntil([&] {
                return published_.load(std::memory_order_relaxed) != seen || ending_.load(std::memory_order_relaxed);
            }))
            continue;
        idle_.fetch_add(1, std::memory_order_seq_cst);
        if (published_.load(std::memory_order_seq_cst) == seen)
            published_.wait(seen, std::memory_order_acquire);
        idle_.fetch_sub(1, std::memory_order_relaxed);
    }
}

void OrderedProbe::DeliverReady()
{
    const std::uint64_t published = published_.load(std::memory_order_relaxed);
    while (delivered_ < published) {
        Slot &slot = slots_[delivered_ % window_];
        if (slot.State.load(std::memory_order_acquire) != Slot::Done)
            return;
        Delivered(slot);
    }
}

void OrderedProbe::DeliverHead()
{
    Publish();  // the head may still wait to be handed out
    Slot &slot = slots_[delivered_ % window_];
    auto done = [&] { return slot.State.load(std::memory_order_acquire) == Slot::Done; };
    while (!done()) {
        // Rather than sleep, the caller probes files nobody has taken yet.
        if (Claim(1) > 0 || SpinUntil(done))
            continue;
        headWaited_.store(delivered_ + 1, std::memory_order_seq_cst);
        if (slot.State.load(std::memory_order_seq_cst) != Slot::Done)
            slot.State.wait(Slot::Queued, std::memory_order_acquire);
        headWaited_.store(0, std::memory_order_relaxed);
    }
    Delivered(slot);
}

void OrderedProbe::Delivered(Slot &slot)
{
    ++delivered_;
    sink_(slot.File);
    slot.File = ProbedFile{};
}

}  // namespace quillet
