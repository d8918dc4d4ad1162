#include <QtTest>

#include "core/ImageGroups.h"

using namespace quillet;

class TestImageGroups : public QObject {
    Q_OBJECT

private slots:
    void kindToGroup()
    {
        // The eight, then the newer kinds: ".heic" and ".heif" share a group, as ".tif"
        // and ".tiff" do.
        const int expected[] = {0, 0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 10, 11, 11, 12, 13, 13, 14};
        static_assert(std::size(expected) == ImageKindCount);
        for (int kind = 0; kind < ImageKindCount; ++kind)
            QCOMPARE(int(KindToGroup(std::uint8_t(kind))), expected[kind]);
        QCOMPARE(int(KindToGroup(ImageKindCount)), 0);
        QCOMPARE(int(KindToGroup(0x80 | ikPng)), int(igPng));  // only the low seven bits count
        QCOMPARE(int(KindToGroup(255)), 0);
    }

    void sizeToClass_data()
    {
        QTest::addColumn<uint>("width");
        QTest::addColumn<uint>("height");
        QTest::addColumn<int>("sizeClass");
        QTest::newRow("0x0") << 0u << 0u << 1;
        QTest::newRow("256x0") << 256u << 0u << 1;
        QTest::newRow("16") << 16u << 16u << 2;
        QTest::newRow("24") << 24u << 24u << 3;
        QTest::newRow("32") << 32u << 32u << 4;
        QTest::newRow("48") << 48u << 48u << 5;
        QTest::newRow("64") << 64u << 64u << 6;
        QTest::newRow("128") << 128u << 128u << 7;
        QTest::newRow("256x256") << 256u << 256u << 8;
        QTest::newRow("256x100") << 256u << 100u << 8;
        QTest::newRow("256x257") << 256u << 257u << 0;
        QTest::newRow("100x256") << 100u << 256u << 0;
        QTest::newRow("16x32") << 16u << 32u << 0;
        QTest::newRow("16 above 16 bits") << 65536u + 16 << 65536u + 16 << 0;
    }

    void sizeToClass()
    {
        QFETCH(uint, width);
        QFETCH(uint, height);
        QFETCH(int, sizeClass);
        QCOMPARE(int(SizeToClass(ImageSize{width, height, false})), sizeClass);
    }
};

QTEST_GUILESS_MAIN(TestImageGroups)
#include "tst_imagegroups.moc"
