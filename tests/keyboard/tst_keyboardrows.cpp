// The rows of the keyboard shortcuts window, composed from the main window's texts, and
// the rule of its column widths.

#include <QtTest>

#include "core/about/KeyboardRows.h"

using namespace quillet;

class TestKeyboardRows : public QObject {
    Q_OBJECT

private slots:
    void rowsInOrder_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("actions");
        const QStringList keys{"Alt+F4", "Alt+Enter", "Ctrl+A", "Ctrl+C", "Ctrl+F", "Ctrl+V",
                               "Ctrl+Space", "Ctrl+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+F4", "Ctrl+F9",
                               "F5", "Shift+Ctrl+F", "Shift+Ctrl+V"};
        QTest::newRow("English") << 0 << keys << QStringList{
            QString::fromUtf8("Close the program and “Exit”"),
            "Viewing file properties",
            "Select all items",
            "Copy the selected file(s) to the destination folder",
            "Information about images in the current folder",
            "Quickly view images",
            "Setting options of processing",
            "Sort by file extension",
            "Sort by image width",
            "Sort by image height",
            "Sort by file name",
            "View as recorded on the media",
            "Reboot source data for operation of program",
            "Information about images in the current folder, including subfolders",
            "Quickly view images with...",
        };
        QTest::newRow("Russian") << 1 << keys << QStringList{
            QString::fromUtf8("Закрыть программу и “Выйти”"),
            QString::fromUtf8("Просмотр свойства файла"),
            QString::fromUtf8("Выделить все элементы"),
            QString::fromUtf8("Копировать выбранный файл(ы) в папку назначения"),
            QString::fromUtf8("Информация об изображениях в текущей папке"),
            QString::fromUtf8("Оперативно просмотривать изображения"),
            QString::fromUtf8("Настройка параметров обработки"),
            QString::fromUtf8("Сортировать по расширению файла"),
            QString::fromUtf8("Сортировать по ширине изображения"),
            QString::fromUtf8("Сортировать по высоте изображения"),
            QString::fromUtf8("Сортировать\u00A0по\u00A0имени\u00A0файла"),
            QString::fromUtf8("Просмотр как\u00A0записано\u00A0на\u00A0носитель"),
            QString::fromUtf8("Перезагрузка исходных данных для работы программы"),
            QString::fromUtf8("Информация об изображениях в текущей папке, включая вложенные папки"),
            QString::fromUtf8("Оперативно просмотривать изображения с помощью..."),
        };
    }
    void rowsInOrder()
    {
        QFETCH(int, language);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, actions);
        const QList<KeyboardRow> rows = KeyboardRows(language, QLocale::c());
        QCOMPARE(rows.size(), keys.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].key, keys[i]);
            QCOMPARE(rows[i].action, actions[i]);
        }
    }

    void capitalizeFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitalized");
        QTest::newRow("rest unchanged") << "iPhone and DVD" << "IPhone and DVD";
        QTest::newRow("Cyrillic") << QString::fromUtf8("ёлка") << QString::fromUtf8("Ёлка");
        QTest::newRow("already capital") << "Setting" << "Setting";
        QTest::newRow("quote first") << QString::fromUtf8("“yes”") << QString::fromUtf8("“yes”");
        QTest::newRow("empty") << "" << "";
    }
    void capitalizeFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitalized);
        QCOMPARE(CapitalizeFirst(text, QLocale::c()), capitalized);
    }

    // The headers count as texts of their columns; the margins come on top of the widest.
    void columnWidths()
    {
        KeyboardColumnWidths widths;
        widths.widen(40, 30);   // the headers
        widths.widen(70, 20);
        widths.widen(55, 300);
        QCOMPARE(widths.keyColumn(), 70 + 7);
        QCOMPARE(widths.actionColumn(), 300 + 13);
    }
};

QTEST_APPLESS_MAIN(TestKeyboardRows)
#include "tst_keyboardrows.moc"
