// The keyboard shortcuts window: its size and Close button per language, its column
// widths, the shading of every second row, and its look in both languages.

#include <QtTest>

#include <QHeaderView>
#include <QTreeWidget>

#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/WidgetPictures.h"
#include "ui/KavoBitBtn.h"
#include "ui/TextMeasure.h"
#include "ui/WindowKit.h"
#include "windows/keyboard/TfrmK_B_D.h"

using namespace quillet;

namespace {
// A main window large enough to hold the keyboard window.
const OwnerFrame mainWindow{100, 50, 600, 800};
}  // namespace

class TestKeyboardWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Language 0 and the Line option on are the state every test starts from; shading() turns
        // Line off.
        LanguageSwitch::Instance().SetLanguage(0);
        Settings::Instance().setOptions({.Line = true});
    }

    void sizeAndButton_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("button");
        // The expected size is width + BorderExtra() by 262 + BorderExtra(); the Close button's
        // place and width differ between the languages.
        QTest::newRow("English") << 0 << 434 << QRect(18, 4, 70, 25);
        QTest::newRow("Russian") << 1 << 505 << QRect(8, 4, 80, 25);
    }
    void sizeAndButton()
    {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(QRect, button);
        LanguageSwitch::Instance().SetLanguage(language);
        TfrmK_B_D window(mainWindow);
        QCOMPARE(window.size(), QSize(width + BorderExtra(), 262 + BorderExtra()));
        // Centred on mainWindow, whose four numbers the formula reads as left 100, top 50, height
        // 600 and width 800; for English w = 434 + BorderExtra(), so x = 100 + (800 − w) / 2.
        QCOMPARE(window.pos(), QPoint(100 + (800 - window.width()) / 2, 50 + (600 - window.height()) / 2));
        QCOMPARE(window.closeButton()->geometry(), button);
        QCOMPARE(window.minimumSize(), QSize(123, 141));
        QVERIFY(window.isSizeable());
    }

    void columnsFitTheWidestTexts()
    {
        LanguageSwitch::Instance().SetLanguage(1);
        TfrmK_B_D window(mainWindow);
        QTreeWidget *list = window.listView();
        // The widths start from the header texts, take the widest text of each column, and get 7
        // and 13 pixels of margin, the same rule KeyboardColumnWidths follows.
        int key = TextWidthInFont(list->headerItem()->text(0), window.keyFont());
        int action = TextWidthInFont(list->headerItem()->text(1), window.actionFont());
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            key = qMax(key, TextWidthInFont(list->topLevelItem(row)->text(0), window.keyFont()));
            action = qMax(action, TextWidthInFont(list->topLevelItem(row)->text(1), window.actionFont()));
        }
        QCOMPARE(list->columnWidth(0), key + 7);
        QCOMPARE(list->columnWidth(1), action + 13);
        // Row 14 is the last of the fifteen rows.
        QCOMPARE(list->topLevelItem(14)->text(0), QStringLiteral("Shift+Ctrl+V"));
        QCOMPARE(list->headerItem()->text(0), QString::fromUtf8("Клавиша"));
    }

    // The background at the right end of the action column, where no text reaches.
    void shading_data()
    {
        QTest::addColumn<bool>("line");
        QTest::newRow("Line on") << true;
        QTest::newRow("Line off") << false;
    }
    void shading()
    {
        QFETCH(bool, line);
        Settings::Instance().setOptions({.Line = line});
        TfrmK_B_D window(mainWindow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTreeWidget *list = window.listView();
        const QImage picture = list->viewport()->grab().toImage();
        // Three pixels inside the right end of the action column, clamped to the grabbed picture's
        // width.
        const int x = list->columnWidth(0) + list->columnWidth(1) - 3;
        auto background = [&](int row) {
            const QRect cell = list->visualItemRect(list->topLevelItem(row));
            return picture.pixelColor(qMin(x, picture.width() - 1), cell.center().y());
        };
        const QColor plain(0xFF, 0xFF, 0xE1);
        QCOMPARE(background(0), plain);
        // Only the second row, index 1, is shaded grey, and only while Line is on; rows 0 and 2
        // keep the plain colour.
        QCOMPARE(background(1), line ? QColor(0xE3, 0xE3, 0xE3) : plain);
        QCOMPARE(background(2), plain);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Russian") << 1;
    }
    void pictures()
    {
        QFETCH(int, language);
        LanguageSwitch::Instance().SetLanguage(language);
        TfrmK_B_D window(mainWindow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.captionText(), language == 0 ? QStringLiteral("Keyboard layout")
                                                     : QString::fromUtf8("Раскладка клавиатуры"));
        // The grab is saved only as a picture of the window; the only text compared is the
        // caption.
        QVERIFY(test::SaveGrab(window, language == 0 ? "keyboard-en.png" : "keyboard-ru.png"));
    }
};

QTEST_MAIN(TestKeyboardWindow)
#include "tst_keyboardwindow.moc"
