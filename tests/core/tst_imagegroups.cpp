#include <QtTest>

#include <array>
#include <set>

#include "core/ImageGroups.h"

using namespace quillet;

class TestImageGroups : public QObject {
    Q_OBJECT

private slots:
    // The groups split the kinds: every kind but none and the cursor falls in one group,
    // every group holds a kind and is named for one of its extensions, and the "More
    // kinds" option hides exactly the groups of the newer kinds.
    void groupsPartitionTheKinds()
    {
        QCOMPARE(int(KindToGroup(ikNone)), int(igNone));
        QCOMPARE(int(KindToGroup(ikCur)), int(igNone));
        std::array<std::set<QString>, ImageGroupCount> extensions;
        for (int kind = ikCur + 1; kind < ImageKindCount; ++kind) {
            const int group = KindToGroup(std::uint8_t(kind));
            const std::string_view extension = ExtensionText(ImageKind(kind));
            QVERIFY2(group > igNone && group < ImageGroupCount, extension.data());
            QCOMPARE(group < EightGroupCount, kind < EightKindCount);
            extensions[std::size_t(group)].insert(QString::fromLatin1(extension.substr(1)).toUpper());
        }
        const KindSet all = ListedKinds(true);
        QCOMPARE(all.ShownGroupCount(), ImageGroupCount);
        const KindSet eight = ListedKinds(false);
        QCOMPARE(eight.ShownGroupCount(), EightGroupCount);
        for (int group = igNone + 1; group < ImageGroupCount; ++group)
            QCOMPARE(all.Row(group).More, group >= EightGroupCount);
        for (int group = igNone + 1; group < ImageGroupCount; ++group) {
            const std::string name(all.Row(group).Name);
            QCOMPARE(int(all.Row(group).Group), group);
            QVERIFY2(extensions[std::size_t(group)].count(QString::fromStdString(name)), name.c_str());
        }
        // ".tif" and ".tiff", ".heic" and ".heif" share a group; ".jpg" and ".jpeg" have one each.
        QVERIFY(KindToGroup(ikJpg) != KindToGroup(ikJpeg));
        QCOMPARE(int(KindToGroup(ikTif)), int(KindToGroup(ikTiff)));
        QCOMPARE(int(KindToGroup(ikHeic)), int(KindToGroup(ikHeif)));
        // Only the low seven bits count; anything beyond the table is no group.
        QCOMPARE(int(KindToGroup(ImageKindCount)), 0);
        QCOMPARE(int(KindToGroup(0x80 | ikPng)), int(igPng));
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
