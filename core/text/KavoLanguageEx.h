#pragma once
// Texts that many windows share, and the rules that compose captions and hints from
// shared pieces. Each window keeps its own texts in one place of its own.

#include "core/text/BilingualText.h"

namespace quillet {

struct ButtonTexts {
    BilingualText caption;
    BilingualText hint;
};

struct SharedTexts {
    BilingualText buttonHintPrefix;  // " click here to "
    ButtonTexts exitButton;
    ButtonTexts closeButton;
    ButtonTexts cancelButton;
    ButtonTexts continueButton;
    BilingualText no;
    BilingualText yes;
    BilingualText set;  // option states
    BilingualText reset;
    BilingualText quotedNo;  // “NO”
    BilingualText quotedYes;
    // Hints of the OK-style and cancel-style buttons of dialogs.
    BilingualText saveChangesHint;
    BilingualText discardChangesHint;
    BilingualText takeMarksHint;
    BilingualText dropMarksHint;
};

const SharedTexts &KavoLanguageEx();

// A button's hint: " click here to " + action, language by language.
BilingualText ButtonHint(const BilingualText &action);

// "Viewing" -> "Viewing with...": the caption (or hint) of a command that asks which
// program to use.
BilingualText WithProgram(const BilingualText &text);

// The hint of an on/off option's toggle, naming the value a click will set:
// " click here to set  “NO” |" while the option is on, "... “YES” |" while it is off.
BilingualText OptionToggleHint(bool optionIsOn);

}  // namespace quillet
