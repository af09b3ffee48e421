#pragma once
// Archives of a disk's files through libarchive: every format it reads (zip,
// 7z, lha/lzh, cab, rar, tar and its compressions, ISO 9660). The library is
// opened at run time, at the first archive, so that a reader that opens a
// folder or a diskette image maps none of it (nor the libraries it needs).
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
// bytes; throws VolumeError for a damaged or encrypted archive and when
// libarchive is not installed.
std::unique_ptr<Volume> openArchive(std::unique_ptr<InputFile> file);

}  // namespace larder
