// Names that try to forge lines of quillet-scan's output: control bytes and backslashes
// in file and folder names are escaped, so that every file and every folder is exactly
// one line with its fields in place.
#include <QtTest>

#include "BadInput.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Splits the output into its lines and drops the empty piece left after the final newline, so
// "a\nb\n" gives two lines, not three.
QList<QByteArray> Lines(const QByteArray &out)
{
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class TestForgedNames : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a name written to disk with the field expected in the output: newline, tab
    // and carriage return become \n, \t and \r, other control bytes and DEL become \xHH, a
    // backslash is doubled, and bytes from 0x80 up pass unchanged.
    void fileNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("a row forged by a newline and tabs")
            << QByteArray("holiday.gif\nPNG\t7680\t4320\tposter.gif") << QByteArray("holiday.gif\\nPNG\\t7680\\t4320\\tposter.gif");
        QTest::newRow("carriage return") << QByteArray("over\rwrite.png") << QByteArray("over\\rwrite.png");
        QTest::newRow("backslash") << QByteArray("back\\slash.png") << QByteArray("back\\\\slash.png");
        QTest::newRow("an escape written out") << QByteArray("x\\n.png") << QByteArray("x\\\\n.png");
        QTest::newRow("terminal escape") << QByteArray("red\x1b[31m.png") << QByteArray("red\\x1b[31m.png");
        QTest::newRow("bell and delete") << QByteArray("a\x07\x7f.png") << QByteArray("a\\x07\\x7f.png");
        QTest::newRow("UTF-8 kept") << QByteArray("Фото.png") << QByteArray("Фото.png");
        QTest::newRow("other bytes kept") << QByteArray("\xff\xfe.png") << QByteArray("\xff\xfe.png");
    }
    void fileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, printed);
        Scratch scratch;
        scratch.Write(name.toStdString(), PngBytes(7, 9));
        scratch.Write("plain.png", PngBytes(1, 1));

        const ScanOutput out = RunQuilletScan({scratch.Path()});
        QCOMPARE(out.Status, 0);
        const QList<QByteArray> lines = Lines(out.Out);
        // One file under test beside plain.png makes exactly two rows, each of four fields and so
        // three tabs.
        QCOMPARE(lines.size(), 2);
        for (const QByteArray &line : lines)
            QCOMPARE(line.count('\t'), 3);
        // Tab before and newline after pin the escaped name as a whole last field, not a piece of
        // one.
        QVERIFY2(out.Out.contains("\t" + printed + "\n"), out.Out.constData());

        // Unescaped, the same field gives the name back.
        QByteArray back;
        // Reverses the escaping: "red\x1b[31m.png" reads 'x', takes the two hex digits "1b" as one
        // byte and skips past them.
        for (qsizetype i = 0; i < printed.size(); ++i) {
            if (printed[i] != '\\') {
                back += printed[i];
                continue;
            }
            const char c = printed[++i];
            if (c == 'x') {
                back += char(printed.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                // Any other byte after a backslash, such as a second backslash, stands for itself.
                back += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
            }
        }
        QCOMPARE(back, name);
    }

    // A folder's name cannot add a row to the per-folder table.
    void folderKeys()
    {
        Scratch scratch;
        // A folder name holding a newline and tab-separated fields shaped like a table row.
        const std::string forged = "x\n1\t\t\t\tJ\t\t\t\t\t..";
        scratch.MakeFolder(forged);
        scratch.Write(forged + "/a.png", PngBytes(2, 2));
        scratch.MakeFolder("b\\c");
        scratch.Write("b\\c/b.gif", GifBytes(2, 2));

        const ScanOutput out = RunQuilletScan({"--recursive", scratch.Path()});
        QCOMPARE(out.Status, 0);
        // The per-folder table starts after the first blank line of the output.
        const QByteArray table = out.Out.mid(out.Out.indexOf("\n\n") + 2);
        const QList<QByteArray> lines = Lines(table);
        QCOMPARE(lines.size(), 3);  // the header, two folders
        for (const QByteArray &line : lines)
            QCOMPARE(line.count('\t'), 9);
        // The forged name appears once, escaped inside its folder's key, and adds no row.
        QVERIFY(lines.contains("1\t\t\t\t\t\tP\t\t\t../x\\n1\\t\\t\\t\\tJ\\t\\t\\t\\t\\t../"));
        QVERIFY(lines.contains("1\t\t\tG\t\t\t\t\t\t../b\\\\c/"));
    }
};

QTEST_GUILESS_MAIN(TestForgedNames)
#include "tst_forgednames.moc"
