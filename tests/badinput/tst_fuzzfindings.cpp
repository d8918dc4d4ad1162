// Inputs that the fuzz targets (fuzz/) found faults with, read again by the reader they
// broke. The files in regressions/ are named after the target: <target>-<what>. Under
// the sanitizers a fault shows as a report; the values are checked everywhere.
#include <QtTest>

#include <QDir>

#include "core/ImageProbe.h"
#include "core/cursor/AniCursor.h"
#include "core/cursor/CursorImage.h"
#include "core/settings/IniFile.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// What the fuzz target of that name does with its input.
void ReadAsTarget(const QString &target, const QByteArray &bytes)
{
    if (target == "probe" || target == "jpeg_header" || target == "metafile_header") {
        Scratch scratch;
        for (int k = 1; k < ImageKindCount; ++k) {
            const std::string path = scratch.Write("input" + std::string(ImageExtensions[k]), bytes);
            ImageSize size;
            ProbeImageSize(path, size);
            QVERIFY(!size.Unreadable);
            ImageKind kind = ImageKind(k);
            LoadPictureSize(path, kind, size);
        }
    } else if (target == "anicursor") {
        for (const AniCursorFrame &frame : ParseAniCursor(bytes).Frames)
            (void)DecodeCursorImage(frame.Image);
    } else if (target == "cursor_image") {
        (void)DecodeCursorImage(bytes);
    } else if (target == "settings") {
        (void)ParseIniInteger(bytes);
        IniFile ini = IniFile::FromBytes(bytes);
        for (const char *key : {"Language", "RunOne", "Beep", "Line"}) {
            if (const std::optional<QByteArray> value = ini.value("Parameters", key))
                (void)ParseIniInteger(*value);
        }
    } else {
        QFAIL(qPrintable("no fuzz target " + target));
    }
}

}  // namespace

class TestFuzzFindings : public QObject {
    Q_OBJECT

private slots:
    void savedInputs_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        const QDir folder(QStringLiteral(QUILLET_REGRESSIONS));
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QFile input(file.filePath());
            QVERIFY(input.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(file.fileName())) << file.fileName().section('-', 0, 0) << input.readAll();
        }
    }
    void savedInputs()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        ReadAsTarget(target, bytes);
    }

    // A sign before a hexadecimal value negates it in 32 bits, like the value itself.
    void signedHexadecimalIntegers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint32>("value");
        QTest::newRow("-$80000000") << QByteArray("-$80000000") << INT32_MIN;
        QTest::newRow("$80000000") << QByteArray("$80000000") << INT32_MIN;
        QTest::newRow("-0x7FFFFFFF") << QByteArray("-0x7FFFFFFF") << -INT32_MAX;
        QTest::newRow("-$FFFFFFFF") << QByteArray("-$FFFFFFFF") << 1;
        QTest::newRow("-0x1") << QByteArray(" -0x1 ") << -1;
        QTest::newRow("-2147483648") << QByteArray("-2147483648") << INT32_MIN;
    }
    void signedHexadecimalIntegers()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint32, value);
        const std::optional<qint32> parsed = ParseIniInteger(text);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, value);
    }
};

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "tst_fuzzfindings.moc"
