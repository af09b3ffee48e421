/*
 * Looks up DOS names in a volume's tree and offers one of its folders as a read-only file system.
 * Both openInput and exists go through Volume::find, which walks down from the folder one name
 * part at a time; the bytes then come from the volume's own open.
 */
#include "volumes/volume.h"

#include "base/dos_names.h"
#include "base/error.h"

namespace larder {

namespace {

// An exact match returns at once, while the first match in another case is only remembered until
// all children are seen. With "issue" before "ISSUE", the part "ISSUE" gives the second and
// "Issue" the first.
const Volume::Node* findChild(const Volume::Node& folder, const std::string& part) {
  const Volume::Node* found = nullptr;
  for (const Volume::Node& child : folder.children) {
    if (child.name == part) return &child;
    if (found == nullptr && sameDosName(child.name, part)) found = &child;
  }
  return found;
}

// A folder of a volume as a file system: read-only, as a diskette with
// its write-protect tab set.
class VolumeFiles : public ReadOnlyFileSystem {
 public:
  VolumeFiles(Volume& volume, const Volume::Node& folder) : volume_(volume), folder_(folder) {}
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override {
    const Volume::Node* node = volume_.find(folder_, dosName);
    if (node == nullptr) throw BasicError(kFileNotFound);
    if (node->folder) throw BasicError(kBadFileName);
    return volume_.open(*node);
  }
  // A folder counts as existing too, although openInput refuses it.
  bool exists(std::string_view dosName) override {
    return volume_.find(folder_, dosName) != nullptr;
  }

 private:
  // Both are references, so the node as well as the volume has to outlive this object.
  Volume& volume_;
  const Volume::Node& folder_;
};

}  // namespace

const Volume::Node* Volume::find(const Node& folder, std::string_view dosName) const {
  const Node* node = &folder;
  for (const std::string& part : splitDosName(dosName)) {
    // Tested before each step down, so a path that goes on below a file gives null instead of
    // searching it.
    if (!node->folder) return nullptr;
    node = findChild(*node, part);
    if (node == nullptr) return nullptr;
  }
  return node;
}

std::unique_ptr<FileSystem> Volume::files(const Node& folder) {
  return std::make_unique<VolumeFiles>(*this, folder);
}

}  // namespace larder
