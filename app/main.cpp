// Quillet: the width and height of the image files of a folder.
//
// Start-up: title, settings, the single-instance rule, the splash, the start sound, the
// failure handler, the main window and the message loop. Closing the main window ends
// the loop and the program; nothing is written to the settings file at exit.

#include <QTimer>

#include "app/StartupTexts.h"
#include "app/TfrmLoading.h"
#include "app/TfrmRunning.h"
#include "app/failure/QuilletApplication.h"
#include "app/failure/tExceptClass.h"
#include "core/settings/Settings.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/instance/SingleInstance.h"
#include "platform/sounds/Sounds.h"
#include "ui/Hints.h"
#include "ui/Look.h"
#include "ui/messages/KavoMessages.h"
#include "windows/mainwindow/TfrmQuillet.h"

using namespace quillet;

int main(int argc, char **argv)
{
    // Our windows place themselves, which only X11 lets a program do (XWayland on a
    // Wayland desktop); Wayland itself is the fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");

    QuilletApplication app(argc, argv);  // command-line arguments are not read
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    RegisterCursors();

    LoadSettings();
    if (RunOne) {
        try {
            if (!ClaimSingleInstance(QString::fromLatin1(SingleInstanceName), 32)) {
                TfrmRunning::ShowNotice();
                ReleaseCursors();
                return 0;
            }
        } catch (const SingleInstanceError &error) {
            ShowMessageBox(QString::fromLatin1(error.what()), mkError);
            ReleaseCursors();
            return 1;
        }
    }

    auto *splash = new TfrmLoading;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    if (Beep)
        PlayResourceSound(ResourceSound::Start);

    tExceptClass failureHandler;
    app.InstallFailureHandler(&failureHandler);
    InstallWindowPalette();
    InstallTooltipStyle();

    int result = 0;
    {
        TfrmQuillet mainWindow;
        QObject::connect(&mainWindow, &TfrmQuillet::firstActivated, splash, [splash] {
            splash->hide();
            splash->deleteLater();
        });
        mainWindow.show();
        mainWindow.activateWindow();
        result = QApplication::exec();
        app.InstallFailureHandler(nullptr);
    }
    ReleaseCursors();
    return result;
}
