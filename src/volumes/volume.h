#pragma once
// A volume: a read-only tree of files that a book can be read from without
// unpacking it (a diskette image, an archive). Each kind of volume lists its
// whole tree when it is opened, checking it there, so that every fault of
// the file is found at once and reported in one line; a file's bytes are read
// only when they are asked for.
//
// Names are matched as the reader matches DOS names in a folder: part by
// part, exact spelling first, then differing only in the case of letters.
// Nothing is ever written: creating or removing a file is refused as a
// write-protected disk (70).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

namespace larder {

// A file that is no volume, or a volume that is damaged: what() is one line
// saying what is wrong, without the file's name (the caller has it).
struct VolumeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Volume {
 public:
  // One file or folder of the tree. The root is a folder without a name.
  struct Node {
    std::string name;  // as stored (code page 437 on a FAT disk)
    bool folder = false;
    std::int64_t size = 0;
    std::uint64_t locator = 0;  // where the kind of volume finds the bytes
    std::vector<Node> children;
  };

  virtual ~Volume() = default;
  const Node& root() const { return root_; }

  // The node the DOS name names below the folder node, or null. Throws
  // BasicError(64) for a bad name.
  const Node* find(const Node& folder, std::string_view dosName) const;
  // Opens a file node for reading. Reading past what the format allows for
  // the file is refused; I/O errors are BasicError(57).
  virtual std::unique_ptr<InputFile> open(const Node& file) = 0;

  // The files of one folder of the volume as the reader and the tool use
  // files. The volume must outlive it.
  std::unique_ptr<FileSystem> files(const Node& folder);

 protected:
  Node root_{.name = {}, .folder = true, .size = 0, .locator = 0, .children = {}};
};

}  // namespace larder
