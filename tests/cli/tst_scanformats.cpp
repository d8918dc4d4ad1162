// quillet-scan --format csv and json, read back by Python's csv and json modules, on
// names that hold every kind of trouble: line breaks, tabs, quotes, commas, control
// bytes and bytes that are not UTF-8.
#include <QtTest>

#include <algorithm>

#include "cli/ScanOutput.h"
#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Reads the output with the standard modules and prints one line per record, each name
// as the hex of its exact bytes, tables separated by "--":
//   csv:  the fields, names in hex (a field is a name when its column is "path" or
//         "Folder name"), read as UTF-8 with the non-UTF-8 bytes kept as surrogates;
//   json: every line must be strict UTF-8 and strict JSON; rows print kind width height
//         and the bytes of path (path_base64 when given), labels their label and value
//         with the value's type, folders their count, kinds and folder bytes.
const char *Reader = R"py(
import base64, csv, json, sys
form, path = sys.argv[1], sys.argv[2]
def raw(text):
    return text.encode('utf-8', 'surrogateescape').hex()
if form == 'csv':
    with open(path, newline='', encoding='utf-8', errors='surrogateescape') as f:
        names = None
        for row in csv.reader(f, strict=True):
            if not row:
                print('--'); names = None; continue
            if names is None:
                names = row; print(' '.join(row)); continue
            print(' '.join(raw(v) if names[i] in ('path', 'Folder name') else v for i, v in enumerate(row)))
else:
    data = open(path, 'rb').read()
    assert data.endswith(b'\n') or not data
    for line in data.split(b'\n')[:-1]:
        o = json.loads(line.decode('utf-8'))
        def exact(key):
            if key + '_base64' in o:
                b = base64.b64decode(o[key + '_base64'], validate=True)
                assert o[key] == b.decode('utf-8', 'replace'), o
                return b.hex()
            return o[key].encode('utf-8').hex()
        if 'kind' in o:
            assert sorted(o) in (['height', 'kind', 'path', 'width'], ['height', 'kind', 'path', 'path_base64', 'width']), o
            print(o['kind'], o['width'], o['height'], exact('path'))
        elif 'label' in o:
            v = o.get('value')
            print(o['label'] + '=' + ('' if v is None else type(v).__name__ + ':' + str(v)))
        else:
            print(o['files'], '+'.join(o['kinds']), exact('folder'))
)py";

QStringList ReadBack(const char *format, const QByteArray &output)
{
    QTemporaryFile file;
    if (!file.open())
        return {QStringLiteral("cannot write the output")};
    file.write(output);
    file.flush();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(Reader),
                                             QString::fromLatin1(format), file.fileName()});
    python.waitForFinished(30000);
    if (python.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString Hex(const std::string &bytes) { return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex()); }

// Each one breaks some naive writer or reader.
const std::vector<std::string> HostileNames = {
    "new\nline.png", "tab\there.png", "quo\"te\"\".png", "com,ma.png", "cr\rlf\r\n.png", "back\\slash.png",
    "ctrl\x01\x1f\x7f.png", "caf\xc3\xa9 \xe2\x80\xa8.png", "latin1 caf\xe9.png", "bad\xff\xfe.png",
    "surrogate\xed\xa0\x80.png", "overlong\xc0\xaf.png", "cut\xe2\x82.png", " lead and trail .png"};

}  // namespace

class TestScanFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("no python3");
    }

    // Every row of a flat folder and of a tree comes back with the exact bytes of its
    // name, in both formats.
    void rowsReadBackExactly_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("tree");
        QTest::newRow("csv") << QByteArray("csv") << false;
        QTest::newRow("json") << QByteArray("json") << false;
        QTest::newRow("csv --tree") << QByteArray("csv") << true;
        QTest::newRow("json --tree") << QByteArray("json") << true;
    }
    void rowsReadBackExactly()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, tree);
        Scratch dir;
        QStringList expected;
        std::uint32_t width = 1;
        for (const std::string &name : HostileNames) {
            dir.Write(name, PngBytes(width, 2));
            expected << QStringLiteral("PNG %1 2 %2").arg(width++).arg(Hex(name));
        }
        if (tree) {
            const std::string sub = "sub,\"dir\"\n\xff/";
            dir.MakeFolder(sub);
            dir.Write(sub + "in.gif", GifBytes(7, 8));
            expected << QStringLiteral("GIF 7 8 %1").arg(Hex(sub + "in.gif"));
        }
        std::vector<std::string> args = {"--format", format.toStdString(), dir.Path()};
        if (tree)
            args.insert(args.begin(), "--tree");
        const ScanOutput out = RunQuilletScan(args);
        QCOMPARE(out.Status, 0);
        QStringList back = ReadBack(format.constData(), out.Out);
        if (format == "csv") {
            QCOMPARE(back.value(0), QStringLiteral("kind width height path"));
            back.removeFirst();
            // CSV writes each field as "PNG 1 2 <hex>" too, through the reader's join.
        }
        back.sort();
        expected.sort();
        QCOMPARE(back, expected);
    }

    // --count's totals follow the rows as a second table (csv) or as labelled objects
    // (json), their values numbers.
    void countReadsBack()
    {
        Scratch dir;
        dir.Write("a,\"b\".png", PngBytes(16, 16));
        dir.Write("c.txt", "x");
        QStringList back = ReadBack("csv", RunQuilletScan({"--format=csv", "--count", dir.Path()}).Out);
        QCOMPARE(back.mid(0, 5), (QStringList{"kind width height path", "PNG 16 16 " + Hex("a,\"b\".png"), "--",
                                              "label value", "Files seen 2"}));
        QVERIFY(back.contains("Kind PNG 1"));
        QVERIFY(back.contains("Size 16 1"));
        QCOMPARE(back.last(), QStringLiteral("Read errors 0"));

        back = ReadBack("json", RunQuilletScan({"--format=json", "--count", dir.Path()}).Out);
        QCOMPARE(back.mid(0, 3), (QStringList{"PNG 16 16 " + Hex("a,\"b\".png"), "Files seen=int:2", "Rows=int:1"}));
        QVERIFY(back.contains("Kind PNG=int:1"));
        QCOMPARE(back.last(), QStringLiteral("Read errors=int:0"));
    }

    // The statistics by folders: the lines as a table of labels, then the per-folder
    // table, with folder keys that need quoting and one that is not UTF-8.
    void recursiveReadsBack()
    {
        Scratch dir;
        dir.Write("a.png", PngBytes(1, 1));
        const std::string odd = "odd,\"dir\"\n\xfe";
        dir.MakeFolder(odd);
        dir.Write(odd + "/b.gif", GifBytes(2, 2));
        dir.Write(odd + "/c.png", PngBytes(3, 3));

        QStringList back = ReadBack("csv", RunQuilletScan({"--recursive", "--format", "csv", dir.Path()}).Out);
        QCOMPARE(back.value(0), QStringLiteral("label value"));
        QVERIFY(back.value(1).startsWith("Scanning  time "));
        QCOMPARE(back.mid(2), (QStringList{"Scanned: folders 2", "files 3", "Found for processing 3", "--",
                                           "Files I B G J Je P E W Folder name", "1      P   " + Hex(".."),
                                           "2   G   P   " + Hex("../" + odd + "/")}));

        back = ReadBack("json", RunQuilletScan({"--recursive", "--format", "json", dir.Path()}).Out);
        QVERIFY(back.value(0).startsWith("Scanning  time="));
        QCOMPARE(back.mid(1), (QStringList{"Scanned: folders=int:2", "files=int:3", "Found for processing=int:3",
                                           "1 PNG " + Hex(".."), "2 GIF+PNG " + Hex("../" + odd + "/")}));
    }

    // The writer's UTF-8 rule, byte by byte: what stays, what becomes U+FFFD.
    void jsonStrings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QByteArray("a b") << QByteArray("\"a b\"") << true;
        QTest::newRow("escapes") << QByteArray("\"\\\n\r\t\x01\x7f") << QByteArray("\"\\\"\\\\\\n\\r\\t\\u0001\x7f\"")
                                 << true;
        QTest::newRow("two to four bytes") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80")
                                           << QByteArray("\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"") << true;
        QTest::newRow("lone byte") << QByteArray("a\xffz") << QByteArray("\"a\xef\xbf\xbdz\"") << false;
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\"") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"")
                                   << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                       << QByteArray("\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"") << false;
        QTest::newRow("cut in the middle") << QByteArray("\xf0\x9f\x98z") << QByteArray("\"\xef\xbf\xbdz\"") << false;
        QTest::newRow("cut at the end") << QByteArray("x\xe2\x82") << QByteArray("\"x\xef\xbf\xbd\"")
                                        << false;
    }
    void jsonStrings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        std::string line;
        AppendJsonString(line, bytes.toStdString());
        QCOMPARE(QByteArray::fromStdString(line), json);
        QCOMPARE(IsValidUtf8(bytes.toStdString()), valid);
    }
};

QTEST_GUILESS_MAIN(TestScanFormats)
#include "tst_scanformats.moc"
