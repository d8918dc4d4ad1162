#pragma once
// Decides when a long loop should show its counters and let events run: about 30 times a
// second, however fast or slow its steps are. The monotonic clock is read at every step
// (a few tens of nanoseconds through the vDSO), so a step that comes after a pause is
// shown at once.

#include <QElapsedTimer>

namespace quillet {

class RepaintThrottle {
public:
    static constexpr qint64 IntervalMs = 33;  // about 30 times a second

    void Start() { clock_.start(); }

    // True when the interval has passed since Start or since it was last true.
    bool Due()
    {
        if (!clock_.hasExpired(IntervalMs))
            return false;
        clock_.start();
        return true;
    }

private:
    QElapsedTimer clock_;
};

}  // namespace quillet
