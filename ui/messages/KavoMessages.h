#pragma once
// The program's own message window: notices, errors and questions with their icons,
// buttons and sounds. Every call returns the answer: true only for the left button.

#include <cstdint>

#include <QString>

#include "core/window/WindowPlacement.h"

class QWidget;

namespace quillet {

// 0 notice, 1 error, 3 yes/no question, 4 the exit question; 2 and 5..8 as
// LookOfMessageKind in TfrmKavoMsg.cpp says.
enum MessageKind : std::uint8_t {
    mkInformation = 0, mkError = 1, mkWarningYesCancel = 2, mkQuestion = 3, mkExitQuestion = 4,
    mkRedCancel = 5, mkRedClose = 6, mkFuchsiaQuestion = 7, mkFuchsiaCancel = 8,
};

// Centred on the work area.
bool ShowMessageBox(const QString &text, int kind, bool stayOnTop = false);
// Centred over window (on the work area when window is null).
bool ShowMessageOver(QWidget *window, const QString &text, int kind, bool stayOnTop = false);
// Centred over a frame the caller gives; a Height of 0 centres on the work area.
bool ShowMessageAt(const OwnerFrame &frame, const QString &text, int kind, bool stayOnTop = false);
// The exit question over the main window.
bool ConfirmExit(QWidget *mainWindow);

// The answer of the last message (cleared when a message opens).
bool LastMessageAnswer();

// The text of the exit question in a language (0 English, 1 Russian).
QString ExitQuestionText(int languageIndex);

}  // namespace quillet
