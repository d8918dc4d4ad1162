// The warning of a changed program file: its texts in both languages, Exit as the
// default and Escape's answer, Continue only by a deliberate click, and no answer kept.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/TfrmSelfCheck.h"
#include "core/text/Language.h"
#include "ui/GradientCaption.h"

using namespace quillet;

namespace {

// The path is only shown in the warning and never opened; texts() expects it as one whole line of
// the label.
const QString path = QStringLiteral("/usr/bin/quillet");

// Does `act` to the warning as soon as it is open.
void WhenWarningOpens(std::function<void(TfrmSelfCheck *)> act)
{
    // A zero timer fires only once an event loop runs, so WhenWarningOpens must be called before
    // the call that opens the warning; when it fires, that warning is the active modal widget.
    QTimer::singleShot(0, qApp, [act] {
        auto *window = qobject_cast<TfrmSelfCheck *>(QApplication::activeModalWidget());
        if (!window) {
            QFAIL("no warning is open");
            return;
        }
        act(window);
        // Whatever the test did, the warning must not stay open.
        if (window->isVisible())
            window->done(QDialog::Accepted);
    });
}

}  // namespace

class TestSelfCheckWindow : public QObject {
    Q_OBJECT

private slots:
    // Resets to English after every test, so a Russian row does not carry over into the next test.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("continueCaption");
        QTest::addColumn<QString>("exitCaption");
        QTest::newRow("English") << int(English) << "Program file changed"
                                 << "The program file differs from the one that was built:" << "Continue" << "Exit";
        QTest::newRow("Russian") << int(Russian) << "Файл программы изменён"
                                 << "Файл программы отличается от того, что был собран:" << "Продолжить" << "Выход";
    }
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        QFETCH(QString, continueCaption);
        QFETCH(QString, exitCaption);
        // The language is switched before the window is made.
        LanguageSwitch::Instance().SetLanguage(Language(language));
        TfrmSelfCheck window(path);
        window.show();
        QCOMPARE(window.captionText(), title);
        // The label's text, split on newlines: the first line is the fixed sentence, and the path
        // must appear as a line of its own.
        const QStringList lines = window.lblTitle->text().split(u'\n');
        QCOMPARE(lines.first(), firstLine);
        QVERIFY(lines.contains(path));
        QCOMPARE(window.continueButton()->text(), continueCaption);
        QCOMPARE(window.exitButton()->text(), exitCaption);
        QVERIFY(window.continueButton()->isVisible());
        QVERIFY(!window.continueButton()->toolTip().isEmpty());
        QVERIFY(!window.exitButton()->toolTip().isEmpty());
        // Both buttons whole inside the window, the warning icon beside the text.
        for (QAbstractButton *button : {window.continueButton(), window.exitButton()}) {
            // The button's rectangle in the window's coordinates must lie inside the window, and
            // its width must be at least its size hint, so the caption is not clipped.
            const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY(window.rect().contains(place));
            QVERIFY(button->sizeHint().width() <= button->width());
        }
        QVERIFY(!window.imgIcon->pixmap().isNull());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("action");
        // goesOn is the value AskToContinue must return for that action.
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("Continue") << "continue" << true;
        QTest::newRow("Exit") << "exit" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Enter takes the default, Exit") << "enter" << false;
    }
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, goesOn);
        // Set up before the call below, which does not return until the warning is answered.
        WhenWarningOpens([action](TfrmSelfCheck *window) {
            QVERIFY(window->isModal());
            QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            if (action == QLatin1String("continue")) {
                QTest::mouseClick(window->continueButton(), Qt::LeftButton);
            } else if (action == QLatin1String("exit")) {
                QTest::mouseClick(window->exitButton(), Qt::LeftButton);
            } else {
                // Key events go to the active window, so it is activated and waited for first.
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
                // The key is sent to the label, not to a button, so Escape and Return reach the
                // dialog's own handling rather than a focused button.
                QTest::keyClick(window->lblTitle, action == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
            }
            QVERIFY2(!window->isVisible(), "the warning stayed open");
        });
        // goesOn is true only for Continue; Exit, Escape and Return all give false.
        QCOMPARE(TfrmSelfCheck::AskToContinue(path), goesOn);
    }

    // The choice holds for one start: the next warning asks again, Exit by default.
    void choiceIsNotKept()
    {
        WhenWarningOpens([](TfrmSelfCheck *window) { QTest::mouseClick(window->continueButton(), Qt::LeftButton); });
        QVERIFY(TfrmSelfCheck::AskToContinue(path));
        bool asked = false;
        WhenWarningOpens([&asked](TfrmSelfCheck *window) {
            asked = true;
            // Casts to QPushButton to read isDefault; Exit must be the default again on the second
            // warning.
            QVERIFY(static_cast<QPushButton *>(window->exitButton())->isDefault());
            QTest::mouseClick(window->exitButton(), Qt::LeftButton);
        });
        QVERIFY(!TfrmSelfCheck::AskToContinue(path));
        // Proves the second call opened a warning rather than returning the first answer kept from
        // before.
        QVERIFY(asked);
    }
};

// The warning is a widget, so QTEST_MAIN provides the QApplication it needs.
QTEST_MAIN(TestSelfCheckWindow)
#include "tst_selfcheckwindow.moc"
