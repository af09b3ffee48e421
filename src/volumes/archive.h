#pragma once
// Archives of a disk's files through libarchive: the formats a disk's files
// come in (zip, 7z, lha/lzh, cab, rar, tar and cpio with every compression
// libarchive reads, ISO 9660). It is linked in with its decompressors (zlib
// and bzip2 stay shared), so that the reader maps no more for it: the shared
// libarchive would bring an XML library and ICU, for formats no book comes
// in.
//
// Opening lists the entries (files and folders; links and devices are left
// out) and refuses an archive with an encrypted entry. A file is read only as
// far as it is used, and never past the most its name may hold: ISSUE no more
// records than a book can address, any other file 16 MiB.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/files.h"
#include "volumes/volume.h"

namespace larder {

// The most bytes of the file name that are ever read from an archive.
std::int64_t largestArchiveFile(std::string_view name);

// The archive's files, or null when libarchive knows no format for the
// bytes; throws VolumeError for a damaged or encrypted archive.
std::unique_ptr<Volume> openArchive(std::unique_ptr<InputFile> file);

}  // namespace larder
