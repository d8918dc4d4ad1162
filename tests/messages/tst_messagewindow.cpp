/*
 * Tests the message window TfrmKavoMsg and the calls that open it: ShowMessageBox, ShowMessageOver
 * and ConfirmExit. Rows per message kind check the icon, the visibility of the Yes button, button
 * captions in both languages, and the title's colour and font. Other tests check the answers from
 * buttons, Esc and the caption close button, size and placement rules, the stay-on-top flag, and
 * the exit question. Modal messages are driven by WhenMessageOpens, which has to be called before
 * the blocking call. cleanup restores English after each function because several tests switch to
 * Russian.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <functional>

#include "core/text/Language.h"
#include "ui/GradientCaption.h"
#include "ui/KavoBitBtn.h"
#include "ui/WindowKit.h"
#include "ui/messages/KavoMessages.h"
#include "ui/messages/TfrmKavoMsg.h"

using namespace quillet;

// Declaring the enum as a metatype lets it be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(QStyle::StandardPixmap)

namespace {

// Does `act` to the message window as soon as the next message is open.
void WhenMessageOpens(std::function<void(TfrmKavoMsg *)> act)
{
    // A zero timer fires only after control is back in an event loop; the message's modal loop is
    // the next one to run, so by then the active modal widget is the message.
    QTimer::singleShot(0, qApp, [act] {
        auto *window = qobject_cast<TfrmKavoMsg *>(QApplication::activeModalWidget());
        if (!window) {
            QFAIL("no message window is open");
            return;
        }
        act(window);
    });
}

// Both pixmaps are converted to one format so QCOMPARE compares pixels rather than formats.
QImage Picture(const QPixmap &pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

QAbstractButton *CaptionCloseButton(TfrmKavoMsg *window)
{
    // The caption's first visible button is taken as its close button.
    for (QAbstractButton *button : window->caption()->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

int ExpectedWidth(const TfrmKavoMsg &window)
{
    // The width is the label plus 48 on the left, 8 on the right and four border widths, but never
    // below 218.
    return qMax(218, 48 + window.lblTitle->width() + 8 + 4 * TfrmKavoMsg::SystemBorderSize);
}

int ExpectedHeight(const TfrmKavoMsg &window)
{
    // The height is the caption, 10, the label and 40 for the buttons plus four border widths, but
    // never below 114.
    return qMax(114, window.caption()->sizeHint().height() + 10 + window.lblTitle->height() + 40
                         + 4 * TfrmKavoMsg::SystemBorderSize);
}

// Carriage returns and a tab exercise the line-break handling and tab indenting, and the three
// lines make the window grow past both minimums.
const QString longText = QStringLiteral(
    "The folder could not be read to its end because one of its files\r\n"
    "\tis locked by another program.\r\n"
    "Please close that program and try again.");

}  // namespace

class TestMessageWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillet")); }
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStyle::StandardPixmap>("icon");
        QTest::addColumn<bool>("leftButton");
        QTest::addColumn<QString>("rightCaption");
        QTest::addColumn<QString>("rightCaptionRussian");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("points");  // 0: 16-pixel normal text
        QTest::addColumn<bool>("bold");
        const QColor blue(0, 0, 0xFF), red(0xFF, 0, 0), fuchsia(0xFF, 0, 0xFF);
        // Columns: kind, standard icon, whether the Yes button shows, the right button's English
        // and Russian captions, the title colour, the font size and boldness.
        QTest::newRow("0 notice") << 0 << QStyle::SP_MessageBoxInformation << false << "Close" << "Закрыть" << blue << 0 << false;
        QTest::newRow("1 error") << 1 << QStyle::SP_MessageBoxCritical << false << "Close" << "Закрыть" << blue << 0 << false;
        QTest::newRow("2 warning") << 2 << QStyle::SP_MessageBoxWarning << true << "Cancel" << "Отменить" << blue << 0 << false;
        QTest::newRow("3 question") << 3 << QStyle::SP_MessageBoxQuestion << true << "No" << "Нет" << blue << 0 << false;
        QTest::newRow("4 exit question") << 4 << QStyle::SP_MessageBoxQuestion << true << "Cancel" << "Отменить" << red << 14 << true;
        QTest::newRow("5") << 5 << QStyle::SP_MessageBoxWarning << false << "Cancel" << "Отменить" << red << 24 << true;
        QTest::newRow("6") << 6 << QStyle::SP_MessageBoxWarning << false << "Close" << "Закрыть" << red << 24 << true;
        QTest::newRow("7") << 7 << QStyle::SP_MessageBoxQuestion << true << "No" << "Нет" << fuchsia << 14 << true;
        QTest::newRow("8") << 8 << QStyle::SP_MessageBoxWarning << false << "Cancel" << "Отменить" << fuchsia << 14 << true;
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QStyle::StandardPixmap, icon);
        QFETCH(bool, leftButton);
        QFETCH(QString, rightCaption);
        QFETCH(QString, rightCaptionRussian);
        QFETCH(QColor, colour);
        QFETCH(int, points);
        QFETCH(bool, bold);

        // The last argument is the stay-on-top flag; the window is built with no owner.
        TfrmKavoMsg window(OwnerFrame{}, QStringLiteral("A message"), kind, false);
        // The window is shown first, since isVisible is false for any child of a window that is
        // not shown.
        window.show();
        QCOMPARE(window.btnOk->isVisible(), leftButton);
        QCOMPARE(window.btnOk->text(), QStringLiteral("Yes"));
        QCOMPARE(window.btnClose->text(), rightCaption);
        QCOMPARE(window.btnClose->toolTip(), QStringLiteral(" click here to close "));
        QCOMPARE(Picture(window.imgIcon->pixmap()),
                 Picture(window.style()->standardIcon(icon, nullptr, &window).pixmap(32, 32)));
        QCOMPARE(window.lblTitle->palette().color(QPalette::WindowText), colour);
        const QFont font = window.lblTitle->font();
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.bold(), bold);
        if (points == 0)
            QCOMPARE(font.pixelSize(), 16);
        else
            QCOMPARE(font.pointSize(), points);

        // Switching languages while the window is open retranslates its buttons and tooltip.
        LanguageSwitch::Instance().SetLanguage(Russian);
        QCOMPARE(window.btnOk->text(), QStringLiteral("Да"));
        QCOMPARE(window.btnClose->text(), rightCaptionRussian);
        QCOMPARE(window.btnClose->toolTip(), QStringLiteral(" нажмите здесь, чтобы закрыть "));
    }

    void answers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("left button") << 3 << "left" << true;
        QTest::newRow("right button") << 3 << "right" << false;
        QTest::newRow("Esc") << 3 << "escape" << false;
        QTest::newRow("title bar close") << 3 << "caption close" << false;
        QTest::newRow("exit question, yes") << 4 << "left" << true;
        QTest::newRow("notice closed") << 0 << "right" << false;
        QTest::newRow("error, Esc") << 1 << "escape" << false;
    }

    void answers()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(bool, answer);
        // A "yes" left over from an earlier message must not leak into this one.
        WhenMessageOpens([](TfrmKavoMsg *window) { window->btnOk->click(); });
        QVERIFY(ShowMessageBox(QStringLiteral("Before"), mkQuestion));

        WhenMessageOpens([action](TfrmKavoMsg *window) {
            if (action == QLatin1String("left")) {
                QTest::mouseClick(window->btnOk, Qt::LeftButton);
            } else if (action == QLatin1String("right")) {
                QTest::mouseClick(window->btnClose, Qt::LeftButton);
            } else if (action == QLatin1String("escape")) {
                // The key only reaches the window once it is active, hence the wait before sending
                // Esc.
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
                QTest::keyClick(window->lblTitle, Qt::Key_Escape);
            } else {
                QAbstractButton *close = CaptionCloseButton(window);
                QVERIFY(close);
                QTest::mouseClick(close, Qt::LeftButton);
            }
            // Whatever the test did, the message must not stay open.
            if (window->isVisible())
                window->done(QDialog::Accepted);
        });
        QCOMPARE(ShowMessageBox(QStringLiteral("Question?"), kind), answer);
        // LastMessageAnswer has to agree with the value ShowMessageBox returned.
        QCOMPARE(LastMessageAnswer(), answer);
    }

    void sizing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("minimum");
        QTest::newRow("short") << QStringLiteral("Done.") << 0 << true;
        // Empty text and a short text both end at the 218 x 114 minimum.
        QTest::newRow("empty") << QString() << 0 << true;
        QTest::newRow("long with line breaks") << longText << 1 << false;
        QTest::newRow("exit question") << ExitQuestionText(English) << 4 << false;
    }

    void sizing()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, minimum);
        TfrmKavoMsg window(OwnerFrame{}, text, kind, false);
        window.show();
        QCOMPARE(window.size(), QSize(ExpectedWidth(window), ExpectedHeight(window)));
        if (minimum) {
            QCOMPARE(window.size(), QSize(218, 114));
        } else {
            QVERIFY(window.width() > 218);
            QVERIFY(window.height() > 114);
            // The label is taller than two lines, so the line breaks were kept.
            QVERIFY(window.lblTitle->height() > 2 * window.lblTitle->fontMetrics().height());
        }
        // The buttons sit in the bottom-right corner, under the text.
        const QRect panel = window.pnlGeneralPanel->rect();
        QCOMPARE(window.pnlButton->geometry().bottomRight(), panel.bottomRight());
        QVERIFY(window.pnlButton->y() >= window.lblTitle->geometry().bottom());
        QVERIFY(window.lblTitle->geometry().right() < panel.right());
        // Centred in the work area.
        const QRect area = WorkAreaOf(&window);
        // The expected position uses only the work area's width and height, not its origin.
        QCOMPARE(window.pos(), QPoint((area.width() - window.width()) / 2, (area.height() - window.height()) / 2));

        // Russian captions do not change the size: only the text does.
        const QSize english = window.size();
        window.close();
        LanguageSwitch::Instance().SetLanguage(Russian);
        TfrmKavoMsg russian(OwnerFrame{}, text, kind, false);
        russian.show();
        QCOMPARE(russian.size(), english);
    }

    void tabsIndent()
    {
        TfrmKavoMsg plain(OwnerFrame{}, QStringLiteral("and Exit"), 0, false);
        TfrmKavoMsg tabbed(OwnerFrame{}, QStringLiteral("\tand Exit"), 0, false);
        plain.show();
        tabbed.show();
        // A leading tab widens the label by at least four average character widths.
        QVERIFY(tabbed.lblTitle->width() >= plain.lblTitle->width() + 4 * plain.lblTitle->fontMetrics().averageCharWidth());
        // Both CRLF and a lone CR become LF; the tab is kept.
        QCOMPARE(TfrmKavoMsg::DisplayText(QStringLiteral("a\r\n\tb\rc")), QStringLiteral("a\n\tb\nc"));
    }

    void placing_data()
    {
        QTest::addColumn<QSize>("ownerSize");
        QTest::addColumn<bool>("overOwner");
        // For a 600 x 400 owner at (40, 30) and a 218 x 114 window: (40 + 191, 30 + 143) = (231,
        // 173).
        QTest::newRow("over a larger window") << QSize(600, 400) << true;
        QTest::newRow("a smaller window: the work area") << QSize(150, 100) << false;
    }

    void placing()
    {
        QFETCH(QSize, ownerSize);
        QFETCH(bool, overOwner);
        QWidget owner;
        owner.setWindowFlags(Qt::FramelessWindowHint);
        owner.setGeometry(QRect(QPoint(40, 30), ownerSize));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPoint seen;
        QSize size;
        WhenMessageOpens([&](TfrmKavoMsg *window) {
            seen = window->pos();
            size = window->size();
            // reject makes ShowMessageOver return false, which the QVERIFY below expects.
            window->reject();
        });
        QVERIFY(!ShowMessageOver(&owner, QStringLiteral("Over the owner"), mkInformation));
        const QRect area = WorkAreaOf(&owner);
        const QPoint expected = overOwner
            ? QPoint(40 + (ownerSize.width() - size.width()) / 2, 30 + (ownerSize.height() - size.height()) / 2)
            : QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        QCOMPARE(seen, expected);
    }

    void stayOnTop()
    {
        TfrmKavoMsg onTop(OwnerFrame{}, QStringLiteral("x"), 0, true);
        TfrmKavoMsg plain(OwnerFrame{}, QStringLiteral("x"), 0, false);
        // Only the constructor's last argument sets the stay-on-top hint.
        QVERIFY(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void confirmExit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << int(English)
                                 << QStringLiteral("Are you sure do you want to close this application\n\t     and Exit from program?");
        QTest::newRow("Russian") << int(Russian)
                                 << QStringLiteral("Вы действительно хотите закрыть это приложение\n\t        и выйти из программы?");
    }

    void confirmExit()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        LanguageSwitch::Instance().SetLanguage(language);
        QString shown;
        int kind = -1;
        // The starting values are ones the test rejects, so a handler that never ran fails the
        // checks below.
        bool onTop = true;
        WhenMessageOpens([&](TfrmKavoMsg *window) {
            shown = window->lblTitle->text();
            kind = window->kind();
            onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            window->btnOk->click();
        });
        // ConfirmExit returns true once Yes has been clicked.
        QVERIFY(ConfirmExit(nullptr));
        QCOMPARE(shown, text);
        QCOMPARE(kind, int(mkExitQuestion));
        QVERIFY(!onTop);
    }
};

// QTEST_MAIN creates the application object that the modal messages and the zero timers need.
QTEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
