// Quillet: the width and height of the image files of a folder.
//
// Start-up: the command line and the graphical session, title, settings, the
// single-instance rule, the splash, the start sound, the failure handler, the main
// window and the message loop. Closing the main window ends the loop and the program;
// nothing is written to the settings file at exit.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>
#include <QTimer>

#include "app/ApplicationIcon.h"
#include "app/DisplayStart.h"
#include "app/StartupTexts.h"
#include "app/TfrmLoading.h"
#include "app/TfrmRunning.h"
#include "app/TfrmSelfCheck.h"
#include "app/failure/QuilletApplication.h"
#include "app/failure/tExceptClass.h"
#include "core/integrity/SelfCheck.h"
#include "core/settings/Settings.h"
#include "core/startup/StartArguments.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/instance/InstanceBus.h"
#include "platform/instance/SingleInstance.h"
#include "platform/sounds/Sounds.h"
#include "ui/Hints.h"
#include "ui/Look.h"
#include "ui/messages/KavoMessages.h"
#include "windows/mainwindow/TfrmQuillet.h"

using namespace quillet;

namespace {

void Print(std::FILE *stream, const QString &text) { std::fputs(text.toLocal8Bit().constData(), stream); }

std::string WorkingFolder()
{
    const QByteArray folder = QFile::encodeName(QDir::currentPath());
    return folder.toStdString();
}

}  // namespace

int main(int argc, char **argv)
{
    const StartArguments start = ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (start.What) {
    case StartArguments::ShowHelp:
        Print(stdout, StartUsage());
        return 0;
    case StartArguments::ShowVersion:
        Print(stdout, StartVersion());
        return 0;
    case StartArguments::SelfCheck: {
        const IntegrityVerdict verdict = CheckRunningProgram();
        Print(stdout, SelfCheckReport(verdict, RunningProgramPath()) + u'\n');
        if (verdict.intact())
            return 0;
        // Code that differs from what was built runs no further, not even the static
        // destructors that a return from main would call.
        std::fflush(stdout);
        std::_Exit(1);
    }
    case StartArguments::BadUsage:
        Print(stderr, QStringLiteral("quillet: %1\nTry “quillet --help” for more information.\n").arg(start.Error));
        return 2;
    case StartArguments::Run:
        break;
    }
    StartPlace place;
    if (!start.Path.empty()) {
        place = ResolveStartPlace(start.Path, WorkingFolder());
        if (!place.Error.isEmpty()) {
            Print(stderr, QStringLiteral("quillet: %1\n").arg(place.Error));
            return 2;
        }
    }
    // Without a screen Qt would abort with a core dump; say what is missing instead.
    if (!HasGraphicalSession()) {
        Print(stderr, NoGraphicalSessionMessage() + u'\n');
        return 1;
    }

    // Our windows place themselves, which only X11 lets a program do (XWayland on a
    // Wayland desktop); Wayland itself is the fallback where a Wayland session is named
    // (without one, its library would only add its own complaint to ours).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");

    // Qt sees no argument of ours: none of its own options can take a folder's name.
    int qtArgc = 1;
    DisplayStart displayStart;  // a display that does not answer: one line, exit status 1
    QuilletApplication app(qtArgc, argv);
    displayStart.Done();
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(ProgramVersion());
    // The desktop matches our windows to our menu entry (its icon, its name), which is
    // named by the program's one reverse-DNS name, its D-Bus name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(InstanceService));
    InstallApplicationIcon();
    RegisterCursors();

    LoadSettings();
    const Settings &settings = Settings::Instance();
    if (settings.RunOne()) {
        try {
            if (!ClaimSingleInstance(QString::fromLatin1(SingleInstanceName), 32)) {
                // A folder or file goes to the running copy, which comes forward.
                if (!place.Folder.empty() &&
                    HandToRunningCopy(QByteArray::fromStdString(place.Folder + place.FileName))) {
                    ReleaseCursors();
                    return 0;
                }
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

    // The program's file against the digest the build sealed into it; a changed file
    // starts only when the user says so, this time.
    if (!CheckRunningProgram().intact() && !TfrmSelfCheck::AskToContinue(RunningProgramPath())) {
        ReleaseCursors();
        return 1;
    }

    auto *splash = new TfrmLoading;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    if (settings.Beep())
        PlayResourceSound(ResourceSound::Start);

    tExceptClass failureHandler;
    app.InstallFailureHandler(&failureHandler);
    InstallWindowPalette();
    InstallTooltipStyle();

    int result = 0;
    {
        TfrmQuillet mainWindow;
        if (!place.Folder.empty())
            mainWindow.ShowPlace(place.Folder, place.FileName);
        // Later copies hand their folders over to this one.
        InstanceBus bus;
        QObject::connect(&bus, &InstanceBus::openRequested, &mainWindow, [&mainWindow](const QByteArray &path) {
            const StartPlace handed = ResolveStartPlace(path.toStdString(), "/");
            if (handed.Error.isEmpty())
                mainWindow.ShowPlace(handed.Folder, handed.FileName);
            mainWindow.setWindowState((mainWindow.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            mainWindow.show();
            mainWindow.raise();
            mainWindow.activateWindow();
        });
        if (settings.RunOne())
            bus.Publish();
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
