// quillet-scan as a Unix tool: its version, NUL-ended records, the exit status of a run
// that met unreadable files, and its bash completion.
#include <QtTest>

#include <sys/stat.h>

#include "cli/ScanCommand.h"
#include "core/kinds/ImageKinds.h"
#include "core/stats/StatisticsTexts.h"
#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// What the bash completion offers after the words given, sorted.
QStringList Completions(const QString &words)
{
    // The script sources the completion file and exits with 3 if it cannot be loaded. It then
    // builds COMP_WORDS from the command and the given words, unquoted so that bash splits them,
    // and points COMP_CWORD at the last one. For example, "--filter ''" gives three words with
    // COMP_CWORD 2, an empty word to complete. Each reply is printed on its own line.
    const QString script = QStringLiteral(
        "source '" QUILLET_SOURCE_DIR "/cli/quillet-scan.bash-completion' || exit 3\n"
        "COMP_WORDS=(quillet-scan %1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _comp_quillet_scan\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n").arg(words);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    bash.waitForFinished(10000);
    // SkipEmptyParts drops the empty piece after the last newline. Sorting makes the result
    // independent of the order in which the completion function offers words.
    QStringList words_ = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    words_.sort();
    return words_;
}

// Reads a file from the source tree. It returns an empty string when the file cannot be opened, so
// callers' contains() checks fail instead of reading a missing file.
QString SourceText(const char *path)
{
    QFile file(QStringLiteral(QUILLET_SOURCE_DIR "/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

QString FromStd(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class TestScanUnixTool : public QObject {
    Q_OBJECT

private slots:
    void version()
    {
        const ScanOutput out = RunQuilletScan({"--version"});
        QCOMPARE(out.Status, 0);
        QCOMPARE(out.Out, QByteArray("quillet-scan " QUILLET_VERSION "\n"));
        // The version must be dotted numbers with at least one dot: "1.2" and "1.2.3" match, a
        // bare "1" does not.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(QStringLiteral(QUILLET_VERSION)).hasMatch());
    }

    // -0: each record ends with a NUL, and names go out byte for byte.
    void nullEndedRecords_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("-0") << QStringList{"-0"};
        QTest::newRow("--null") << QStringList{"--null"};
        QTest::newRow("-0 --count") << QStringList{"-0", "--count"};
        QTest::newRow("-0 --recursive") << QStringList{"-0", "--recursive"};
    }
    void nullEndedRecords()
    {
        QFETCH(QStringList, options);
        Scratch scratch;
        // The name holds a newline, a backslash and a tab, so the check can show that -0 writes
        // names byte for byte without escaping them.
        const std::string odd = "new\nline\\and\ttab.png";
        scratch.Write(odd, PngBytes(3, 2));
        std::vector<std::string> args;
        for (const QString &option : options)
            args.push_back(option.toStdString());
        args.push_back(scratch.Path());
        const ScanOutput out = RunQuilletScan(args);
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.endsWith('\0'));
        // No line ends: only the name holds its newline.
        QCOMPARE(out.Out.count('\n'), options.contains("--recursive") ? 0 : 1);
        // chopped(1) drops the final NUL, so split() does not yield a trailing empty record.
        const QList<QByteArray> records = out.Out.chopped(1).split('\0');
        if (options.contains("--recursive")) {
            QVERIFY(records.contains("Found for processing\t1"));
            QVERIFY(records.contains(""));  // between the lines and the table, as the empty line
            QVERIFY(records.contains("1\t\t\t\t\t\tP\t\t\t.."));
        } else {
            QCOMPARE(records.first(), QByteArray("PNG\t3\t2\t") + QByteArray::fromStdString(odd));
            // With --count the output is 1 + 1 + 2 + 9 + 9 + 1 = 23 NUL-ended records. Without it,
            // the single row is the only record.
            QCOMPARE(records.size(), options.contains("--count") ? 1 + 1 + 2 + 9 + 9 + 1 : 1);
        }
    }

    // An unreadable file is named on stderr and ends the run with 1; its row stays.
    void unreadableFileExitsWithOne_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("listing") << false;
        QTest::newRow("--recursive") << true;
    }
    void unreadableFileExitsWithOne()
    {
        QFETCH(bool, recursive);
        Scratch scratch;
        scratch.Write("open.gif", GifBytes(4, 4));
        // The tab in the name checks that stderr writes it escaped as \t, as the replace below
        // expects.
        const std::string closed = scratch.Write("closed\tone.gif", GifBytes(4, 4));
        QCOMPARE(::chmod(closed.c_str(), 0), 0);
        ScanOutput out;
        {
            AsUnprivilegedUser unprivileged;
            // The run takes place inside the scope of AsUnprivilegedUser, so that object is gone
            // before the mode is checked and the results are compared.
            out = recursive ? RunQuilletScan({"--recursive", scratch.Path()}) : RunQuilletScan({scratch.Path()});
        }
        // If a non-root user can still read the mode-000 file, the run cannot meet an unreadable
        // file, and the test is skipped rather than failed.
        if (::geteuid() != 0 && ::access(closed.c_str(), R_OK) == 0)
            QSKIP("this user can read a file of mode 000");
        QCOMPARE(out.Status, 1);
        QByteArray named = QByteArray::fromStdString(closed);
        named.replace("\t", "\\t");
        QCOMPARE(out.Err, "quillet-scan: cannot read \"" + named + "\"\n");
        // The unreadable file is still counted by --recursive (2 found). In the listing it keeps a
        // row with size 0 0 and its tab escaped.
        if (recursive)
            QVERIFY(out.Out.contains("Found for processing\t2\n"));
        else
            QVERIFY(out.Out.contains("GIF\t0\t0\tclosed\\tone.gif\n"));

        // Bad usage keeps its own status.
        QCOMPARE(RunQuilletScan({"--sort", "colour", scratch.Path()}).Status, 2);
    }

    // The completion file loads in bash and completes the options, their values and the
    // operands (files and folders).
    void bashCompletion_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("completed");
        QTest::newRow("an option") << "--filt" << "--filter";
        QTest::newRow("--k") << "--k" << "--kinds";
        QTest::newRow("two options") << "--f" << "--filter --files-from --format";
        QTest::newRow("a kind") << "--filter J" << "JPG JPEG";
        QTest::newRow("the eight kinds only") << "--filter W" << "WMF";
        QTest::newRow("with --kinds all") << "--kinds all --filter W" << "WMF WEBP";
        QTest::newRow("with --kinds=all") << "--kinds=all --filter T" << "TIFF";
        QTest::newRow("a sort key") << "--sort w" << "width";
        QTest::newRow("the sets") << "--kinds ''" << "eight all";
        QTest::newRow("the formats") << "--format ''" << "tsv csv json";
        QTest::newRow("--format=") << "--format=j" << "json";
        QTest::newRow("operands") << "sc" << "scratch.png scratch-folder";
        QTest::newRow("a list") << "--files-from sc" << "scratch.png scratch-folder";
    }
    void bashCompletion()
    {
        QFETCH(QString, words);
        QFETCH(QString, completed);
        // Every row needs a bash executable on the PATH; without one the test is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
            QSKIP("no bash");
        Scratch dir;
        dir.Write("scratch.png", PngBytes(1, 1));
        dir.MakeFolder("scratch-folder");
        // Exit code 4 means that sourcing the file did not register a completion for quillet-scan.
        // The exit code is checked below, so this cannot pass silently.
        const QString script = QStringLiteral(
            "source '" QUILLET_SOURCE_DIR "/cli/quillet-scan.bash-completion' || exit 3\n"
            "complete -p quillet-scan >/dev/null || exit 4\n"
            "COMP_WORDS=(quillet-scan %1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _comp_quillet_scan\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n").arg(words);
        QProcess bash;
        // Operands are completed against the working directory, which is why it is set to the
        // folder holding scratch.png and scratch-folder.
        bash.setWorkingDirectory(QString::fromStdString(dir.Path()));
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        QVERIFY(bash.waitForFinished(10000));
        QCOMPARE(bash.exitCode(), 0);
        // The expected words are split on spaces and sorted, to match the sorted output of the
        // shell.
        QStringList expected = completed.split(' ');
        expected.sort();
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), expected);
    }

    // --help, the manual page and the completion name the same options, the same values
    // of each and the same escapes.
    void helpManualAndCompletionAgree()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
            QSKIP("no bash");
        const QString help = QString::fromUtf8(RunQuilletScan({"--help"}).Out);
        QFile page(QStringLiteral(QUILLET_SOURCE_DIR "/res/man/quillet-scan.1"));
        QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString manual = QString::fromUtf8(page.readAll());

        // The options of --help: "  --name ARG  text" or "  -0, --null  text".
        QStringList helpOptions;
        // Takes the text after "Options:" up to the first blank line.
        const QString options = help.section(QStringLiteral("\nOptions:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        // Each option line starts with two spaces. "  -0, --null  text" yields -0 and --null; "
        // --sort KEY  text" yields only --sort.
        static const QRegularExpression optionLine(QStringLiteral("^  (-[-\\w]+)(?:, (--[-\\w]+))?"),
                                                   QRegularExpression::MultilineOption);
        for (auto match = optionLine.globalMatch(options); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            helpOptions << m.captured(1);
            if (!m.captured(2).isEmpty())
                helpOptions << m.captured(2);
        }
        // Requires at least ten options, so a failed parse cannot leave an empty list that agrees
        // with an empty manual list.
        QVERIFY2(helpOptions.size() >= 10, qPrintable(helpOptions.join(' ')));

        // The manual's options: each tag line after .TP in its OPTIONS section.
        QStringList manualOptions;
        const QString section = manual.section(QStringLiteral(".SH OPTIONS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
        // Matches a .TP line followed by a .B, .BI or .BR line, and captures the rest of that
        // second line as the tag.
        static const QRegularExpression tagLine(QStringLiteral("^\\.TP\\n\\.B[IR]? (.*)$"),
                                                QRegularExpression::MultilineOption);
        // roff writes hyphens as \-, so a name such as \-\-filter is matched with its backslashes
        // and then stripped to --filter.
        static const QRegularExpression optionName(QStringLiteral("(\\\\-(?:\\\\-)?[\\w\\\\-]+)"));
        for (auto match = tagLine.globalMatch(section); match.hasNext();) {
            const QString tag = match.next().captured(1);
            for (auto name = optionName.globalMatch(tag); name.hasNext();)
                manualOptions << name.next().captured(1).remove('\\');
        }

        const auto completions = Completions;
        QStringList sortedHelp = helpOptions;
        sortedHelp.sort();
        manualOptions.sort();
        // Duplicates are removed because one option may appear in more than one tag line.
        manualOptions.removeDuplicates();
        QCOMPARE(manualOptions, sortedHelp);
        // Completing a bare "-" must offer every option that --help lists.
        QCOMPARE(completions(QStringLiteral("-")), sortedHelp);

        // The values each option completes to are those --help and the manual name.
        for (const QString &words : {QStringLiteral("--kinds ''"), QStringLiteral("--format ''"),
                                     QStringLiteral("--sort ''"), QStringLiteral("--kinds all --filter ''")}) {
            const QStringList values = completions(words);
            QVERIFY2(!values.isEmpty(), qPrintable(words));
            for (const QString &value : values) {
                // Word boundaries keep a value from matching inside a longer word, so "all" does
                // not match in "allow".
                const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(value));
                QVERIFY2(help.contains(word), qPrintable(words + " " + value));
                QVERIFY2(manual.contains(word), qPrintable(words + " " + value));
            }
        }
        // The escapes of tsv names, in the manual's own escapes.
        for (const char *escape : {"\\\\", "\\t", "\\n", "\\r", "\\xHH"}) {
            QVERIFY2(help.contains(QLatin1String(escape)), escape);
            // In the manual a backslash is written \e, so \t becomes \et. \xHH is the one
            // exception: it becomes ".BI \ex HH", with HH set in italics.
            QString inManual = QString::fromLatin1(escape).replace(QLatin1String("\\"), QLatin1String("\\e"));
            if (inManual == QLatin1String("\\exHH"))
                inManual = QStringLiteral(".BI \\ex HH");
            QVERIFY2(manual.contains(inManual), qPrintable(inManual));
        }
    }

    // The kinds that --help, the manual page, the completion and the package's
    // description name are those of the table of kinds, in its order.
    void kindsNamedAsTheTableHasThem()
    {
        const KindSet eight = ListedKinds(false), all = ListedKinds(true);
        // simplified() folds line breaks and runs of spaces into single spaces, so phrases wrapped
        // across lines still match.
        const QString help = FromStd(ScanHelpText()).simplified();
        // The manual's text without its requests and escapes.
        QString manual;
        // Lines starting with a dot are dropped unless they are font requests. Those lines keep
        // their text without the request and without quotes.
        for (const QString &line : SourceText("res/man/quillet-scan.1").split('\n')) {
            static const QRegularExpression request(QStringLiteral("^\\.(B|BR|BI|I|IR|RB) "));
            if (line.startsWith('.') && !request.match(line).hasMatch())
                continue;
            manual += QString(line).remove(request).remove('"') + ' ';
        }
        // The roff hyphen escape and the quote escapes are turned back into plain characters
        // before comparing.
        manual.replace(QLatin1String("\\-"), QLatin1String("-")).replace(QLatin1String("\\(lq"), QLatin1String("\""));
        manual.replace(QLatin1String("\\(rq"), QLatin1String("\""));
        manual = manual.simplified();
        const QString eightAnd = FromStd(eight.NameList("and")), eightOr = FromStd(eight.NameList("or"));
        const QString newerAnd = FromStd(all.NameList("and", true, true)), newerOr = FromStd(all.NameList("or", true));
        for (const QString &text : {QStringLiteral("for %1,").arg(eightAnd), QStringLiteral("adds %1,").arg(newerAnd),
                                    QStringLiteral(": %1;").arg(eightOr), QStringLiteral("also %1").arg(newerOr)}) {
            QVERIFY2(help.contains(text), qPrintable(text));
            QVERIFY2(manual.contains(text), qPrintable(text + "\n" + manual));
        }

        if (!QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty()) {
            QStringList eightNames, allNames;
            // Group 0 is skipped. Groups below the eight-kind set's count go to eightNames, and
            // the rest go to allNames, which then also takes the eight.
            for (int group = 1; group < all.ShownGroupCount(); ++group) {
                (group < eight.ShownGroupCount() ? eightNames : allNames) << Latin1(all.Row(group).Name);
            }
            allNames << eightNames;
            eightNames.sort();
            allNames.sort();
            QCOMPARE(Completions(QStringLiteral("--filter ''")), eightNames);
            QCOMPARE(Completions(QStringLiteral("--kinds all --filter ''")), allNames);
            QCOMPARE(Completions(QStringLiteral("--kinds=all --filter ''")), allNames);
        }

        const QString packaging = SourceText("cmake/Packaging.cmake");
        const QString description =
            packaging.section(QStringLiteral("set(CPACK_DEBIAN_PACKAGE_DESCRIPTION \""), 1).section('"', 0, 0).simplified();
        QVERIFY2(description.contains(QStringLiteral(": %1, and optionally %2.")
                                          .arg(eightAnd, FromStd(all.NameList("and", true)))),
                 qPrintable(description));
    }
};

// The test runs without a GUI application. The .moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestScanUnixTool)
#include "tst_scanunixtool.moc"
