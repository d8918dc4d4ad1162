#pragma once
// The table of image kinds: one row per kind with everything the program says or does
// differently for it (its extensions and header readers, its filter entry, names and
// captions, marks of the statistics and the report, how the viewer draws it). The
// filter box, the listings, the statistics, the report and quillet-scan are built from
// the table; the set of kinds listed is the table seen through the "More kinds" option.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The kind of one file, by extension. The numbers are stored (settings, reports, cache
// files of other tools), so a new kind takes the next free number.
enum ImageKind : std::uint8_t {
    ikNone = 0,  // no extension, unknown extension, missing file, or not a picture
    ikCur = 1,
    ikIco = 2,
    ikBmp = 3,
    ikJpg = 4,
    ikJpeg = 5,
    ikGif = 6,
    ikPng = 7,
    ikEmf = 8,
    ikWmf = 9,
    // The newer kinds, listed only with the "More kinds" option; sized from their
    // headers by the readers of core/probe.
    ikWebp = 10,
    ikAvif = 11,
    ikHeic = 12,
    ikHeif = 13,
    ikJxl = 14,
    ikTif = 15,
    ikTiff = 16,
    ikSvg = 17,
};
inline constexpr int ImageKindCount = 18;
// The kinds 1..9 are the program's own eight groups; the rest follow them in every table.
inline constexpr int EightKindCount = 10;

// The filter index of a kind's row: the order of the filter box and the statistics. 0
// is no group (all kinds in the filter box, cursors and non-pictures in the counts).
enum ImageGroup : std::uint8_t {
    igNone = 0, igIco = 1, igBmp = 2, igGif = 3, igJpg = 4, igJpeg = 5, igPng = 6, igEmf = 7, igWmf = 8,
    // With the "More kinds" option: one group each, ".heic" and ".heif" together, as
    // ".tif" and ".tiff".
    igWebp = 9, igAvif = 10, igHeic = 11, igJxl = 12, igTiff = 13, igSvg = 14,
};
inline constexpr int ImageGroupCount = 15;
// The none group and the eight groups the program always shows.
inline constexpr int EightGroupCount = 9;
// Room for groups in the count arrays and in a folder row's bits: the table's groups and
// the none group must fit.
inline constexpr int GroupCapacity = 16;
using GroupCountArray = std::array<std::uint64_t, GroupCapacity>;

// Which reader sizes a file from its first bytes.
enum class HeaderReader : std::uint8_t {
    IconDirectory,  // ICO and CUR: the first directory entry
    Bitmap,         // BMP: the info header
    JpegMarkers,    // ".jpg": the frame header found by walking the markers
    WholePicture,   // ".jpeg": only the whole-picture fallback
    Gif,            // the logical screen
    Png,            // IHDR
    Emf,            // the EMF header's frame
    Wmf,            // the placeable header
    Webp,           // core/probe: VP8, VP8L, VP8X
    IsoMedia,       // core/probe: AVIF, HEIC, HEIF ('ispe' of the primary item)
    Jxl,            // core/probe: the size header
    Tiff,           // core/probe: the first IFD
    Svg,            // core/probe: the root element's width, height or viewBox
};

// How the viewer draws a kind.
enum class KindDrawing : std::uint8_t {
    None,       // never shown (cursors)
    InProcess,  // by Qt's image reader of the format named Decoder
    Helper,     // by the render helper process, given Decoder as its kind argument
};

struct KindExtension {
    ImageKind Kind = ikNone;
    std::string_view Text;  // with its dot, lower case: ".heic"
    HeaderReader Reader = HeaderReader::IconDirectory;
};

struct KindRow {
    ImageGroup Group = igNone;  // igNone: sized when met, never listed or counted (cursors)
    std::string_view Name;      // upper case: the --filter word, the totals' label, "HEIC"
    // One or two extensions; the second's Text is empty for a kind of one.
    std::array<KindExtension, 2> Extensions{};
    std::string_view Mask;      // the filter's mask entry: "HEIC;HEIF", "JPeG"
    std::string_view FullName;  // the filter item's and the legend's name, English in both languages
    // The caption the filter box draws, English in both languages; the bold pieces in
    // brackets: "[H]igh [E]fficiency [I]mage [F]ile [F]ormat".
    std::string_view Caption;
    // The statistics window's caption where it differs from Caption (empty: the same).
    std::string_view StatisticsCaption;
    std::string_view Mark;          // the by-folders column and the report's mark: "Je"
    std::string_view ReportColumn;  // the report's column caption: "JPeG"
    KindDrawing Drawing = KindDrawing::None;
    std::string_view Decoder;       // Qt's format name, or the helper's kind argument
    bool More = false;              // listed only with the "More kinds" option
};

using KindTable = std::span<const KindRow>;

// The program's kinds, in group order (the cursor row first, of no group).
KindTable ImageKindTable();

// The row of a kind, nullptr for ikNone or a kind not in the table.
const KindRow *RowOfKind(ImageKind kind, KindTable table = ImageKindTable());
// The extension entry of a kind, nullptr as above.
const KindExtension *ExtensionOfKind(ImageKind kind, KindTable table = ImageKindTable());
// A kind's extension with its dot (".heic"); empty for ikNone or a kind not in the table.
std::string_view ExtensionText(ImageKind kind, KindTable table = ImageKindTable());
// The kind of a file name, by its extension alone (ASCII case ignored; a path or a bare
// extension will do); ikNone when none of the table's.
ImageKind KindOfExtension(std::string_view fileName, KindTable table = ImageKindTable());

// A caption's pieces in order, each bold or not: "[B]it[M]ap" gives "B", "it", "M", "ap".
struct CaptionPiece {
    std::string_view Text;
    bool Bold = false;
};
std::vector<CaptionPiece> CaptionPieces(std::string_view caption);
// A caption without its marks: "Bit Map Picture".
std::string CaptionText(std::string_view caption);

// The kinds a listing shows: the table's rows of a group, the "More kinds" ones only when
// that option is on. Group g of the set (1 <= g < ShownGroupCount()) is the row of filter
// index g. The table is viewed, not copied: it must outlive the set.
class KindSet {
public:
    KindSet() : KindSet(ImageKindTable(), false) {}
    KindSet(KindTable table, bool moreKinds);

    KindTable Table() const { return table_; }
    bool MoreKinds() const { return moreKinds_; }
    // The none group and the groups listed: loops over the listed groups run from 1 to this.
    int ShownGroupCount() const { return int(rows_.size()); }
    bool Lists(int group) const { return group >= 1 && group < ShownGroupCount(); }
    // The row of a listed group.
    const KindRow &Row(int group) const { return *rows_[std::size_t(group)]; }
    // The listed rows' names: "ICO, BMP, ..., EMF" and conjunction "WMF" ("or", "and");
    // newerOnly: only the rows of the "More kinds" option; withExtensions: a kind of two
    // extensions followed by them, "HEIC (.heic, .heif)".
    std::string NameList(std::string_view conjunction, bool newerOnly = false, bool withExtensions = false) const;

    bool operator==(const KindSet &other) const
    {
        return table_.data() == other.table_.data() && table_.size() == other.table_.size() &&
               moreKinds_ == other.moreKinds_;
    }

private:
    KindTable table_;
    bool moreKinds_ = false;
    std::vector<const KindRow *> rows_;  // by group; entry 0 is null
};

// The kinds of the program's table listed with the "More kinds" option on or off.
KindSet ListedKinds(bool moreKinds);

}  // namespace quillet
