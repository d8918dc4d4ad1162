// Reads that could go on for ever or take all memory: huge sparse pictures in the viewer
// and the JPEG probe, a settings file that is a FIFO, a link to /dev/zero or huge, and a
// copy of a listed file that has become a FIFO. Each runs in a child process with a time
// limit and, where memory is at stake, an address-space bound, so that a fault fails
// the test instead of stalling or exhausting the machine.
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "BadInput.h"
#include "core/ImageProbe.h"
#include "core/fileops/CopyEngine.h"
#include "core/io/RegularFile.h"
#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "core/viewer/PictureFile.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

constexpr std::int64_t MiB = std::int64_t(1) << 20;
constexpr std::int64_t GiB = std::int64_t(1) << 30;
constexpr rlim_t ChildMemory = rlim_t(1) << 30;

// A file that starts with head and is then `size` bytes long, the rest a hole.
std::string WriteSparse(const std::string &path, const QByteArray &head, std::int64_t size)
{
    WriteBytes(path, head);
    if (::truncate(path.c_str(), off_t(size)) != 0)
        throw std::runtime_error("cannot make the sparse file " + path);
    return path;
}

// Writes bytes at offset into an existing file.
void WriteAt(const std::string &path, std::int64_t offset, const QByteArray &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), off_t(offset)) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write into " + path);
}

// Big-endian 16-bit length and a marker: one segment header.
QByteArray Segment(unsigned char marker, std::uint16_t length)
{
    return QByteArray{"\xFF"} + char(marker) + char(length >> 8) + char(length & 0xFF);
}

// A baseline frame header of width x height.
QByteArray FrameHeader(std::uint16_t width, std::uint16_t height)
{
    QByteArray frame = Segment(0xC0, 11);
    frame += '\x08';
    frame += char(height >> 8);
    frame += char(height & 0xFF);
    frame += char(width >> 8);
    frame += char(width & 0xFF);
    frame += QByteArray("\x01\x01\x11\x00", 4);
    return frame;
}

// SOI, then full-size comment segments (their contents a hole) up to at least
// `before` bytes, then a baseline frame header of 640 x 480. Sparse, so quick to make.
std::string JpegWithFrameAt(const std::string &path, std::int64_t before)
{
    constexpr std::int64_t Step = 2 + 0xFFFF;
    const std::int64_t segments = (before + Step - 1) / Step;
    const std::int64_t frameAt = 2 + segments * Step;
    WriteSparse(path, "\xFF\xD8", frameAt + 64);
    for (std::int64_t i = 0; i < segments; ++i)
        WriteAt(path, 2 + i * Step, Segment(0xFE, 0xFFFF));
    WriteAt(path, frameAt, FrameHeader(640, 480) + "\xFF\xD9");
    return path;
}

// A real progressive JPEG (measured by the library, not the marker walk) with `extra`
// bytes of APP2 segments, as ICC profiles and extended XMP take, before its frame.
QByteArray ProgressiveJpegWithSegments(std::int64_t extra)
{
    const QByteArray picture = JpegBytes(300, 200, true);
    QByteArray bytes = picture.first(2);
    for (std::int64_t done = 0; done < extra; done += 2 + 0xFFFF)
        bytes += Segment(0xE2, 0xFFFF) + QByteArray(0xFFFF - 2, 'i');
    return bytes + picture.mid(2);
}

QByteArray ProbeText(const std::string &path)
{
    ImageSize size;
    const ImageKind kind = ProbeImageSize(path, size);
    return QByteArray(ExtensionText(kind).data(), qsizetype(ExtensionText(kind).size())) + ' '
           + QByteArray::number(size.Width) + 'x' + QByteArray::number(size.Height)
           + (size.Unreadable ? " unreadable" : "");
}

QByteArray KindAndSize(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "missing";
    const char *kind = S_ISLNK(info.st_mode) ? "link" : S_ISFIFO(info.st_mode) ? "fifo" : S_ISREG(info.st_mode) ? "file" : "other";
    return kind + (' ' + QByteArray::number(qint64(info.st_size)));
}

}  // namespace

class TestBoundedReads : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetSettingsFile({}); }

    // The viewer reads at most ViewerFileLimit bytes; a larger file is refused as an
    // undecodable picture is, without reading it.
    void viewerReadIsBounded_data()
    {
        QTest::addColumn<std::int64_t>("size");  // 0: the picture as it is
        QTest::addColumn<bool>("read");
        QTest::newRow("small picture") << std::int64_t(0) << true;
        QTest::newRow("one byte past the bound") << ViewerFileLimit + 1 << false;
        QTest::newRow("4 GiB sparse PNG") << 4 * GiB << false;
    }
    void viewerReadIsBounded()
    {
        QFETCH(std::int64_t, size);
        QFETCH(bool, read);
        Scratch scratch;
        const QByteArray png = PngBytes(8, 6);
        const std::string path = scratch.Write("big.png", png);
        if (size > 0)
            WriteSparse(path, png, size);

        const ChildRun run = RunInChild([&] {
            LimitAddressSpace(ChildMemory);
            const std::optional<QByteArray> bytes = ReadWholeFile(path);
            return bytes ? "read " + QByteArray::number(bytes->size()) : QByteArray("refused");
        });
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        QCOMPARE(run.Text, read ? "read " + QByteArray::number(png.size()) : QByteArray("refused"));
    }

    // The JPEG probe looks no further than its bound into a file: a sparse 5 GiB of
    // zeros after the start of image is a JPEG of unknown size at once, while large
    // segments well inside the bound are skipped as before.
    void jpegPrefixIsBounded_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("5 GiB of zeros, .jpg") << QByteArray("zeros.jpg") << QByteArray(".jpg 0x0");
        QTest::newRow("5 GiB of zeros, .jpeg") << QByteArray("zeros.jpeg") << QByteArray(".jpeg 0x0");
        QTest::newRow("frame header past 16 MiB") << QByteArray("far.jpg") << QByteArray(".jpg 0x0");
        QTest::newRow("frame header after 15 MiB of segments") << QByteArray("near.jpg") << QByteArray(".jpg 640x480");
        QTest::newRow("progressive, 8 MiB of APP2 before the frame")
            << QByteArray("icc.jpg") << QByteArray(".jpg 300x200");
    }
    void jpegPrefixIsBounded()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(QByteArray, expected);
        Scratch scratch;
        const std::string path = scratch.Path(fixture.toStdString());
        if (fixture.startsWith("zeros"))
            WriteSparse(path, "\xFF\xD8", 5 * GiB);
        else if (fixture == "far.jpg")
            JpegWithFrameAt(path, 16 * MiB);
        else if (fixture == "near.jpg")
            JpegWithFrameAt(path, 15 * MiB);
        else
            WriteBytes(path, ProgressiveJpegWithSegments(8 * MiB));

        const ChildRun run = RunInChild([&] { return ProbeText(path); }, 20);
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        QCOMPARE(run.Text, expected);
    }

    // Two of them in a folder do not hold up the listing: both are listed, size unknown.
    void sparseJpegsDoNotStallTheListing()
    {
        Scratch scratch;
        scratch.MakeFolder("pictures");
        WriteSparse(scratch.Path("pictures/one.jpg"), "\xFF\xD8", 5 * GiB);
        WriteSparse(scratch.Path("pictures/two.jpg"), QByteArray("\xFF\xD8\xFF\xE1\x00\x10", 6), 5 * GiB);
        scratch.Write("pictures/small.png", PngBytes(3, 2));

        const ChildRun run = RunInChild([&] {
            const ScanOutput scan = RunQuilletScan({scratch.Path("pictures")});
            return QByteArray::number(scan.Status) + '\n' + scan.Out + scan.Err;
        }, 20);
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        QList<QByteArray> lines = run.Text.trimmed().split('\n');
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines, (QList<QByteArray>{"0", "JPG\t0\t0\tone.jpg", "JPG\t0\t0\ttwo.jpg", "PNG\t3\t2\tsmall.png"}));
    }

    // The one positional read of the probe and the digest: it fills what the file holds,
    // and an offset beyond any file reads nothing rather than failing (the readers take a
    // failure for an unreadable file).
    void readFullyAtStaysInBounds_data()
    {
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QByteArray>("expected");
        const quint64 largest = quint64(std::numeric_limits<off_t>::max());
        QTest::newRow("whole") << quint64(0) << quint64(10) << QByteArray("0123456789");
        QTest::newRow("inside") << quint64(3) << quint64(4) << QByteArray("3456");
        QTest::newRow("running past the end") << quint64(7) << quint64(100) << QByteArray("789");
        QTest::newRow("at the end") << quint64(10) << quint64(4) << QByteArray();
        QTest::newRow("at the largest offset") << largest << quint64(4) << QByteArray();
        QTest::newRow("ending past the largest offset") << largest - 2 << quint64(4) << QByteArray();
        QTest::newRow("past any offset") << ~quint64(0) << quint64(4) << QByteArray();
    }
    void readFullyAtStaysInBounds()
    {
        QFETCH(quint64, offset);
        QFETCH(quint64, count);
        Scratch scratch;
        const FileDescriptor file = OpenRegularFile(scratch.Write("digits", "0123456789"));
        QVERIFY(file.valid());
        // A regular file's short read is its end: both ways of taking it agree.
        for (const ShortRead shortRead : {ShortRead::ReadOn, ShortRead::IsEnd}) {
            QByteArray got(qsizetype(count), '\0');
            const ssize_t n = ReadFullyAt(file.get(), got.data(), std::size_t(count), offset, shortRead);
            QVERIFY2(n >= 0, std::strerror(errno));
            got.truncate(qsizetype(n));
            QTEST(got, "expected");
        }
        char byte = 0;
        QCOMPARE(ReadFullyAt(-1, &byte, 1, 0), ssize_t(-1));
    }

    // A settings file that is no regular file of a sane size: the start goes on with the
    // defaults, at once, and the file is left exactly as it is, also by a later save.
    void hostileSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::newRow("FIFO") << QByteArray("fifo");
        QTest::newRow("FIFO with a silent writer") << QByteArray("fifo with writer");
        QTest::newRow("link to /dev/zero") << QByteArray("zero");
        QTest::newRow("huge file") << QByteArray("huge");
    }
    void hostileSettingsFile()
    {
        QFETCH(QByteArray, fixture);
        Scratch scratch;
        const std::string ini = scratch.Path("Quillet.ini");
        if (fixture.startsWith("fifo"))
            QCOMPARE(::mkfifo(ini.c_str(), 0644), 0);
        else if (fixture == "zero")
            QCOMPARE(::symlink("/dev/zero", ini.c_str()), 0);
        else
            WriteSparse(ini, "[Parameters]\r\nLanguage=1\r\nRunOne=0\r\nBeep=0\r\nLine=0\r\n", 1 * GiB);
        const QByteArray before = KindAndSize(ini);

        const ChildRun run = RunInChild([&] {
            LimitAddressSpace(ChildMemory);
            if (fixture == "fifo with writer")
                (void)::open(ini.c_str(), O_RDWR | O_CLOEXEC);  // held open, never written
            SetSettingsFile(QString::fromStdString(ini));
            LanguageSwitch::Instance().SetLanguage(Russian);
            Settings::Instance().setOptions(Options{false, false, false});
            LoadSettings();
            const Options &options = Settings::Instance().options();
            QByteArray text = QByteArray(LanguageIndex() == English ? "English" : "Russian") + ' '
                              + QByteArray::number(options.RunOne) + QByteArray::number(options.Beep)
                              + QByteArray::number(options.Line);
            try {
                SaveOptions(options);
                text += " saved";
            } catch (const IniFileError &) {
                text += " not saved";
            }
            return text;
        }, 20);
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        QCOMPARE(run.Text, QByteArray("English 111 not saved"));
        QCOMPARE(KindAndSize(ini), before);
    }

    // A listed file that has become a FIFO is refused as an unreadable source, without
    // waiting for a writer (or for the silent one to write); the other files are copied.
    void copyOfFifo_data()
    {
        QTest::addColumn<bool>("withWriter");
        QTest::newRow("FIFO") << false;
        QTest::newRow("FIFO with a silent writer") << true;
    }
    void copyOfFifo()
    {
        QFETCH(bool, withWriter);
        Scratch scratch;
        const std::string fifo = scratch.Path("was-a-picture.png");
        QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
        const std::string png = scratch.Write("small.png", PngBytes(3, 2));
        const std::string target = scratch.MakeFolder("copies");

        const ChildRun run = RunInChild([&] {
            if (withWriter)
                (void)::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            const CopyOutcome outcome = CopyFilesInto({fifo, png}, target, true);
            QByteArray text = QByteArray::number(outcome.Copied.size());
            for (const CopyFailure &failure : outcome.Failures)
                text += ' ' + QByteArray::fromStdString(failure.Source) + ' ' + QByteArray::number(int(failure.Stage));
            return text;
        }, 20);
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        QCOMPARE(run.Text, "1 " + QByteArray::fromStdString(fifo) + ' ' + QByteArray::number(int(CopyStage::OpenSource)));
        QCOMPARE(QDir(QString::fromStdString(target)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"small.png"});
    }
};

QTEST_MAIN(TestBoundedReads)
#include "tst_boundedreads.moc"
