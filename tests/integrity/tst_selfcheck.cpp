// The digest the build seals into quillet, checked on copies of the real program: each
// change to what the loader maps fails, each packager's rewrite of what it does not map
// passes, and files that are no executable at all fail cleanly.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <elf.h>
#include <sys/stat.h>

#include "core/integrity/ExecutableDigest.h"
#include "core/integrity/SelfCheck.h"
#include "core/io/RegularFile.h"

using namespace quillet;

namespace {

// The built program's path, set at build time through QUILLET_BINARY; every test reads it or
// copies it, and the unchanged program is only ever run, never written.
const QString program = QStringLiteral(QUILLET_BINARY);

// A byte span of the file; the defaults, offset -1 and size 0, are what SectionOf returns when no
// section has the asked name.
struct Range {
    qsizetype offset = -1;
    qsizetype size = 0;
};

// A section of a 64-bit ELF file, by name, from its section headers.
Range SectionOf(const QByteArray &file, const char *name)
{
    // The caller must pass a whole 64-bit ELF image, which initTestCase makes sure of by checking
    // the magic and the class before any call.
    Elf64_Ehdr header;
    std::memcpy(&header, file.constData(), sizeof header);
    const auto *sections = reinterpret_cast<const Elf64_Shdr *>(file.constData() + header.e_shoff);
    // e_shstrndx picks the section that holds the section names; each sh_name is an offset into
    // it, so names + sh_name is that section's own name.
    const char *names = file.constData() + sections[header.e_shstrndx].sh_offset;
    // Returns the first section of that name in header order.
    for (int i = 0; i < header.e_shnum; ++i) {
        if (std::strcmp(names + sections[i].sh_name, name) == 0)
            return {qsizetype(sections[i].sh_offset), qsizetype(sections[i].sh_size)};
    }
    return {};
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so initTestCase's size check fails
    // instead of the ELF parsing running on nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate keeps no tail of a longer file written earlier at the same path; success needs
    // every byte written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The slot's virtual address in the program, as the build found it.
std::uint64_t SlotAddress(const QString &path)
{
    // The slot is looked up by name and DigestSize; value_or(0) turns "not found" into 0, as an
    // invalid descriptor does, and initTestCase rejects 0.
    const FileDescriptor file = OpenRegularFile(QFile::encodeName(path).toStdString());
    return file.valid() ? FindSectionAddress(file.get(), DigestSectionName, DigestSize).value_or(0) : 0;
}

struct SelfCheckRun {
    // Stays -1 when the program did not finish within the limit or crashed, so any QCOMPARE
    // against 0 or 1 fails.
    int exitCode = -1;
    QString output;
};

SelfCheckRun RunSelfCheck(const QString &path)
{
    QProcess process;
    // Merged channels, so the phrases the tests look for may come from standard output or standard
    // error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, {QStringLiteral("--self-check")});
    SelfCheckRun run;
    // Waits at most 60 seconds; on a timeout or a crash the run keeps exit code -1 and empty
    // output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

}  // namespace

// Every test works on copies in dir_ made from original_, so the built program is never edited;
// initTestCase runs first and fills original_, slot_ and slotAddress_ for the others.
class TestSelfCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        original_ = ReadAll(program);
        // A floor on the size before any header is parsed from the bytes.
        QVERIFY(original_.size() > 4096);
        QCOMPARE(original_.left(4), QByteArray(ELFMAG));
        // SectionOf reads only the 64-bit header layout, so on a 32-bit build every test is
        // skipped.
        if (original_.at(EI_CLASS) != ELFCLASS64)
            QSKIP("the copies are edited through the 64-bit section headers");
        // slotAddress_ is the slot's virtual address, handed to CheckExecutable for every copy;
        // slot_ is the same section's file offset in original_, where the bytes are edited and
        // compared.
        slotAddress_ = SlotAddress(program);
        QVERIFY(slotAddress_ != 0);
        slot_ = SectionOf(original_, DigestSectionName);
        // From here on only the first DigestSize bytes of the section count as the slot, even when
        // the section is longer.
        QVERIFY(slot_.size >= qsizetype(DigestSize));  // a sanitizer may pad it
        slot_.size = DigestSize;
    }

    void builtProgramIsIntact()
    {
        // The in-process check and the program's own --self-check must agree: intact here, exit 0,
        // " is intact " and the same digest in hex in its output.
        const IntegrityVerdict verdict = CheckExecutable(QFile::encodeName(program).toStdString(), slotAddress_);
        QVERIFY2(verdict.intact(), qPrintable(verdict.Detail));
        // The slot holds what the check computes.
        QCOMPARE(verdict.Digest, original_.mid(slot_.offset, slot_.size));

        const SelfCheckRun run = RunSelfCheck(program);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QLatin1String(" is intact ")), qPrintable(run.output));
        QVERIFY(run.output.contains(QString::fromLatin1(verdict.Digest.toHex())));
    }

    // What the loader maps, changed: the check fails in the program and in-process.
    void changedCopiesFail_data()
    {
        // change selects the edit; detail is the phrase expected both in the verdict and in the
        // program's message.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("detail");
        QTest::newRow("a code byte") << "code" << "its digest does not match";
        QTest::newRow("a byte of a program text") << "text" << "its digest does not match";
        QTest::newRow("cut short in a loaded segment") << "truncate" << "cut short";
        QTest::newRow("slot zeroed") << "zero slot" << "it holds no digest";
        QTest::newRow("slot edited") << "edit slot" << "its digest does not match";
    }
    void changedCopiesFail()
    {
        QFETCH(QString, change);
        QFETCH(QString, detail);
        // Each row edits a fresh copy of original_, so the rows do not add up.
        QByteArray bytes = original_;
        if (change == QLatin1String("code")) {
            const Range text = SectionOf(bytes, ".text");
            QVERIFY(text.size > 0);
            // Flips the lowest bit of the byte in the middle of .text.
            bytes[text.offset + text.size / 2] = char(bytes[text.offset + text.size / 2] ^ 0x01);
        } else if (change == QLatin1String("text")) {
            const Range rodata = SectionOf(bytes, ".rodata");
            // The search starts at .rodata's offset, and the next check keeps only a hit that lies
            // inside .rodata; index 8 of the string is its lowercase 'i'.
            const qsizetype at = bytes.indexOf("Program is already running", rodata.offset);
            QVERIFY(at >= rodata.offset && at < rodata.offset + rodata.size);
            bytes[at + 8] = 'I';  // "Program Is already running"
        } else if (change == QLatin1String("truncate")) {
            const Range text = SectionOf(bytes, ".text");
            // Ends the file in the middle of .text, inside a loaded segment, which the check
            // reports as cut short.
            bytes.truncate(text.offset + text.size / 2);
        } else if (change == QLatin1String("zero slot")) {
            std::memset(bytes.data() + slot_.offset, 0, DigestSize);
        } else {
            // The "edit slot" row flips the top bit of the slot's eighth byte, so the slot still
            // holds a digest, just not the matching one.
            bytes[slot_.offset + 7] = char(bytes[slot_.offset + 7] ^ 0x80);
        }
        const QString copy = dir_.filePath(QStringLiteral("changed"));
        // Each row writes its copy afresh at the same path.
        QFile::remove(copy);
        QVERIFY(WriteAll(copy, bytes));
        // The copy needs the owner's execute bit so that RunSelfCheck can start it.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // The original's slotAddress_ still fits each copy, since none of these edits moves a
        // section.
        const IntegrityVerdict verdict = CheckExecutable(QFile::encodeName(copy).toStdString(), slotAddress_);
        QVERIFY(!verdict.intact());
        QVERIFY2(verdict.Detail.contains(detail), qPrintable(verdict.Detail));

        if (change == QLatin1String("truncate"))
            return;  // the loader refuses to start it at all
        const SelfCheckRun run = RunSelfCheck(copy);
        // A changed program exits with 1, and its message ends with the same phrase the verdict
        // gives.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QLatin1String("differs from the file that was built: ") + detail),
                 qPrintable(run.output));
    }

    // What a packager does to what the loader does not map: the check still passes.
    void rewrittenCopiesPass_data()
    {
        // In each command %1 is replaced by the copy's path, and the result is split on single
        // spaces into the tool and its arguments.
        QTest::addColumn<QStringList>("commands");  // each run with the copy's path for %1
        QTest::addColumn<bool>("appendBytes");
        QTest::newRow("strip") << QStringList{"strip %1"} << false;
        QTest::newRow("Debian's strip") << QStringList{"strip --remove-section=.comment --remove-section=.note "
                                                       "--strip-unneeded %1"} << false;
        QTest::newRow("objcopy --strip-debug") << QStringList{"objcopy --strip-debug %1"} << false;
        // The commands run in order: the first writes the debug information to %1.debug, and the
        // second strips it from the copy and links that file.
        QTest::newRow("debug information split off")
            << QStringList{"objcopy --only-keep-debug %1 %1.debug",
                           "objcopy --strip-debug --add-gnu-debuglink=%1.debug %1"}
            << false;
        // No tool at all: 5000 'x' bytes are written past the end of the unchanged program.
        QTest::newRow("bytes appended") << QStringList{} << true;
    }
    void rewrittenCopiesPass()
    {
        QFETCH(QStringList, commands);
        QFETCH(bool, appendBytes);
        const QString copy = dir_.filePath(QStringLiteral("rewritten"));
        QFile::remove(copy);
        // Clears both files an earlier row may have left, so each row starts from an unchanged
        // copy.
        QFile::remove(copy + QStringLiteral(".debug"));
        QVERIFY(WriteAll(copy, appendBytes ? original_ + QByteArray(5000, 'x') : original_));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const QString &command : commands) {
            QStringList words = command.arg(copy).split(u' ');
            // The tool is looked up on PATH; when it is absent the row is skipped rather than
            // failed.
            const QString tool = QStandardPaths::findExecutable(words.takeFirst());
            if (tool.isEmpty())
                QSKIP("binutils are not installed");
            // QProcess::execute returns the tool's exit code, or a negative value when it cannot
            // start or crashes, so only a clean run passes.
            QCOMPARE(QProcess::execute(tool, words), 0);
        }
        // Skipped for the appended row, whose copy is larger than the original.
        if (!commands.isEmpty())
            QVERIFY(ReadAll(copy).size() < original_.size());  // the tool did rewrite it

        // The rewritten copy is judged by its own --self-check: exit 0 and " is intact ".
        const SelfCheckRun run = RunSelfCheck(copy);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QLatin1String(" is intact ")), qPrintable(run.output));
    }

    // The build's seal and the start's check agree on which bytes count.
    void sealingAChangedCopyMakesItPass()
    {
        QByteArray bytes = original_;
        const Range rodata = SectionOf(bytes, ".rodata");
        // XORing a middle byte of .rodata with 0x10 first makes the copy fail the check.
        bytes[rodata.offset + rodata.size / 2] = char(bytes[rodata.offset + rodata.size / 2] ^ 0x10);
        const QString copy = dir_.filePath(QStringLiteral("resealed"));
        QVERIFY(WriteAll(copy, bytes));
        const std::string path = QFile::encodeName(copy).toStdString();
        QVERIFY(!CheckExecutable(path, slotAddress_).intact());
        // An empty string from SealExecutable means the seal succeeded; afterwards the check
        // passes, and the slot must differ from the original's, so the seal wrote a new digest
        // into it.
        QCOMPARE(SealExecutable(path), QString());
        QVERIFY(CheckExecutable(path, slotAddress_).intact());
        QVERIFY(ReadAll(copy).mid(slot_.offset, slot_.size) != original_.mid(slot_.offset, slot_.size));
    }

    // Files that are no executable of ours: a clear reason, no crash, no wait.
    void otherFilesFail_data()
    {
        // kind selects the file made; every row expects an Unreadable verdict whose detail holds
        // the phrase.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("empty file") << "empty" << "not an ELF file";
        QTest::newRow("text file") << "text" << "not an ELF file";
        QTest::newRow("ELF header alone") << "header" << "cut short";
        QTest::newRow("program headers past the end") << "phoff" << "cut short";
        QTest::newRow("65535 program headers") << "phnum" << "program headers cannot be read";
        QTest::newRow("folder") << "folder" << "cannot be opened";
        QTest::newRow("FIFO") << "fifo" << "cannot be opened";
        QTest::newRow("missing") << "missing" << "cannot be opened";
    }
    void otherFilesFail()
    {
        QFETCH(QString, kind);
        QFETCH(QString, detail);
        // Each kind has its own path; for "missing" nothing is created there.
        const QString path = dir_.filePath(QStringLiteral("other-") + kind);
        // Only the 64 bytes of the ELF header, so every program header the header points to lies
        // past the end of the file.
        const QByteArray header = original_.left(sizeof(Elf64_Ehdr));
        if (kind == QLatin1String("empty")) {
            QVERIFY(WriteAll(path, {}));
        } else if (kind == QLatin1String("text")) {
            QVERIFY(WriteAll(path, "#!/bin/sh\necho quillet\n"));
        } else if (kind == QLatin1String("header")) {
            QVERIFY(WriteAll(path, header));
        } else if (kind == QLatin1String("phoff") || kind == QLatin1String("phnum")) {
            // The first 8192 bytes, with one header field edited: e_phoff 8000 starts the program
            // header table 192 bytes before the end of the file, and e_phnum 0xFFFF asks for 65535
            // × 56 = 3,669,960 bytes of headers.
            QByteArray bytes = original_.left(8192);
            Elf64_Ehdr edited;
            std::memcpy(&edited, bytes.constData(), sizeof edited);
            if (kind == QLatin1String("phoff"))
                edited.e_phoff = 8000;
            else
                edited.e_phnum = 0xFFFF;
            std::memcpy(bytes.data(), &edited, sizeof edited);
            QVERIFY(WriteAll(path, bytes));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // With no writer, opening a FIFO for reading blocks, so this row shows the check ends
            // without waiting on one.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const IntegrityVerdict verdict = CheckExecutable(QFile::encodeName(path).toStdString(), slotAddress_);
        QCOMPARE(verdict.What, IntegrityVerdict::Unreadable);
        QVERIFY2(verdict.Detail.contains(detail), qPrintable(verdict.Detail));
    }

private:
    // A QTemporaryDir removes itself and all the copies in it when the test object is destroyed.
    QTemporaryDir dir_;
    QByteArray original_;
    std::uint64_t slotAddress_ = 0;
    Range slot_;
};

// The check and the program runs need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSelfCheck)
#include "tst_selfcheck.moc"
