#pragma once
// Short sounds: the program's own WAV sounds and the desktop's event sounds, played
// through libcanberra without waiting. Fire and forget: a new sound cuts off one still
// playing. Where there is no sound server or device nothing plays, nothing is printed
// and the functions return false at once.

#include <QString>

namespace quillet {

enum class ResourceSound {
    Start,           // start-up, when the Beep option is on
    Alert,           // the cautious question (message kind 4: leaving the program)
    About,           // the about window opens
    AlreadyRunning,  // the notice of a second running copy
};

// The desktop's event sounds, numbered as SystemBeep takes them.
enum SystemSound : int {
    ssBeep = 0,         // "bell"
    ssInformation = 1,  // "dialog-information"
    ssWarning = 2,      // "dialog-warning"
    ssError = 3,        // "dialog-error"
    ssQuestion = 4,     // "dialog-question"
    ssDefault = 5,      // "bell"
};

// True when the sound system accepted the sound.
bool PlayResourceSound(ResourceSound sound);

// Plays a desktop event sound; numbers outside 0..5 play the default sound.
bool SystemBeep(int systemSound);

// The sound of a message window of the given MessageKind (0 to 8); false for others.
bool PlayMessageSound(int messageKind);

// The private file that holds a copy of the sound's WAV data for the sound server,
// written once per run: under $XDG_RUNTIME_DIR/Quillet/sounds, or
// ~/.cache/Quillet/sounds when the runtime folder is missing or not private. The
// folder is 0700, the file 0600. Empty when no private place can be made.
QString SoundCacheFile(ResourceSound sound);

}  // namespace quillet
