#include "core/OrderedProbe.h"

#include <algorithm>
#include <ctime>

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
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

std::size_t ProbeReadersFor(int)
{
    // The walk may hold half of the spare descriptors; in the other half each reader
    // needs two (a link's target is resolved before the open) and each folder in flight
    // one (FoldersPerReader of them per reader).
    const std::size_t spare = SpareDescriptors() / 2;
    const std::size_t affordable = spare > 2 ? (spare - 2) / (2 + 4) : 0;
    return std::max<std::size_t>(1, std::min(MaxProbeReaders, affordable));
}

namespace {

// A step up is kept when it brings this much more (15 %): below that, noise or a
// volume at its limit. A step down is kept when it keeps this much (92 %).
constexpr double GainToGrow = 1.15;
constexpr double ShareToShrink = 0.92;
// A level held this many stretches is questioned again; one whose rate falls under
// this share of what it brought is questioned at once (a rotating disk that starts to
// seek, a share that got busy).
constexpr std::size_t RetryAfter = 8;
constexpr std::size_t MostRetryAfter = 64;
constexpr double SlowdownShare = 0.7;

// How far to step up. The first step doubles. A step that brought nearly as many more
// files per second as it added readers, with probes that took no longer than before
// (a share that serves each request on its own, whose round trip leaves the processor
// idle), is followed by a long stride; a rotating disk, whose probes take longer the
// more readers queue at its one head, never sees one.
std::size_t GrowFactor(std::size_t level, double rate, double fromRate, double probeSeconds,
                       double fromProbeSeconds)
{
    if (level >= 8 && probeSeconds >= 1e-3 && probeSeconds <= fromProbeSeconds * 1.25 && rate >= fromRate * 1.6)
        return 8;
    return 2;
}

}  // namespace

ReaderLevel::ReaderLevel(std::size_t cap, std::size_t start, std::size_t processors)
    : cap_(std::max<std::size_t>(1, cap)),
      processors_(processors ? processors : std::max(1u, std::thread::hardware_concurrency())), level_(std::clamp<std::size_t>(start, 1, cap_)), held_(RetryAfter), retryAfter_(RetryAfter)
{
}

// Probes that do not wait (files in the page cache) only compete for the processors:
// more readers than processors cannot bring more files, whatever a noisy stretch says.
bool ReaderLevel::MayGrow(double probeSeconds) const
{
    return probeSeconds >= QuickProbeSeconds || level_ < processors_;
}

void ReaderLevel::Hold(std::size_t level, double rate)
{
    level_ = level;
    heldRate_ = rate;
    trial_ = Trial::None;
    held_ = 0;
}

std::size_t ReaderLevel::Measured(double rate, double probeSeconds)
{
    switch (trial_) {
    case Trial::Grow:
        if (rate > fromRate_ * GainToGrow) {
            if (level_ >= cap_ || !MayGrow(probeSeconds)) {
                Hold(level_, rate);
                break;
            }
            const std::size_t factor = GrowFactor(level_, rate, fromRate_, probeSeconds, fromProbeSeconds_);
            from_ = level_;
            fromRate_ = rate;
            fromProbeSeconds_ = probeSeconds;
            retryAfter_ = RetryAfter;
            level_ = std::min(cap_, level_ * factor);
        } else {
            Hold(from_, fromRate_);
            shrinkNext_ = true;
            // Each step up that does not pay waits twice as long for the next.
            retryAfter_ = std::min(retryAfter_ * 2, MostRetryAfter);
        }
        break;
    case Trial::Shrink:
        // Measured against the best of the series, so that steps that each lose a little
        // cannot add up to a large loss.
        if (rate >= bestRate_ * ShareToShrink) {
            bestRate_ = std::max(bestRate_, rate);
            if (level_ <= 1) {
                Hold(level_, rate);
                break;
            }
            from_ = level_;
            fromRate_ = rate;
            level_ = std::max<std::size_t>(1, level_ / 2);
        } else {
            Hold(from_, fromRate_);
            shrinkNext_ = false;
        }
        break;
    case Trial::None:
        ++held_;
        if (held_ > 1 && rate < heldRate_ * SlowdownShare)
            shrinkNext_ = true;
        else if (held_ == 1 || rate > heldRate_)
            heldRate_ = rate;
        from_ = level_;
        fromRate_ = rate;
        fromProbeSeconds_ = probeSeconds;
        bestRate_ = rate;
        if (shrinkNext_ && level_ > 1) {
            shrinkNext_ = false;
            trial_ = Trial::Shrink;
            level_ = std::max<std::size_t>(1, level_ / 2);
        } else if (held_ >= retryAfter_ && level_ < cap_ && MayGrow(probeSeconds)) {
            trial_ = Trial::Grow;
            level_ = std::min(cap_, level_ * 2);
        } else if (held_ >= retryAfter_ && level_ > 1) {
            // At the cap: see whether fewer bring as much.
            trial_ = Trial::Shrink;
            level_ = level_ / 2;
        }
        break;
    }
    return level_;
}

struct OrderedProbe::Slot {
    enum : std::uint32_t { Queued, Done };
    ProbedFile File;
    std::atomic<std::uint32_t> State{Queued};
};

// A wake-up word: Running, then Sleeping while its thread waits in the kernel, Woken by
// whoever took the thread's bit. A waker calls the kernel only for a Sleeping thread.
enum : std::uint32_t { Running = 0, Woken = 1, Sleeping = 2 };

struct alignas(64) OrderedProbe::Reader {
    std::atomic<std::uint32_t> Word{Running};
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
// Files waiting untaken for which a sleeping reader is woken.
constexpr std::uint64_t WakeBacklog = 4 * PublishEvery;
// The most files a reader takes at once where probes are quick, so that others find
// work too; where a probe waits (more than QuickProbe), one at a time, so that no file
// waits behind another's round trip.
constexpr std::size_t MostClaimed = 8;
constexpr double QuickProbe = ReaderLevel::QuickProbeSeconds;
// A measured stretch lasts at least this long and this many files, and as many files as
// readers work: shorter ones measure mostly noise on a busy machine.
constexpr std::int64_t StretchNs = 3'000'000;
constexpr std::uint64_t StretchFiles = 16;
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

std::uint32_t *FutexWord(std::atomic<std::uint32_t> &word)
{
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    return reinterpret_cast<std::uint32_t *>(&word);
}

// Sleeps until word is Woken (returns at once if it is).
void SleepOn(std::atomic<std::uint32_t> &word)
{
    for (;;) {
        std::uint32_t state = Running;
        if (!word.compare_exchange_strong(state, Sleeping, std::memory_order_seq_cst) && state == Woken)
            return;
        ::syscall(SYS_futex, FutexWord(word), FUTEX_WAIT_PRIVATE, Sleeping, nullptr, nullptr, 0);
        if (word.load(std::memory_order_acquire) == Woken)
            return;
    }
}

void Wake(std::atomic<std::uint32_t> &word)
{
    if (word.exchange(Woken, std::memory_order_seq_cst) == Sleeping)
        ::syscall(SYS_futex, FutexWord(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

std::int64_t NowNs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint64_t LevelMask(std::size_t level)
{
    return level >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << level) - 1;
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

// Where the pool starts: eight readers, as many as four processors keep busy twice
// over; on a share whose opens wait a round trip they bring files eight times as fast
// as one, and where they do not the pool soon steps down.
std::size_t StartLevel(std::size_t cap)
{
    return std::min<std::size_t>(cap, 8);
}

}  // namespace

OrderedProbe::OrderedProbe(std::size_t readers, Sink sink, ProbeRule rule)
    : sink_(std::move(sink)),
      readers_(std::clamp<std::size_t>(readers, 1, MaxProbeReaders)),
      rule_(rule),
      chooser_(readers_, StartLevel(readers_))
{
    window_ = readers_ == 1 ? 1 : FilesPerReader * readers_;
    folderWindow_ = readers_ == 1 ? 1 : FoldersPerReader * readers_;
}

OrderedProbe::~OrderedProbe()
{
    ending_.store(true, std::memory_order_seq_cst);
    // A reader that goes to sleep after this sees ending_; the ones asleep are woken.
    const std::uint64_t asleep = asleep_.exchange(0, std::memory_order_seq_cst);
    for (std::size_t i = 0; i < threads_.size(); ++i)
        if (asleep & (std::uint64_t(1) << i))
            Wake(reader_[i].Word);
    for (std::thread &thread : threads_)
        thread.join();
}

void OrderedProbe::Start()
{
    slots_ = std::make_unique<Slot[]>(window_);
    reader_ = std::make_unique<Reader[]>(readers_);
    level_.store(chooser_.Level(), std::memory_order_relaxed);
    levels_.push_back(chooser_.Level());
    stretchStart_ = NowNs();
    settling_ = true;  // the first files also pay for starting threads and filling caches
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
    if (!slots_)
        Start();
    // Readers start as files wait for them: a folder of a few files costs a few threads.
    if (given_ - delivered_ >= threads_.size())
        StartReaders(1);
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
    if (readers_ == 1 || !slots_)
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
    // Paired with a reader's marking itself asleep before it looks again: either it
    // sees the new count, or this sees its bit and wakes it.
    published_.store(given_, std::memory_order_seq_cst);
    // A few files are soon taken by a reader still awake, or by the caller when it
    // needs them (DeliverHead): a sleeper is woken for a backlog only.
    if (given_ - claimed_.load(std::memory_order_seq_cst) >= WakeBacklog)
        WakeOne();
}

// Starts up to count more reader threads, as far as the level allows.
void OrderedProbe::StartReaders(std::size_t count)
{
    const std::size_t level = level_.load(std::memory_order_relaxed);
    for (; count > 0 && threads_.size() < level; --count) {
        const std::size_t index = threads_.size();
        threads_.emplace_back([this, index] { Work(index); });
    }
}

// Wakes the first sleeping reader that may work, when files wait that nobody has
// taken; false when none sleeps or nothing waits. A woken reader that leaves files
// behind wakes the next, so a burst of files wakes as many readers as it needs.
bool OrderedProbe::WakeOne()
{
    // A reader still looking takes the files; when it gives up, it looks once more
    // after marking itself asleep (Sleep), so no file is left waiting.
    if (spinning_.load(std::memory_order_seq_cst) > 0)
        return false;
    std::uint64_t asleep = asleep_.load(std::memory_order_seq_cst);
    for (;;) {
        const std::uint64_t eligible = asleep & LevelMask(level_.load(std::memory_order_relaxed));
        if (eligible == 0 || claimed_.load(std::memory_order_seq_cst) >= published_.load(std::memory_order_seq_cst))
            return false;
        const std::uint64_t bit = eligible & (~eligible + 1);
        if (asleep_.compare_exchange_weak(asleep, asleep & ~bit, std::memory_order_seq_cst)) {
            Wake(reader_[std::size_t(__builtin_ctzll(bit))].Word);
            return true;
        }
    }
}

void OrderedProbe::Sleep(std::size_t index)
{
    Reader &reader = reader_[index];
    const std::uint64_t bit = std::uint64_t(1) << index;
    reader.Word.store(Running, std::memory_order_seq_cst);
    asleep_.fetch_or(bit, std::memory_order_seq_cst);
    const bool work = index < level_.load(std::memory_order_seq_cst) &&
                      claimed_.load(std::memory_order_seq_cst) < published_.load(std::memory_order_seq_cst);
    if (work || ending_.load(std::memory_order_seq_cst)) {
        // Take the bit back; if a waker took it first, its word comes at once.
        if (asleep_.fetch_and(~bit, std::memory_order_seq_cst) & bit)
            return;
    }
    SleepOn(reader.Word);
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
        const std::uint64_t share =
            std::max<std::uint64_t>(1, (published - first) / (level_.load(std::memory_order_relaxed) + 1));
        end = first + std::min<std::uint64_t>(most, share);
        if (claimed_.compare_exchange_weak(first, end, std::memory_order_acq_rel))
            break;
    }
    // Enough files left behind for another reader: wake one before this one's probes
    // wait. Fewer are soon taken by whoever is awake.
    if (published_.load(std::memory_order_relaxed) >= end + mostClaimed_.load(std::memory_order_relaxed))
        WakeOne();
    const std::int64_t start = NowNs();
    for (std::uint64_t i = first; i < end; ++i) {
        Slot &slot = slots_[i % window_];
        Probe(slot.File, rule_);
        slot.State.store(Slot::Done, std::memory_order_seq_cst);
        if (headWaited_.load(std::memory_order_seq_cst) == i + 1)
            Wake(headWord_);
    }
    probeTotalNs_.fetch_add(std::uint64_t(NowNs() - start), std::memory_order_relaxed);
    probes_.fetch_add(end - first, std::memory_order_relaxed);
    return std::size_t(end - first);
}

void OrderedProbe::Work(std::size_t index)
{
    auto mayWork = [&] {
        return ending_.load(std::memory_order_relaxed) || index >= level_.load(std::memory_order_relaxed) ||
               claimed_.load(std::memory_order_relaxed) < published_.load(std::memory_order_relaxed);
    };
    for (;;) {
        if (ending_.load(std::memory_order_relaxed))
            return;
        if (index < level_.load(std::memory_order_relaxed)) {
            const std::size_t most = mostClaimed_.load(std::memory_order_relaxed);
            if (Claim(most) > 0)
                continue;
            // While a reader looks for work nobody wakes another: it takes the next files.
            spinning_.fetch_add(1, std::memory_order_seq_cst);
            const bool found = SpinUntil(mayWork);
            spinning_.fetch_sub(1, std::memory_order_seq_cst);
            if (found && index < level_.load(std::memory_order_relaxed))
                continue;
        }
        Sleep(index);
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
    auto done = [&] { return slot.State.load(std::memory_order_seq_cst) == Slot::Done; };
    if (!done())
        WakeOne();  // help with what waits, however little
    while (!done()) {
        // Rather than sleep, the caller probes files nobody has taken yet.
        if (Claim(1) > 0 || SpinUntil(done))
            continue;
        headWord_.store(Running, std::memory_order_seq_cst);
        headWaited_.store(delivered_ + 1, std::memory_order_seq_cst);
        if (!done())
            SleepOn(headWord_);
        headWaited_.store(0, std::memory_order_seq_cst);
    }
    Delivered(slot);
}

void OrderedProbe::Delivered(Slot &slot)
{
    ++delivered_;
    sink_(slot.File);
    slot.File = ProbedFile{};
    // While settling, a round of the readers' files is enough to look at the clock.
    const std::uint64_t level = level_.load(std::memory_order_relaxed);
    if (++stretchFiles_ >= (settling_ ? std::min<std::uint64_t>(StretchFiles, level)
                                      : std::max<std::uint64_t>(StretchFiles, level)) &&
        (stretchFiles_ % 8) == 0)
        Measure();
}

// Ends a stretch once it is long enough and lets the chooser set the level.
void OrderedProbe::Measure()
{
    const std::int64_t now = NowNs();
    if (settling_) {
        // For one probe's time after a change the files still come at the old level
        // (probes taken before it finishing, or new readers' first trips under way):
        // that part measures neither level.
        if (now - stretchStart_ < probeNs_)
            return;
        settling_ = false;
        stretchStart_ = now;
        stretchFiles_ = 0;
        return;
    }
    // Long enough that a probe's round trip is a small part of it: files come back in
    // bursts of a trip each.
    if (now - stretchStart_ < std::max(StretchNs, 2 * probeNs_))
        return;
    const std::uint64_t probes = probes_.exchange(0, std::memory_order_relaxed);
    const std::uint64_t probeTotal = probeTotalNs_.exchange(0, std::memory_order_relaxed);
    if (probes > 0)
        probeNs_ = std::int64_t(probeTotal / probes);
    const double seconds = double(now - stretchStart_) * 1e-9;
    const double probeSeconds = double(probeNs_) * 1e-9;
    mostClaimed_.store(probeSeconds < QuickProbe ? MostClaimed : 1, std::memory_order_relaxed);
    const std::size_t before = level_.load(std::memory_order_relaxed);
    const std::size_t level = chooser_.Measured(double(stretchFiles_) / seconds, probeSeconds);
    if (level != before) {
        level_.store(level, std::memory_order_seq_cst);
        levels_.push_back(level);
        settling_ = true;
        if (level > before) {
            WakeOne();
            StartReaders(level - before);
        }
    }
    stretchStart_ = now;
    stretchFiles_ = 0;
}

}  // namespace quillet
