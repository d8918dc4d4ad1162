#pragma once
// A machine for the chooser tests: a home folder with a few folders on a root volume
// read from a mount table of our own, and an answering hand for message windows.

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "tests/support/FakeMountTable.h"
#include "ui/KavoBitBtn.h"
#include "ui/messages/TfrmKavoMsg.h"

namespace quillet::test {

struct ChooserMachine : FakeMountTable {
    ChooserMachine()
        : FakeMountTable({"home/Pictures", "home/Pictures/Holidays", "home/Pictures/Holidays/2024",
                          "home/Pictures/Scans", "home/Music", "home/Documents"})
    {
    }
};

// Answers the next message window with its left button (Yes, OK) or its right one, and
// keeps its text.
inline void AnswerNextMessage(bool left, QString *text = nullptr)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, left, text] {
        auto *message = qobject_cast<TfrmKavoMsg *>(QApplication::activeModalWidget());
        if (!message || !message->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (text)
            *text = message->lblTitle->text();
        if (left && message->btnOk->isVisible())
            message->btnOk->click();
        else
            message->btnClose->click();
    });
    timer->start();
}

// Runs act on the next modal window of type Window once it shows.
template <typename Window>
void WhenModalShows(std::function<void(Window *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, act] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(window);
    });
    timer->start();
}

}  // namespace quillet::test
