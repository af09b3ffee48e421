/*
 * Refuses writing and removal without checking the name: even a bad one gives 70.
 */
#include "base/files.h"

#include "base/error.h"

namespace larder {

std::unique_ptr<OutputFile> ReadOnlyFileSystem::createOutput(std::string_view) {
  throw BasicError(kDiskWriteProtect);
}

void ReadOnlyFileSystem::remove(std::string_view) {
  throw BasicError(kDiskWriteProtect);
}

}  // namespace larder
