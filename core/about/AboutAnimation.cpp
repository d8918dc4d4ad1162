/*
 * Works out the About window's animations as lists of geometries. AboutOpeningStart places the
 * window before the opening, AboutOpeningFrames steps from there to the final rectangle, and
 * AboutClosingFrames steps away from the current one. Each opening list ends with the final
 * geometry at pause 0, so the window settles exactly there whatever distance the steps left over.
 */
#include "core/about/AboutAnimation.h"

#include <cmath>

namespace quillet {

namespace {

AboutAnimationFrame Frame(int left, int top, const QSize &size, int pauseMs = AboutStepMilliseconds)
{
    return AboutAnimationFrame{QRect(QPoint(left, top), size), pauseMs};
}

// Kind 9 widens by its own ratio of full width to full height.
int GrowHorizontalStep(const QSize &full)
{
    // A zero or negative height gives no ratio, so the plain grow step is used. Example: full
    // 600x400 gives 600/400*5 = 7.5, which rounds to 8.
    if (full.height() <= 0)
        return AboutGrowVerticalStep;
    const int step = RoundHalfEven(double(full.width()) / full.height() * AboutGrowVerticalStep);
    return step < 1 ? AboutGrowVerticalStep : step;
}

}  // namespace

int AboutAnimationKindForSecond(int second)
{
    // % keeps the dividend's sign, so second -3 gives -3, which is moved into range as 7.
    const int kind = second % AboutAnimationKinds;
    return kind < 0 ? kind + AboutAnimationKinds : kind;
}

bool AboutKindOpensOverOwner(int kind) { return kind == 0 || kind == 9; }

int RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return int(floor) + 1;
    if (fraction < 0.5)
        return int(floor);
    // An exact half goes to whichever of floor and floor+1 is even. fmod keeps the sign, so floor
    // -3 gives -1, not 0, and -2.5 rounds to -2.
    return std::fmod(floor, 2.0) == 0.0 ? int(floor) : int(floor) + 1;
}

int AboutHorizontalStep(int finalLeft, int finalTop, int verticalStep)
{
    if (finalTop <= 0)
        return verticalStep;
    // Example: final left 300, final top 200 and vertical step 50 give 300/200*50 = 75.
    const int step = RoundHalfEven(double(finalLeft) / finalTop * verticalStep);
    return step < 1 ? verticalStep : step;
}

QRect AboutOpeningStart(const AboutAnimationInput &input)
{
    const QRect &final = input.finalGeometry;
    const int width = final.width();
    const int height = final.height();
    const int areaRight = input.workArea.width();
    const int areaBottom = input.workArea.height();
    switch (input.kind) {
    // Kind 0 starts one pixel tall in place. The sliding kinds start just outside the work area's
    // edges, its size taken as its right and bottom. An unknown kind starts at its final geometry.
    case 0: return QRect(final.left(), final.top(), width, 1);
    case 1: return QRect(final.left(), -height, width, height);
    case 2: return QRect(areaRight, -height, width, height);
    case 3: return QRect(areaRight, final.top(), width, height);
    case 4: return QRect(areaRight, areaBottom, width, height);
    case 5: return QRect(final.left(), areaBottom, width, height);
    case 6: return QRect(-width, areaBottom, width, height);
    case 7: return QRect(-width, final.top(), width, height);
    case 8: return QRect(-width, -height, width, height);
    case 9: return QRect(final.topLeft(), input.minimumWindow);
    default: return final;
    }
}

QList<AboutAnimationFrame> AboutOpeningFrames(const AboutAnimationInput &input)
{
    const QRect &final = input.finalGeometry;
    const QSize size = final.size();
    const QRect start = AboutOpeningStart(input);
    const int v = AboutVerticalStep;
    const int h = AboutHorizontalStep(final.left(), final.top(), v);
    int left = start.left();
    int top = start.top();

    QList<AboutAnimationFrame> frames;
    switch (input.kind) {
    case 0:
        for (int height = start.height() + 1; height < size.height(); ++height)
            frames << Frame(left, top, QSize(size.width(), height), 0);
        frames << AboutAnimationFrame{final, 0};
        return frames;
    case 1:
        // The strict test stops short of the final top. For example, final top 120 starting from
        // -300 gives -250 ... 100, and the appended final frame then lands on 120.
        while (top + v < final.top())
            frames << Frame(left, top += v, size);
        break;
    case 5:
        while (top - v > final.top())
            frames << Frame(left, top -= v, size);
        break;
    case 3:
        while (left - h > final.left())
            frames << Frame(left -= h, top, size);
        break;
    case 7:
        while (left + h < final.left())
            frames << Frame(left += h, top, size);
        break;
    case 2:
    case 8:  // downward, leftward for 2 and rightward for 8
        // Only the vertical distance ends the diagonal slides, so left may still be off when they
        // stop; the final frame snaps it into place.
        while (top + v < final.top()) {
            left += input.kind == 2 ? -h : h;
            frames << Frame(left, top += v, size);
        }
        break;
    case 4:
    case 6:  // upward, leftward for 4 and rightward for 6
        while (top - v > final.top()) {
            left += input.kind == 4 ? -h : h;
            frames << Frame(left, top -= v, size);
        }
        break;
    case 9: {
        const int growH = GrowHorizontalStep(size);
        int width = start.width();
        int height = start.height();
        // Stops as soon as either side would pass the full size; the final frame supplies whatever
        // is left.
        while (width + growH <= size.width() && height + AboutGrowVerticalStep <= size.height()) {
            width += growH;
            height += AboutGrowVerticalStep;
            frames << Frame(final.left(), final.top(), QSize(width, height));
        }
        break;
    }
    default:
        break;
    }
    frames << AboutAnimationFrame{final, 0};
    return frames;
}

QList<AboutAnimationFrame> AboutClosingFrames(int kind, const QRect &current, int screenHeight)
{
    QList<AboutAnimationFrame> frames;
    if (kind == 0) {
        for (int height = current.height() - 1; height >= 1; --height)
            frames << Frame(current.left(), current.top(), QSize(current.width(), height), 0);
        return frames;
    }
    int top = current.top();
    // The do-while yields at least one frame even when the window already stands below the screen.
    // For example, a top of 500 with a screen height of 1080 gives tops 550 ... 1100.
    do {
        top += AboutVerticalStep;
        frames << Frame(current.left(), top, current.size());
    } while (screenHeight > top);
    return frames;
}

}  // namespace quillet
