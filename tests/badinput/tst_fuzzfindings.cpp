// Inputs that the fuzz targets (fuzz/) found faults with, read again by the reader they
// broke, or crafted at the edges each reader must hold. The files in regressions/ are
// named after the target: <target>-<what>. Each is read as its target reads it and held
// to the same promises; under the sanitizers a fault shows as a report too.
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <vector>

#include <QDir>

#include "core/ImageProbe.h"
#include "core/cursor/AniCursor.h"
#include "core/cursor/CursorImage.h"
#include "core/probe/ModernProbe.h"
#include "core/settings/IniFile.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// The readers of the newer formats, as their targets call them: the first page (64 KiB
// for SVG) as the prefix, the rest through a read callback that keeps count of what is
// asked of it. Every read must be bounded and few; a size has both sides or neither.
void ReadAsModernTarget(const QString &target, const QByteArray &bytes)
{
    const bool svg = target == "svg_header";
    const size_t prefix = ModernPrefixSize(svg ? ModernFormat::Svg : ModernFormat::Tiff);
    const probe::Bytes head(reinterpret_cast<const unsigned char *>(bytes.constData()),
                            std::min(size_t(bytes.size()), prefix));
    int reads = 0;
    size_t longestRead = 0;
    const probe::ReadAtFunction readAt = [&](std::uint64_t offset, void *buf, size_t len) -> size_t {
        ++reads;
        longestRead = std::max(longestRead, len);
        if (offset >= std::uint64_t(bytes.size()) || len > 256 * 1024)
            return 0;
        const size_t n = std::min<std::uint64_t>(len, std::uint64_t(bytes.size()) - offset);
        std::memcpy(buf, bytes.constData() + offset, n);
        return n;
    };
    ImageSize size;
    if (target == "webp_header")
        size = probe::ReadWebpSize(head);
    else if (target == "heif_header")
        size = probe::ReadHeifSize(head, readAt);
    else if (target == "jxl_header")
        size = probe::ReadJxlSize(head, readAt);
    else if (target == "tiff_header")
        size = probe::ReadTiffSize(head, readAt);
    else
        size = probe::ReadSvgSize(head);
    QVERIFY(!size.Unreadable);
    QCOMPARE(size.Width == 0, size.Height == 0);
    QVERIFY2(reads <= 256, qPrintable(QString::number(reads) + " reads"));
    QVERIFY2(longestRead <= 256 * 1024, qPrintable(QString::number(longestRead) + " bytes in one read"));
}

// What the fuzz target of that name does with its input, and the promises it checks.
void ReadAsTarget(const QString &target, const QByteArray &bytes)
{
    Scratch scratch;
    const auto inputAs = [&](ImageKind kind) {
        return scratch.Write("input" + std::string(ExtensionText(ImageKind(kind))), bytes);
    };
    if (target == "probe") {
        // A readable regular file is never "unreadable", and keeps the kind of its name.
        for (int k = 1; k < ImageKindCount; ++k) {
            ImageSize size;
            const ImageKind kind = ProbeImageSize(inputAs(ImageKind(k)), size);
            QVERIFY(!size.Unreadable);
            QVERIFY(kind == ImageKind(k) || kind == ikNone);
        }
    } else if (target == "jpeg_header" || target == "metafile_header") {
        const bool jpeg = target == "jpeg_header";
        const std::vector<ImageKind> kinds = jpeg ? std::vector<ImageKind>{ikJpeg, ikJpg}
                                                  : std::vector<ImageKind>{ikEmf, ikWmf};
        for (ImageKind start : kinds) {
            ImageKind kind = start;
            ImageSize size;
            LoadPictureSize(inputAs(start), kind, size);
            QVERIFY(!size.Unreadable);
            QVERIFY(kind == start || kind == ikNone);
            if (kind == ikNone)
                QVERIFY(size.Width == 0 && size.Height == 0);
        }
    } else if (target == "anicursor") {
        const AniCursor cursor = ParseAniCursor(bytes);
        if (cursor.IsNull())
            return;
        // Steps in range, one duration per step, every step at least a jiffy.
        QVERIFY(!cursor.Sequence.isEmpty());
        QCOMPARE(cursor.StepJiffies.size(), cursor.Sequence.size());
        for (qsizetype i = 0; i < cursor.Sequence.size(); ++i) {
            QVERIFY(cursor.Sequence[i] >= 0 && cursor.Sequence[i] < cursor.Frames.size());
            QVERIFY(cursor.StepJiffies[i] >= 1);
        }
        for (const AniCursorFrame &frame : cursor.Frames)
            (void)DecodeCursorImage(frame.Image);
    } else if (target == "cursor_image") {
        for (int side : {16, 32, 256}) {
            const CursorImage image = DecodeCursorImage(bytes, side);
            if (image.IsNull())
                continue;
            QVERIFY(image.Width <= MaxCursorImageSide && image.Height <= MaxCursorImageSide);
            QVERIFY(!image.Png.isEmpty() || image.Argb.size() == qsizetype(image.Width) * image.Height);
        }
    } else if (target == "settings") {
        (void)ParseIniInteger(bytes);
        IniFile ini = IniFile::FromBytes(bytes);
        for (const char *key : {"Language", "RunOne", "Beep", "Line"}) {
            if (const std::optional<QByteArray> value = ini.value("Parameters", key))
                (void)ParseIniInteger(*value);
        }
    } else if (target == "webp_header" || target == "heif_header" || target == "jxl_header" ||
               target == "tiff_header" || target == "svg_header") {
        ReadAsModernTarget(target, bytes);
    } else {
        QFAIL(qPrintable("no fuzz target " + target));
    }
}

QStringList RegressionFiles() { return QDir(QStringLiteral(QUILLET_REGRESSIONS)).entryList(QDir::Files, QDir::Name); }

}  // namespace

class TestFuzzFindings : public QObject {
    Q_OBJECT

private slots:
    // Every fuzz target keeps inputs of its own here, so that each reader is read again.
    void everyFuzzTargetHasRegressionInputs()
    {
        const QStringList targets = QDir(QStringLiteral(QUILLET_FUZZ_TARGETS))
                                        .entryList({QStringLiteral("*_fuzzer.cpp")}, QDir::Files, QDir::Name);
        QVERIFY(targets.size() >= 6);
        const QStringList files = RegressionFiles();
        for (QString target : targets) {
            target.chop(int(qstrlen("_fuzzer.cpp")));
            const bool kept = std::any_of(files.cbegin(), files.cend(),
                                          [&](const QString &file) { return file.startsWith(target + '-'); });
            QVERIFY2(kept, qPrintable("no regression input for " + target));
        }
    }

    void savedInputs_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        for (const QString &name : RegressionFiles()) {
            QFile input(QStringLiteral(QUILLET_REGRESSIONS) + '/' + name);
            QVERIFY(input.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(name)) << name.section('-', 0, 0) << input.readAll();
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
