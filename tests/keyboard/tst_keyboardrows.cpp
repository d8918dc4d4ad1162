// The rows of the keyboard shortcuts window, composed from the main window's texts, and
// the rule of its column widths.

#include <QtTest>

#include <map>

#include "core/about/KeyboardRows.h"
#include "core/commands/CommandTable.h"

using namespace quillet;

class TestKeyboardRows : public QObject {
    Q_OBJECT

private slots:
    // The window's own order of keys, the same in both languages.
    void keysInOrder()
    {
        const QStringList keys{"Alt+F4", "Alt+Enter", "Ctrl+A", "Ctrl+C", "Ctrl+F", "Ctrl+V",
                               "Ctrl+Space", "Ctrl+F1", "Ctrl+F2", "Ctrl+F3", "Ctrl+F4", "Ctrl+F9",
                               "F5", "Shift+Ctrl+F", "Shift+Ctrl+V"};
        for (int language : {0, 1}) {
            QStringList shown;
            for (const KeyboardRow &row : KeyboardRows(language, QLocale::c()))
                shown.append(row.key);
            QCOMPARE(shown, keys);
        }
    }

    // Every key of the main window is listed once, beside its command's text: a command
    // given a key, or a key moved to another command, shows here without editing the window.
    void everyCommandKeyListedWithItsText()
    {
        for (int language : {0, 1}) {
            const QList<KeyboardRow> rows = KeyboardRows(language, QLocale::c());
            std::map<QString, QString> listed;
            for (const KeyboardRow &row : rows)
                QVERIFY2(listed.emplace(row.key, row.action).second, qPrintable(row.key));
            int withKey = 0;
            for (const CommandEntry &command : Commands()) {
                if (command.shortcuts.isEmpty())
                    continue;
                ++withKey;
                const QString key = ShortcutText(command.shortcuts.first());
                QVERIFY2(listed.count(key), command.name);
                const QString action = listed[key];
                QVERIFY2(!action.isEmpty() && action.front() == action.front().toUpper(), command.name);
                QVERIFY2(!action.contains(u'|') && !action.contains(u'\r'), command.name);
                // Three rows have texts of their own; every other row is its command's hint.
                if (command.id != CommandId::Properties && command.id != CommandId::Viewing
                    && command.id != CommandId::ViewingWith)
                    QCOMPARE(action, CapitalizeFirst(command.hint[language], QLocale::c()));
            }
            QCOMPARE(int(listed.size()), withKey);
        }
    }

    // The rows whose texts are composed rather than taken from a command.
    void composedTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::newRow("file properties") << 0 << "Alt+Enter" << "Viewing file properties";
        QTest::newRow("quick view") << 0 << "Ctrl+V" << "Quickly view images";
        QTest::newRow("quick view with") << 0 << "Shift+Ctrl+V" << "Quickly view images with...";
        QTest::newRow("file properties ru") << 1 << "Alt+Enter" << QString::fromUtf8("Просмотр свойства файла");
        QTest::newRow("quick view ru") << 1 << "Ctrl+V" << QString::fromUtf8("Оперативно просмотривать изображения");
        QTest::newRow("quick view with ru")
            << 1 << "Shift+Ctrl+V" << QString::fromUtf8("Оперативно просмотривать изображения с помощью...");
    }
    void composedTexts()
    {
        QFETCH(int, language);
        QFETCH(QString, key);
        QFETCH(QString, action);
        for (const KeyboardRow &row : KeyboardRows(language, QLocale::c()))
            if (row.key == key)
                QCOMPARE(row.action, action);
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
