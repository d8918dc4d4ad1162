#pragma once
// Which supported image kind a file is (by its extension) and its width and height in
// pixels, read from the file's first bytes wherever the format allows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/kinds/ImageKinds.h"
#include "core/probe/ImageSize.h"

namespace quillet {

// The kind of a file name, by its extension alone (ASCII case ignored), among the
// kinds of the table.
ImageKind KindOfName(std::string_view fileName);

// Probes one file. Never throws; never opens anything but a regular file. A JPEG is
// looked at only within its first 16 MiB: one whose frame header lies beyond keeps its
// kind with the size unknown (0 x 0).
ImageKind ProbeImageSize(const std::string &path, ImageSize &size);

// Whether the caller has just seen the name listed as a regular file (or a link), so
// that its open need not be checked again (OpenListedFile).
enum class ProbeTarget { AnyName, ListedFile };

// Which reader sizes a file: the one its extension names (the list's rule), or the one
// its first bytes show. ByContent opens every file, whatever its name; a file whose
// bytes show no kind is probed by its name.
enum class ProbeRule : std::uint8_t { ByName, ByContent };

// How many bytes of a file's start KindOfContent is given.
inline constexpr std::size_t ContentSniffBytes = 4096;

// The kind the first bytes of a file show (its signature), ikNone when they show none.
// One format under two extensions gives the first: ikJpg, ikTif; the ISO base media
// kinds go by their brands (ikAvif, ikHeic, else ikHeif for a plain image brand).
ImageKind KindOfContent(const unsigned char *head, std::size_t length);

// The same for a path relative to an open folder (dirFd), which spares resolving the
// folder's path for every file of a listing.
ImageKind ProbeImageSizeAt(int dirFd, const char *path, ImageSize &size, ProbeTarget target = ProbeTarget::AnyName,
                           ProbeRule rule = ProbeRule::ByName);

// The whole-picture fallback for the kinds without a header rule (".jpeg", ".emf",
// ".wmf") and for ".jpg" files whose marker walk found no size. May set kind to ikNone.
void LoadPictureSize(const std::string &path, ImageKind &kind, ImageSize &size);

}  // namespace quillet
