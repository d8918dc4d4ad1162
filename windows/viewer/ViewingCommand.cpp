/*
 * Carries out the action ViewingActionFor picks for the file: nothing, an open through the
 * desktop, or an error box with the missing-file text.
 */
#include "windows/viewer/ViewingCommand.h"

#include "core/viewer/PictureFile.h"
#include "core/viewer/ViewerTexts.h"
#include "platform/shell/ShellOpen.h"
#include "ui/messages/KavoMessages.h"

namespace quillet {

void ViewWithAssociatedProgram(const std::string &file)
{
    switch (ViewingActionFor(file)) {
    case ViewingAction::Nothing: break;
    // Any result of ShellOpen is ignored, so a failed open is not reported.
    case ViewingAction::Open: ShellOpen(file); break;
    case ViewingAction::ReportMissing:
        ShowMessageBox(ViewerTexts().sourceFileNotFound.text(), mkError);
        break;
    }
}

}  // namespace quillet
