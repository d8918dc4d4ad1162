/*
 * Checks the picture listing: filter indexes that pick extension masks, a load that turns a folder
 * into ImageRow entries plus ImageListTotals counters, and a progress step that can stop that
 * load.
 */
#include <QtTest>

#include <sys/stat.h>

#include "core/ImageListing.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestImageListing : public QObject {
    Q_OBJECT

private slots:
    void filterMasks()
    {
        // Index 0 is every mask. Other indexes count from 1 through that list, so 3 is GIF and 5
        // is JPEG, and FilterIndexOfName maps a name back to its index ignoring case.
        QCOMPARE(FilterMasks(0), std::string("ICO;BMP;GIF;JPG;JPEG;PNG;EMF;WMF;"));
        QCOMPARE(FilterMasks(3), std::string("GIF;"));
        QCOMPARE(FilterMasks(5), std::string("JPEG;"));
        QCOMPARE(FilterIndexOfName("jpeg"), 5);
        QCOMPARE(FilterIndexOfName("Png"), 6);
        // Cursors have no filter of their own, and an empty name matches no filter.
        QCOMPARE(FilterIndexOfName("cur"), -1);
        QCOMPARE(FilterIndexOfName(""), -1);
    }

    void rowsAndTotals()
    {
        Scratch dir;
        dir.Write("a.png", PngBytes(16, 16));
        dir.Write("b.gif", GifBytes(256, 100));
        dir.Write("c.jpg", "not a jpeg");  // listed, no size, group 0
        dir.Write("d.cur", IcoBytes(32, 32));  // cursors are never listed
        dir.Write("e.txt", "text");
        std::string locked = dir.Write("f.bmp", BmpBytes(48, 48));
        ::chmod(locked.c_str(), 0);

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        {
            AsUnprivilegedUser user;
            QVERIFY(LoadImageRows(dir.Path(), 0, rows, totals));
        }
        // Six files are seen but only four rows are made: the cursor and the text file count in
        // FilesSeen and are left out of the rows.
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(totals.FilesSeen, std::uint64_t(6));
        QCOMPARE(totals.GroupCounts[igNone], std::uint64_t(1));
        QCOMPARE(totals.GroupCounts[igPng], std::uint64_t(1));
        QCOMPARE(totals.GroupCounts[igGif], std::uint64_t(1));
        QCOMPARE(totals.GroupCounts[igBmp], std::uint64_t(1));
        QCOMPARE(totals.SizeClassCounts[sc16], std::uint64_t(1));
        QCOMPARE(totals.SizeClassCounts[sc256], std::uint64_t(1));
        // The unknown size class holds the unparsable c.jpg and the locked f.bmp. The 256x100 gif
        // still counts in sc256.
        QCOMPARE(totals.SizeClassCounts[scUnknown], std::uint64_t(2));
        QCOMPARE(totals.ReadErrors, std::uint64_t(1));
        auto locked_row = std::find_if(rows.begin(), rows.end(), [](const ImageRow &r) { return r.Name == "f.bmp"; });
        QVERIFY(locked_row != rows.end());
        // A row that could not be read keeps the kind taken from its extension and is flagged
        // Unreadable rather than dropped.
        QCOMPARE(locked_row->Kind, ikBmp);
        QVERIFY(locked_row->Size.Unreadable);

        // Loading again with the PNG filter replaces the rows left by the first call instead of
        // appending to them. This load runs outside the unprivileged scope.
        QVERIFY(LoadImageRows(dir.Path(), 6, rows, totals));
        QCOMPARE(rows.size(), size_t(1));
        // The single row left is a.png, measured at 16x16 with Unreadable clear.
        QCOMPARE(rows[0].Size, (ImageSize{16, 16, false}));
    }

    void stepCanStopTheLoad()
    {
        Scratch dir;
        for (int i = 0; i < 10; ++i)
            dir.Write("f" + std::to_string(i) + ".gif", GifBytes(1, 1));
        std::vector<ImageRow> rows;
        ImageListTotals totals;
        size_t calls = 0;
        // The step gets the row index and the file count and returns false to stop. It allows
        // indexes 0 to 3 and refuses 4 on its fifth call, so four rows remain and the load reports
        // false.
        QVERIFY(!LoadImageRows(dir.Path(), 0, rows, totals, [&](size_t index, size_t count) {
            ++calls;
            return count == 10 && index < 4;
        }));
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(calls, size_t(5));
    }
};

QTEST_GUILESS_MAIN(TestImageListing)
#include "tst_imagelisting.moc"
