// Shows the kit's demo window: quillet_kit_demo [ru]
#include <QApplication>

#include "KitDemoWindow.h"
#include "core/text/Language.h"
#include "ui/Hints.h"
#include "ui/WindowKit.h"

// Passing "ru" as the first argument switches to Russian before the window exists, so its first
// show already uses the Russian texts.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillet::InstallTooltipStyle();
    if (argc > 1 && QByteArray(argv[1]) == "ru")
        quillet::LanguageSwitch::Instance().SetLanguage(quillet::Russian);
    // About requests from the window only log a line here.
    quillet::AboutHook = [] { qInfo("About"); };
    quillet::KitDemoWindow window;
    window.show();
    return app.exec();
}
