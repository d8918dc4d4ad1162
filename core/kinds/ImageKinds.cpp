/*
 * Holds the program's one table of image kinds and the lookups over it. Lookups by kind scan each
 * row's one or two extension slots in table order and skip slots whose Text is empty, so the first
 * matching entry wins. Lookup by file name compares the name's last extension with each slot,
 * ignoring ASCII case. The caption helpers split the bracket-marked captions into bold and plain
 * pieces. KindSet keeps the rows that have a group, drops the More ones unless the option is on,
 * and orders them by group so that a filter index picks its row directly.
 */
#include "core/kinds/ImageKinds.h"

#include <algorithm>

#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

// A row names only what it has: the fields it leaves out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using enum HeaderReader;
using enum KindDrawing;

// A second extension left out keeps ikNone and an empty Text, which is why the lookups skip empty
// Text. The cursor row has no group, so KindSet never lists it, yet KindOfExtension still finds
// ".cur". The rows already run in group order; KindSet sorts them anyway.
constexpr KindRow Kinds[] = {
    {.Group = igNone, .Name = "CUR", .Extensions = {{{ikCur, ".cur", IconDirectory}}}},
    {.Group = igIco, .Name = "ICO", .Extensions = {{{ikIco, ".ico", IconDirectory}}}, .Mask = "ICO",
     .FullName = "Icon File", .Caption = "[ICO]n File", .Mark = "I", .ReportColumn = "ICO",
     .Drawing = InProcess, .Decoder = "ico"},
    {.Group = igBmp, .Name = "BMP", .Extensions = {{{ikBmp, ".bmp", Bitmap}}}, .Mask = "BMP",
     .FullName = "Bitmap Picture", .Caption = "[B]it[M]ap [P]icture", .Mark = "B", .ReportColumn = "BMP",
     .Drawing = InProcess, .Decoder = "bmp"},
    {.Group = igGif, .Name = "GIF", .Extensions = {{{ikGif, ".gif", Gif}}}, .Mask = "GIF",
     .FullName = "Graphics Interchange Format", .Caption = "[G]raphics [I]nterchange [F]ormat", .Mark = "G",
     .ReportColumn = "GIF", .Drawing = InProcess, .Decoder = "gif"},
    {.Group = igJpg, .Name = "JPG", .Extensions = {{{ikJpg, ".jpg", JpegMarkers}}}, .Mask = "JPG",
     .FullName = "Joint Photographic Group", .Caption = "[J]oint [P]hotographic [G]roup", .Mark = "J",
     .ReportColumn = "JPG", .Drawing = InProcess, .Decoder = "jpeg"},
    {.Group = igJpeg, .Name = "JPEG", .Extensions = {{{ikJpeg, ".jpeg", WholePicture}}}, .Mask = "JPeG",
     .FullName = "Joint Photographic Experts Group", .Caption = "[J]oint [P]hotographic [E]xperts [G]roup",
     .Mark = "Je", .ReportColumn = "JPeG", .Drawing = InProcess, .Decoder = "jpeg"},
    {.Group = igPng, .Name = "PNG", .Extensions = {{{ikPng, ".png", Png}}}, .Mask = "PNG",
     .FullName = "Portable Network Graphics", .Caption = "[P]ortable [N]etwork [G]raphics", .Mark = "P",
     .ReportColumn = "PNG", .Drawing = InProcess, .Decoder = "png"},
    {.Group = igEmf, .Name = "EMF", .Extensions = {{{ikEmf, ".emf", Emf}}}, .Mask = "EMF",
     .FullName = "Enhanced Windows Metafile", .Caption = "[E]nhanced Windows [M]eta[F]ile",
     .StatisticsCaption = "[E]nhanced Windows [M]eta [F]ile", .Mark = "E", .ReportColumn = "EMF",
     .Drawing = Helper, .Decoder = "emf"},
    {.Group = igWmf, .Name = "WMF", .Extensions = {{{ikWmf, ".wmf", Wmf}}}, .Mask = "WMF",
     .FullName = "Windows Metafile", .Caption = "[W]indows [M]eta[F]ile", .StatisticsCaption = "[W]indows [M]eta [F]ile",
     .Mark = "W", .ReportColumn = "WMF", .Drawing = Helper, .Decoder = "wmf"},
    {.Group = igWebp, .Name = "WEBP", .Extensions = {{{ikWebp, ".webp", Webp}}}, .Mask = "WEBP",
     .FullName = "WebP Picture", .Caption = "[WebP] Picture", .Mark = "Wp", .ReportColumn = "WEBP",
     .Drawing = Helper, .Decoder = "webp", .More = true},
    {.Group = igAvif, .Name = "AVIF", .Extensions = {{{ikAvif, ".avif", IsoMedia}}}, .Mask = "AVIF",
     .FullName = "AV1 Image File Format", .Caption = "[AV]1 [I]mage [F]ile Format", .Mark = "A",
     .ReportColumn = "AVIF", .Drawing = Helper, .Decoder = "heif", .More = true},
    // HEIF is the container of both extensions; HEVC-coded pictures (".heic") are one use of it.
    {.Group = igHeic, .Name = "HEIC", .Extensions = {{{ikHeic, ".heic", IsoMedia}, {ikHeif, ".heif", IsoMedia}}},
     .Mask = "HEIC;HEIF", .FullName = "High Efficiency Image File Format",
     .Caption = "[H]igh [E]fficiency [I]mage [F]ile Format", .Mark = "H", .ReportColumn = "HEIC",
     .Drawing = Helper, .Decoder = "heif", .More = true},
    {.Group = igJxl, .Name = "JXL", .Extensions = {{{ikJxl, ".jxl", Jxl}}}, .Mask = "JXL", .FullName = "JPEG XL",
     .Caption = "[J]PEG [XL]", .Mark = "X", .ReportColumn = "JXL", .Drawing = Helper, .Decoder = "jxl", .More = true},
    {.Group = igTiff, .Name = "TIFF", .Extensions = {{{ikTif, ".tif", Tiff}, {ikTiff, ".tiff", Tiff}}},
     .Mask = "TIF;TIFF", .FullName = "Tagged Image File Format", .Caption = "[T]agged [I]mage [F]ile [F]ormat",
     .Mark = "T", .ReportColumn = "TIFF", .Drawing = Helper, .Decoder = "tiff", .More = true},
    {.Group = igSvg, .Name = "SVG", .Extensions = {{{ikSvg, ".svg", Svg}}}, .Mask = "SVG",
     .FullName = "Scalable Vector Graphics", .Caption = "[S]calable [V]ector [G]raphics", .Mark = "S",
     .ReportColumn = "SVG", .Drawing = Helper, .Decoder = "svg", .More = true},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run; KindSet keeps pointers
// into it on that basis.
KindTable ImageKindTable() { return Kinds; }

const KindExtension *ExtensionOfKind(ImageKind kind, KindTable table)
{
    // ikNone never yields an entry, even from a table that files an extension under ikNone.
    if (kind == ikNone)
        return nullptr;
    for (const KindRow &row : table) {
        for (const KindExtension &extension : row.Extensions) {
            // The empty-Text test skips an unused second slot, whose Kind is ikNone by default.
            if (!extension.Text.empty() && extension.Kind == kind)
                return &extension;
        }
    }
    return nullptr;
}

std::string_view ExtensionText(ImageKind kind, KindTable table)
{
    const KindExtension *extension = ExtensionOfKind(kind, table);
    // An empty view instead of nullptr, so callers can print or compare the result directly.
    return extension ? extension->Text : std::string_view();
}

// The same scan as ExtensionOfKind, but it returns the row: ikHeif gives the HEIC row through its
// second slot.
const KindRow *RowOfKind(ImageKind kind, KindTable table)
{
    if (kind == ikNone)
        return nullptr;
    for (const KindRow &row : table) {
        for (const KindExtension &extension : row.Extensions) {
            if (!extension.Text.empty() && extension.Kind == kind)
                return &row;
        }
    }
    return nullptr;
}

ImageKind KindOfExtension(std::string_view fileName, KindTable table)
{
    // Only '/' is taken as a separator. The folder part is cut first, so a dot in a folder name is
    // never read as an extension: "x.y/readme" gives ikNone.
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return ikNone;
    // The extension keeps its dot: "a/b.tar.HEIF" gives ".HEIF", which is ikHeif. A bare ".png"
    // has its dot at 0 and is kept whole, and a name ending in "." matches nothing.
    const std::string_view extension = fileName.substr(dot);
    for (const KindRow &row : table) {
        for (const KindExtension &entry : row.Extensions) {
            if (!entry.Text.empty() && EqualsIgnoringAsciiCase(extension, entry.Text))
                return entry.Kind;
        }
    }
    return ikNone;
}

// Each pass removes at least one character, so the loop ends. "[WebP] Picture" gives bold "WebP",
// then " Picture". An empty "[]" adds no piece, and a stray ']' outside brackets stays as text.
std::vector<CaptionPiece> CaptionPieces(std::string_view caption)
{
    std::vector<CaptionPiece> pieces;
    while (!caption.empty()) {
        const bool bold = caption.front() == '[';
        if (bold)
            caption.remove_prefix(1);
        // The min turns npos into the rest's length, so an unclosed bracket or the last plain run
        // takes everything left: "[Ab" gives bold "Ab".
        const std::size_t end = std::min(caption.find(bold ? ']' : '['), caption.size());
        if (end > 0)
            pieces.push_back({caption.substr(0, end), bold});
        // For a bold run the closing ']' is consumed as well. When there is none, the run alone is
        // removed, which empties the view.
        caption.remove_prefix(bold && end < caption.size() ? end + 1 : end);
    }
    return pieces;
}

std::string CaptionText(std::string_view caption)
{
    std::string text;
    for (const CaptionPiece &piece : CaptionPieces(caption))
        text += piece.Text;
    return text;
}

// Slot 0 stays null so that Row(g) indexes by group number. Off, the eight groups plus slot 0 make
// 9, EightGroupCount; on, all fourteen plus slot 0 make 15, ImageGroupCount.
KindSet::KindSet(KindTable table, bool moreKinds) : table_(table), moreKinds_(moreKinds)
{
    rows_.push_back(nullptr);
    for (const KindRow &row : table_) {
        if (row.Group != igNone && (moreKinds_ || !row.More))
            rows_.push_back(&row);
    }
    // Sorting starts past slot 0 to keep the null there; being stable, it keeps table order among
    // rows of one group.
    std::stable_sort(rows_.begin() + 1, rows_.end(),
                     [](const KindRow *a, const KindRow *b) { return a->Group < b->Group; });
}

// With moreKinds off and "or": "ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF", using Name, not Mask.
// newerOnly on a set without More rows gives "".
std::string KindSet::NameList(std::string_view conjunction, bool newerOnly, bool withExtensions) const
{
    std::vector<std::string> names;
    for (int group = 1; group < ShownGroupCount(); ++group) {
        const KindRow &row = Row(group);
        if (newerOnly && !row.More)
            continue;
        names.emplace_back(row.Name);
        // Only the rows with a second extension grow: "HEIC (.heic, .heif)", "TIFF (.tif, .tiff)".
        if (withExtensions && !row.Extensions[1].Text.empty())
            names.back() += " (" + std::string(row.Extensions[0].Text) + ", " + std::string(row.Extensions[1].Text) + ")";
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The conjunction with its spaces goes before the last name, ", " before the others, so
        // two names read "A or B" with no comma and one name has no separator.
        if (i > 0)
            list += i + 1 == names.size() ? " " + std::string(conjunction) + " " : std::string(", ");
        list += names[i];
    }
    return list;
}

// Every set made here views the same static table, so two of them compare equal exactly when the
// option matches.
KindSet ListedKinds(bool moreKinds) { return KindSet(ImageKindTable(), moreKinds); }

}  // namespace quillet
