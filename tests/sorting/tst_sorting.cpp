/*
 * Checks the image-list sorting in three parts: the per-row key text from SortKeyText, the row
 * order SortedOrder gives for each key and direction, and the rules by which clicks and commands
 * change a SortState. The order tests run three sorting paths and compare each with a stable sort
 * of the key texts, so ties fall back to listing position: SortedOrder with ranks kept in a
 * SortRanks across calls, SortedOrder without them, and SortedOrderByText. Rows come from fixed
 * tables built by MakeRows or from seeded RandomRows sets made to collide. FilesInOrder turns an
 * order of positions back into names for comparison.
 */
#include <QtTest>

#include <numeric>
#include <random>
#include <string>

#include "core/sorting/SortKeys.h"
#include "core/sorting/SortState.h"

using namespace quillet;

// SortState and row vectors travel through QTest data columns, which need them registered as
// metatypes.
Q_DECLARE_METATYPE(quillet::SortState)
Q_DECLARE_METATYPE(std::vector<quillet::ImageRow>)

namespace {

// "name.ext WxH" entries, in listing order.
struct RowFields {
    const char *file;
    std::uint32_t width;
    std::uint32_t height;
};

std::vector<ImageRow> MakeRows(std::initializer_list<RowFields> list)
{
    std::vector<ImageRow> rows;
    for (const RowFields &fields : list) {
        ImageRow row;
        row.Name = fields.file;
        row.Size = {fields.width, fields.height, false};
        rows.push_back(row);
    }
    return rows;
}

// The rows' file names in the order given.
QStringList FilesInOrder(const std::vector<ImageRow> &rows, const RowOrder &order)
{
    QStringList files;
    // Each entry of order is a position into rows, so the list reads in sorted order and can be
    // compared with the expected name lists.
    for (std::size_t position : order)
        files << QString::fromStdString(rows[position].Name);
    return files;
}

// count rows from seed, made to collide: names from a few stems and digits in random
// case, some sharing long beginnings, some without extension; sizes from a few values,
// or spread over 32 bits when seed is even. controlBytes times a byte at or below the
// field's end goes somewhere into a name (few enough to be placed by their texts among
// rows ordered by ranks, or so many that the texts order every row).
std::vector<ImageRow> RandomRows(int count, unsigned seed, int controlBytes)
{
    // A fixed seed gives the same rows on every run, so a failing data row can be reproduced.
    std::mt19937 random(seed);
    // Stems and extensions come from short lists so many rows share names or long beginnings; the
    // empty entries give names with no stem or an empty extension.
    static const char *const stems[] = {"a", "img_", "IMG_2024_0001_holiday_", "photo", "\xd0\xa4oto", "x.y", "", "Z"};
    static const char *const captions[] = {"png", "PNG", "jpg", "jpeg", "Jpe", "gif", "", "p\x02g"};
    // Sizes sit on either side of the 8-bit and 16-bit limits, plus 0, 1 and the largest 32-bit
    // value, so equal and near-equal sizes are common.
    static const std::uint32_t sizes[] = {0, 1, 16, 255, 256, 65535, 65536, 0xFFFFFFFFu};
    std::vector<ImageRow> rows(static_cast<std::size_t>(count));
    for (ImageRow &row : rows) {
        // One of the eight stems, then zero to three digits from 0 to 2.
        std::string name = stems[random() % 8];
        for (unsigned digits = random() % 4; digits > 0; --digits)
            name += char('0' + random() % 3);
        if (!name.empty()) {
            // One byte of the name is picked; (c | 0x20) lower-cases ASCII letters for the range
            // test, and XOR with 0x20 flips the case, e.g. 'a' (0x61) becomes 'A' (0x41).
            char &c = name[random() % name.size()];
            if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                c = char(c ^ 0x20);
        }
        // Value 8 of 0..8 leaves the name without any extension, so about one row in nine has
        // none.
        const unsigned caption = random() % 9;
        if (caption < 8)
            name += std::string(".") + captions[caption];
        // The empty stem with no digits and no extension gives an empty name, which becomes "q".
        row.Name = name.empty() ? std::string("q") : name;
        // Odd seeds draw both sizes from the table so they collide; even seeds spread widths over
        // the full 32-bit range and keep heights from 0 to 4.
        row.Size.Width = seed % 2 ? sizes[random() % 8] : std::uint32_t(random());
        row.Size.Height = seed % 2 ? sizes[random() % 8] : std::uint32_t(random() % 5);
    }
    // Each pass inserts a byte 0 or 1 at a random place, the end included, in a random row's name;
    // the same row can be hit more than once.
    for (int i = 0; i < controlBytes; ++i) {
        std::string &name = rows[random() % rows.size()].Name;
        name.insert(random() % (name.size() + 1), 1, char(random() % 2));
    }
    return rows;
}

// Builds a state from a key number and a direction flag, both narrowed to 8 bits.
SortState Sorted(int key, bool descending = false)
{
    return SortState{std::uint8_t(key), std::uint8_t(descending ? 1 : 0)};
}

// The three commands commandRules applies: a header click, a choice of no sorting, and a reversal
// of the direction.
enum class Action { Click, Unsorted, Reverse };

}  // namespace

// Action is a QTest data column too, so it needs a metatype.
Q_DECLARE_METATYPE(Action)

class TestSorting : public QObject {
    Q_OBJECT

private slots:
    // The chosen key's field comes first in the text, followed by the remaining fields in the
    // order extension, width, height, name, each ended by byte 1; key 4 gives an empty text.
    void keyText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("expected");
        // photo.Png, 70000 x 255: the width does not fit 16 bits.
        QTest::newRow("extension") << 0 << QByteArray("PNG\x01" "00011170\x01" "000000FF\x01" "PHOTO.V2\x01");
        // Width 70000 is 0x11170, written as the eight hex digits 00011170; height 255 becomes
        // 000000FF.
        QTest::newRow("width") << 1 << QByteArray("00011170\x01" "PNG\x01" "000000FF\x01" "PHOTO.V2\x01");
        QTest::newRow("height") << 2 << QByteArray("000000FF\x01" "PNG\x01" "00011170\x01" "PHOTO.V2\x01");
        QTest::newRow("name") << 3 << QByteArray("PHOTO.V2\x01" "PNG\x01" "00011170\x01" "000000FF\x01");
        QTest::newRow("unsorted") << 4 << QByteArray();
    }

    void keyText()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, expected);
        // The name splits at its last dot: the extension Png becomes PNG and the name photo.v2
        // becomes PHOTO.V2.
        const std::vector<ImageRow> rows = MakeRows({{"photo.v2.Png", 70000, 255}});
        QCOMPARE(QByteArray::fromStdString(SortKeyText(rows[0], key)), expected);
    }

    void order_data()
    {
        QTest::addColumn<std::vector<ImageRow>>("rows");
        QTest::addColumn<SortState>("state");
        QTest::addColumn<QStringList>("expected");

        // Widths 9 < 10 < 255 < 4096 < 65535 < 65536 < 70000 give the ascending order; as text "9"
        // would sort last, and cut to 16 bits 70000 would become 4464 and sort before 65535.
        const auto widths = MakeRows({{"a.png", 4096, 1}, {"b.png", 10, 1}, {"c.png", 255, 1}, {"d.png", 9, 1},
                                      {"e.png", 65536, 1}, {"f.png", 70000, 1}, {"g.png", 65535, 1}});
        QTest::newRow("width numeric, beyond 16 bits")
            << widths << Sorted(skWidth)
            << QStringList{"d.png", "b.png", "c.png", "a.png", "g.png", "e.png", "f.png"};
        QTest::newRow("width descending")
            << widths << Sorted(skWidth, true)
            << QStringList{"f.png", "e.png", "g.png", "a.png", "c.png", "b.png", "d.png"};

        // All rows but v.bmp share width 32, so with the width key the ties fall to the extension
        // (BMP, GIF, PNG), then to height 8 before 16, then to the name: w.png before y.png.
        const auto equalWidths = MakeRows({{"z.png", 32, 16}, {"y.png", 32, 8}, {"x.gif", 32, 99}, {"w.png", 32, 8},
                                           {"v.bmp", 16, 1}});
        QTest::newRow("equal width: extension, height, name")
            << equalWidths << Sorted(skWidth) << QStringList{"v.bmp", "x.gif", "w.png", "y.png", "z.png"};
        // Heights 1, 8, 8, 16, 99; w.png and y.png tie on height, extension and width, so the name
        // puts w first.
        QTest::newRow("height numeric then extension")
            << equalWidths << Sorted(skHeight) << QStringList{"v.bmp", "w.png", "y.png", "z.png", "x.gif"};
        QTest::newRow("extension then sizes")
            << equalWidths << Sorted(skExtension) << QStringList{"v.bmp", "x.gif", "w.png", "y.png", "z.png"};

        // The names are equal, so the next field, the extension, puts BMP before GIF.
        QTest::newRow("same name: extension decides")
            << MakeRows({{"a.gif", 1, 1}, {"a.bmp", 9, 9}}) << Sorted(skName) << QStringList{"a.bmp", "a.gif"};
        // Upper-casing makes all three names PHOTO; GIF comes before PNG, then widths 10 and 20
        // order the two PNG rows.
        QTest::newRow("letter case ignored: extension and sizes decide")
            << MakeRows({{"photo.png", 20, 1}, {"Photo.png", 10, 1}, {"PHOTO.gif", 30, 1}}) << Sorted(skName)
            << QStringList{"PHOTO.gif", "Photo.png", "photo.png"};
        // Byte 1 ends each field and is below '0' and '_', so A sorts before A0, A0 before A_B
        // ('0' 0x30 < '_' 0x5F), and A_B before B.
        QTest::newRow("shorter name first")
            << MakeRows({{"a0.bmp", 1, 1}, {"a.png", 1, 1}, {"a_b.ico", 1, 1}, {"B.ico", 1, 1}}) << Sorted(skName)
            << QStringList{"a.png", "a0.bmp", "a_b.ico", "B.ico"};
        // Bytes above ASCII are left as they are and sort above letters, so zebra comes first and
        // the two Cyrillic spellings stay apart, ordered by their UTF-8 bytes.
        QTest::newRow("only ASCII letters fold")
            << MakeRows({{"фото.png", 1, 1}, {"Фото.png", 1, 1}, {"zebra.png", 1, 1}}) << Sorted(skName)
            << QStringList{"zebra.png", "Фото.png", "фото.png"};

        // b.png, B.PNG and b.Png give the same key text and sizes, so only listing position
        // separates them.
        const auto ties = MakeRows({{"b.png", 5, 5}, {"a.png", 7, 7}, {"B.PNG", 5, 5}, {"b.Png", 5, 5}});
        QTest::newRow("equal keys keep listing order")
            << ties << Sorted(skName) << QStringList{"a.png", "b.png", "B.PNG", "b.Png"};
        // Descending reverses the key order, but equal rows keep listing order, so this is not the
        // ascending list reversed.
        QTest::newRow("equal keys keep listing order descending")
            << ties << Sorted(skName, true) << QStringList{"b.png", "B.PNG", "b.Png", "a.png"};

        // The descending flag is set to 1 here, yet the rows still come in listing order.
        QTest::newRow("unsorted is the listing order")
            << widths << SortState{skUnsorted, 1}
            << QStringList{"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png"};
    }

    void order()
    {
        QFETCH(std::vector<ImageRow>, rows);
        QFETCH(SortState, state);
        QFETCH(QStringList, expected);
        QCOMPARE(FilesInOrder(rows, SortedOrder(rows, state)), expected);
    }

    // The order is that of the key texts (then the listing position) for every key and
    // direction, with ranks made for the rows and kept from sort to sort as the list
    // does: also where the keys agree far beyond their first bytes, where sizes hold the
    // bytes 0 and 1, where names hold control bytes or the field's end itself, and on a
    // seeded set of random rows made to collide.
    void orderFollowsTheKeyTexts_data()
    {
        QTest::addColumn<std::vector<ImageRow>>("rows");
        QTest::newRow("sizes with 0 and 1 bytes") << MakeRows({{"a.png", 256, 1},     {"b.png", 1, 256},
                                                               {"c.png", 65537, 0},   {"d.PNG", 0, 65537},
                                                               {"e.png", 256, 1},     {"f.gif", 16777216, 2},
                                                               {"g", 1, 1},           {"h.", 0, 0}});
        QTest::newRow("long shared beginnings")
            << MakeRows({{"IMG_2024_0001_holiday.jpg", 640, 480}, {"IMG_2024_0001_holiday.JPG", 640, 480},
                         {"IMG_2024_0001_holidaz.jpg", 640, 480}, {"IMG_2024_0001_holiday.jpeg", 640, 480},
                         {"IMG_2024_0001_holiday", 640, 480},     {"img_2024_0001_holiday.jpg", 640, 481},
                         {"IMG_2024_0001_holiday_", 640, 480},    {"IMG_2024_0001_holida.jpg", 640, 480},
                         {"IMG_2024.0001_holiday", 640, 480},     {"IMG_2024_", 640, 480}});
        QTest::newRow("control bytes in names")
            << MakeRows({{"a\x01" "b.png", 2, 2}, {"a.png", 2, 2}, {"a\x02.png", 1, 3}, {"\x01.png", 3, 1},
                         {"b.p\x01g", 2, 2}, {"c.p\x01z", 2, 2}, {"d.p", 0x80000000u, 2}});
        QTest::newRow("bytes just above the field's end")
            << MakeRows({{"a\x02.png", 1, 1}, {"a.png", 1, 1}, {"a\x1f.png", 1, 1}, {"a .png", 1, 1},
                         {"a.\x02", 1, 1}, {"a.", 1, 1}, {"\x02", 1, 1}, {"a\x02\x02.png", 1, 1}});
        QTest::newRow("a name that begins another")
            << MakeRows({{"abcdefgh.png", 1, 1}, {"abcdefg.png", 1, 1}, {"abcdefghi.png", 1, 1},
                         {"ABCDEFGH.png", 1, 1}, {"abcdefghabcdefgh.png", 1, 1}, {"abcdefghabcdefg.png", 1, 1},
                         {"abcdefgh.pngx", 1, 1}, {"abcdefgh.pn", 1, 1}, {".png", 1, 1}, {"", 1, 1}});
        QTest::newRow("non-ASCII and case")
            << MakeRows({{"\xc3\xa9t\xc3\xa9.jpg", 1, 1}, {"\xc3\x89T\xc3\x89.jpg", 1, 1}, {"ete.jpg", 1, 1},
                         {"\xff.jpg", 1, 1}, {"\x7f.JPG", 1, 1}, {"z.jpg", 1, 1}, {"Z.JPG", 1, 1},
                         {"_.jpg", 1, 1}, {"[.jpg", 1, 1}, {"`.jpg", 1, 1}, {"{.jpg", 1, 1}});
        QTest::newRow("folders and dots")
            << MakeRows({{"dir/b.png", 1, 1}, {"a.b/c", 1, 1}, {"a.b.c", 1, 1}, {"..png", 1, 1},
                         {"a..png", 1, 1}, {"b.png", 1, 1}});
        QTest::newRow("sizes at 32 bits")
            << MakeRows({{"a.png", 0xFFFFFFFFu, 0xFFFFFFFFu}, {"b.png", 0xFFFFFFFFu, 0}, {"c.png", 0, 0xFFFFFFFFu},
                         {"a.png", 0xFFFFFFFEu, 0xFFFFFFFFu}, {"a.png", 0xFFFFFFFFu, 0xFFFFFFFFu}});
        QTest::newRow("long captions")
            << MakeRows({{"a.extension_long", 1, 1}, {"a.EXTENSION_LONG", 1, 1}, {"a.extension_lonh", 1, 1},
                         {"a.extension_lon", 1, 1}, {"a.extension_long2", 1, 1}, {"b.png", 1, 1}});
        QTest::newRow("more captions than ranks")
            << [] {
                   // Seed 4 is even, so widths spread over 32 bits; i % 300 then gives 300
                   // extensions, each on two rows, and i % 7 gives seven names.
                   std::vector<ImageRow> rows = RandomRows(600, 4, 0);
                   for (std::size_t i = 0; i < rows.size(); ++i)
                       rows[i].Name = "n" + std::to_string(i % 7) + ".c" + std::to_string(i % 300);
                   return rows;
               }();
        QTest::newRow("all equal") << MakeRows({{"x.png", 7, 7}, {"X.PNG", 7, 7}, {"x.Png", 7, 7}});
        QTest::newRow("random") << RandomRows(4000, 1, 0);
        QTest::newRow("random, wide sizes and long names") << RandomRows(3000, 2, 0);
        QTest::newRow("random with one control byte") << RandomRows(500, 3, 1);
        QTest::newRow("random with a few control bytes") << RandomRows(3000, 5, 40);
        QTest::newRow("equal keys with control bytes") << [] {
            std::vector<ImageRow> rows = RandomRows(400, 7, 0);
            // Even positions get the upper-case spelling and 151 the lower-case one; both give the
            // same upper-cased text with byte 1 inside, and with the same 16x16 size these four
            // rows tie on every key and must keep the order 10, 150, 151, 300.
            for (std::size_t i : {300u, 10u, 150u, 151u}) {
                rows[i].Name = i % 2 ? "a\x01.png" : "A\x01.PNG";
                rows[i].Size = {16, 16, false};
            }
            return rows;
        }();
    }

    void orderFollowsTheKeyTexts()
    {
        QFETCH(std::vector<ImageRow>, rows);
        // One SortRanks is shared by all eight key and direction passes, so each call meets the
        // ranks left by the call before it.
        SortRanks ranks;
        for (int key : {int(skExtension), int(skWidth), int(skHeight), int(skName)}) {
            for (bool descending : {false, true}) {
                RowOrder expected(rows.size());
                // expected starts as 0..n-1, and a stable sort by key text keeps listing order
                // among equal texts.
                std::iota(expected.begin(), expected.end(), std::uint32_t(0));
                std::vector<std::string> texts;
                for (const ImageRow &row : rows)
                    texts.push_back(SortKeyText(row, key));
                std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                    const int c = texts[a].compare(texts[b]);
                    // Descending flips the comparison rather than reversing the result, so equal
                    // texts still keep listing order.
                    return descending ? c > 0 : c < 0;
                });
                const SortState state = Sorted(key, descending);
                QCOMPARE(SortedOrder(rows, state, ranks), expected);
                QCOMPARE(SortedOrder(rows, state), expected);
                QCOMPARE(SortedOrderByText(rows, state), expected);
            }
        }
    }

    void commandRules_data()
    {
        QTest::addColumn<SortState>("before");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("sortAgain");
        QTest::addColumn<SortState>("after");

        // A default-built SortState is the unsorted starting state these rows use.
        const SortState unsorted;
        QTest::newRow("first click ascending") << unsorted << Action::Click << 1 << 5 << true << Sorted(skWidth);
        QTest::newRow("same column reverses") << Sorted(skWidth) << Action::Click << 1 << 5 << true << Sorted(skWidth, true);
        QTest::newRow("same column back") << Sorted(skWidth, true) << Action::Click << 1 << 5 << true << Sorted(skWidth);
        QTest::newRow("other column ascending") << Sorted(skWidth, true) << Action::Click << 3 << 5 << true << Sorted(skName);
        // A click with one row, or on key 4 beyond the four columns, changes nothing and asks for
        // no new sort.
        QTest::newRow("click with one row") << unsorted << Action::Click << 0 << 1 << false << unsorted;
        QTest::newRow("click beyond the columns") << Sorted(skName) << Action::Click << 4 << 5 << false << Sorted(skName);
        // Choosing no sorting also clears the descending flag; with one row, or when already
        // unsorted, it is refused.
        QTest::newRow("unsorted resets direction") << Sorted(skHeight, true) << Action::Unsorted << 0 << 5 << true << unsorted;
        QTest::newRow("unsorted with one row") << Sorted(skHeight) << Action::Unsorted << 0 << 1 << false << Sorted(skHeight);
        QTest::newRow("unsorted twice") << unsorted << Action::Unsorted << 0 << 5 << false << unsorted;
        QTest::newRow("reverse") << Sorted(skExtension) << Action::Reverse << 0 << 5 << true << Sorted(skExtension, true);
        // Reversing is refused while unsorted.
        QTest::newRow("reverse while unsorted") << unsorted << Action::Reverse << 0 << 5 << false << unsorted;
    }

    void commandRules()
    {
        QFETCH(SortState, before);
        QFETCH(Action, action);
        QFETCH(int, key);
        QFETCH(int, rowCount);
        QFETCH(bool, sortAgain);
        QFETCH(SortState, after);
        SortState state = before;
        bool changed = false;
        switch (action) {
        // Each command edits state in place and returns whether the rows must be sorted again.
        case Action::Click: changed = SelectSortKey(state, key, std::size_t(rowCount)); break;
        case Action::Unsorted: changed = SelectUnsorted(state, std::size_t(rowCount)); break;
        case Action::Reverse: changed = ReverseSortDirection(state); break;
        }
        QCOMPARE(changed, sortAgain);
        QCOMPARE(int(state.SortKey), int(after.SortKey));
        QCOMPARE(int(state.SortDescending), int(after.SortDescending));
    }
};

QTEST_APPLESS_MAIN(TestSorting)
#include "tst_sorting.moc"
