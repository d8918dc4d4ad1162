// Placeholder until the message window lands: answers "no" to everything.
#include "ui/messages/KavoMessages.h"

namespace quillet {

bool ShowMessageBox(const QString &, int, bool) { return false; }
bool ShowMessageOver(QWidget *, const QString &, int, bool) { return false; }
bool ShowMessageAt(const OwnerFrame &, const QString &, int, bool) { return false; }
bool ConfirmExit(QWidget *) { return false; }
bool LastMessageAnswer() { return false; }

}  // namespace quillet
