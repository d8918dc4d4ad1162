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

// The most readers a folder gets: the pool starts small and grows only while more
// readers bring more files per second (ReaderLevel), up to MaxProbeReaders, which a
// network share serving a request per thread cannot be flooded past; fewer when the
// process has few descriptors to spare.
inline constexpr std::size_t MaxProbeReaders = 64;
std::size_t ProbeReadersFor(int folderFd);

// 0: ask ProbeReadersFor; 1: every probe on the caller's thread, one after the other.
inline constexpr std::size_t AutoProbeReaders = 0;

// How many of its readers a pool lets work, chosen from what they bring, not from what
// the volume says of itself: a virtual or network disk may call itself rotating, a USB
// bridge may not. After each measured stretch it tries a step: more readers are kept
// while they bring clearly more files per second (a network share, whose opens each
// wait a round trip); fewer are kept while they bring about as many (a busy processor,
// a rotating disk that seeks between the files its readers want). A step that does
// not pay is taken back, and another is tried after a while, since a scan may move on
// to another volume. Pure logic: the pool gives it the figures.
class ReaderLevel {
public:
    // processors 0: the machine's.
    ReaderLevel(std::size_t cap, std::size_t start, std::size_t processors = 0);
    // A probe quicker than this waited for nothing but the processor.
    static constexpr double QuickProbeSeconds = 50e-6;
    std::size_t Level() const { return level_; }
    std::size_t Cap() const { return cap_; }
    // One stretch at Level(): files delivered per second, and the mean time one probe
    // took (seconds). Returns the level for the next stretch.
    std::size_t Measured(double filesPerSecond, double probeSeconds);

private:
    enum class Trial { None, Grow, Shrink };
    void Hold(std::size_t level, double rate);
    bool MayGrow(double probeSeconds) const;

    std::size_t cap_;
    std::size_t processors_;
    std::size_t level_;
    std::size_t from_ = 0;      // the level before the step on trial
    double fromRate_ = 0;       // and its rate
    double fromProbeSeconds_ = 0;  // and the time one probe took there
    double heldRate_ = 0;       // the rate of the level held
    double bestRate_ = 0;       // the best rate of the steps down on trial
    Trial trial_ = Trial::None;
    bool shrinkNext_ = false;   // a step up failed: try one down next
    std::size_t held_;          // stretches since the last step
    std::size_t retryAfter_;    // stretches to hold before the next step up
};

class OrderedProbe {
public:
    using Sink = std::function<void(ProbedFile &)>;

    // readers: the most threads that probe (a ReaderLevel picks how many work); 1 probes
    // on the caller's thread inside Add. No thread starts before the first file. rule: how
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
    // Readers working now, and the threads started so far.
    std::size_t Level() const { return level_.load(std::memory_order_relaxed); }
    std::size_t Threads() const { return threads_.size(); }
    // Every level the pool has held, in order (for the benchmarks and tests).
    const std::vector<std::size_t> &Levels() const { return levels_; }

private:
    struct Slot;
    struct Reader;

    void Start();
    void StartReaders(std::size_t count);
    void Work(std::size_t index);
    std::size_t Claim(std::size_t most);
    void Publish();
    bool WakeOne();
    void Sleep(std::size_t index);
    void DeliverReady();
    void DeliverHead();
    void Delivered(Slot &slot);
    void Measure();

    Sink sink_;
    std::size_t readers_;
    ProbeRule rule_;
    std::size_t window_;
    std::size_t folderWindow_;
    std::unique_ptr<Slot[]> slots_;      // made with the first file
    std::unique_ptr<Reader[]> reader_;   // each reader's wake-up word
    std::vector<std::thread> threads_;
    // Files are numbered in the order given. The caller fills slots ahead of published_
    // and hands them to the readers a few at a time, which spares a wake-up per file.
    std::uint64_t given_ = 0;                  // caller's thread only
    std::atomic<std::uint64_t> published_{0};  // files the readers may take
    std::atomic<std::uint64_t> claimed_{0};    // files a reader (or the caller) has taken
    std::uint64_t delivered_ = 0;              // caller's thread only
    // Bit i: reader i sleeps and nobody has woken it yet. A waker clears the bit before
    // it wakes the reader, so no two wake the same one and none wakes a running one.
    std::atomic<std::uint64_t> asleep_{0};
    std::atomic<std::uint32_t> spinning_{0};   // readers looking for work before they sleep
    std::atomic<std::size_t> level_{1};        // readers 0 .. level_-1 may work
    std::atomic<std::size_t> mostClaimed_{1};  // files a reader takes at once
    std::atomic<bool> ending_{false};
    std::atomic<std::uint64_t> headWaited_{0};  // 1 + the file the caller sleeps on; 0: none
    std::atomic<std::uint32_t> headWord_{0};    // the caller's wake-up word
    // The number of the first file of each folder run in flight, and the folder of the
    // last run, kept so that its address cannot come back as another folder's (caller's
    // thread only).
    std::deque<std::uint64_t> folderRuns_;
    std::shared_ptr<const ProbeFolder> lastFolder_;
    // The stretch being measured (caller's thread), and the probes' time in it.
    ReaderLevel chooser_;
    std::vector<std::size_t> levels_;
    std::int64_t stretchStart_ = 0;
    std::uint64_t stretchFiles_ = 0;
    std::atomic<std::uint64_t> probeTotalNs_{0};  // probes' time since the last stretch
    std::atomic<std::uint64_t> probes_{0};
    std::int64_t probeNs_ = 0;   // the mean time of one probe, last measured
    bool settling_ = false;      // the level just changed: the next stretch is not measured
};

}  // namespace quillet
