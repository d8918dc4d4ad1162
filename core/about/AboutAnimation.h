#pragma once
// The ten ways the About window arrives and leaves, worked out as a list of window
// geometries that the window plays one by one. Pure arithmetic, so that every kind can
// be checked without a screen.

#include <QList>
#include <QRect>
#include <QSize>

namespace quillet {

// 0 unrolls downward in place, 1 slides down from above, 2 from the top right, 3 from the
// right, 4 from the bottom right, 5 up from below, 6 from the bottom left, 7 from the
// left, 8 from the top left, 9 grows from the smallest window.
constexpr int AboutAnimationKinds = 10;

// The vertical step of every sliding kind, and of kind 9's opening.
constexpr int AboutVerticalStep = 50;
constexpr int AboutGrowVerticalStep = 5;
// The pause between two steps; kind 0 unrolls and folds without pauses.
constexpr int AboutStepMilliseconds = 50;

// The kind chosen by the clock: the seconds of the current time, modulo 10.
int AboutAnimationKindForSecond(int second);

// Whether the kind opens over the owner (0 and 9) rather than in the work area's centre.
bool AboutKindOpensOverOwner(int kind);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

// The horizontal step that keeps a diagonal slide on course: final left / final top x
// vertical step. A final top of 0 (a work area or owner no taller than the window) has
// no such ratio, and a step of 0 would never bring a sideways slide home: both take
// the vertical step instead.
int AboutHorizontalStep(int finalLeft, int finalTop, int verticalStep);

struct AboutAnimationFrame {
    QRect geometry;
    int pauseMs = AboutStepMilliseconds;  // wait after showing this frame
};

struct AboutAnimationInput {
    int kind = 0;
    QRect finalGeometry;    // where the window settles, at its full size
    QSize workArea;         // its width and height double as its right and bottom
    QSize minimumWindow;    // the smallest window the frame can draw (kind 9)
    int screenHeight = 0;   // closing slides down until the window leaves the screen
};

// Where the window stands before the opening begins.
QRect AboutOpeningStart(const AboutAnimationInput &input);

// Every geometry of the opening after the start, ending exactly at the final geometry.
QList<AboutAnimationFrame> AboutOpeningFrames(const AboutAnimationInput &input);

// Every geometry of the closing from `current`: kind 0 folds up to a height of 1, the
// others slide down by the vertical step until the top reaches the screen's height.
QList<AboutAnimationFrame> AboutClosingFrames(int kind, const QRect &current, int screenHeight);

}  // namespace quillet
