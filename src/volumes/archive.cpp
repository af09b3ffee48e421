#include "volumes/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/dos_names.h"
#include "base/error.h"
#include "bookfile/format.h"

namespace larder {

namespace {

// How far a compressed archive may expand while its entries are listed or
// passed over: far more than any book, little enough to be decoded in well
// under a second, so that a stream that expands without end is stopped.
constexpr std::int64_t kLargestExpansion = std::int64_t{256} << 20;
constexpr int kMostEntries = 100000;
constexpr std::size_t kChunk = 64 * 1024;

// One pass over the archive: libarchive's handle, reading the file through
// the InputFile at its own position, so that several passes share the file.
class Pass {
 public:
  explicit Pass(InputFile& file) : file_(file), buffer_(kChunk) {
    archive_ = archive_read_new();
    if (archive_ == nullptr) throw BasicError(kOutOfMemory);
    archive_read_support_filter_all(archive_);
    // The formats a disk's files come in; not those of other kinds of
    // archive (xar, mtree, warc, raw), which no book comes in either.
    for (auto support : {archive_read_support_format_7zip, archive_read_support_format_cab,
                         archive_read_support_format_cpio, archive_read_support_format_empty,
                         archive_read_support_format_iso9660, archive_read_support_format_lha,
                         archive_read_support_format_rar, archive_read_support_format_rar5,
                         archive_read_support_format_tar, archive_read_support_format_zip}) {
      support(archive_);
    }
    archive_read_set_read_callback(archive_, &Pass::read);
    archive_read_set_seek_callback(archive_, &Pass::seek);
    archive_read_set_skip_callback(archive_, &Pass::skip);
    archive_read_set_callback_data(archive_, this);
    opened_ = archive_read_open1(archive_);
  }
  ~Pass() { archive_read_free(archive_); }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  archive* handle() { return archive_; }
  bool opened() const { return opened_ == ARCHIVE_OK; }
  std::string error() {
    const char* text = archive_error_string(archive_);
    return text != nullptr ? text : "unreadable";
  }
  // Throws when the archive has expanded past what any book needs.
  void checkExpansion() {
    if (archive_filter_count(archive_) > 1 &&
        archive_filter_bytes(archive_, 0) > kLargestExpansion) {
      throw VolumeError("the archive expands past 256 MiB, more than any book needs");
    }
  }
  // The next entry, or null at the end; throws VolumeError when damaged.
  archive_entry* next() {
    archive_entry* entry = nullptr;
    int status = archive_read_next_header(archive_, &entry);
    if (status == ARCHIVE_EOF) return nullptr;
    if (status < ARCHIVE_WARN) throw VolumeError("the archive is damaged: " + error());
    checkExpansion();
    return entry;
  }

 private:
  static la_ssize_t read(archive*, void* data, const void** buffer) {
    auto* self = static_cast<Pass*>(data);
    try {
      std::size_t n = self->file_.readAt(self->position_, self->buffer_);
      self->position_ += static_cast<std::int64_t>(n);
      *buffer = self->buffer_.data();
      return static_cast<la_ssize_t>(n);
    } catch (...) {
      return -1;
    }
  }
  static la_int64_t seek(archive*, void* data, la_int64_t offset, int whence) {
    auto* self = static_cast<Pass*>(data);
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? self->position_
                                             : self->file_.length();
    std::int64_t to = base + offset;
    if (to < 0) return ARCHIVE_FATAL;
    self->position_ = to;
    return to;
  }
  static la_int64_t skip(archive*, void* data, la_int64_t request) {
    auto* self = static_cast<Pass*>(data);
    std::int64_t left = std::max<std::int64_t>(0, self->file_.length() - self->position_);
    std::int64_t n = std::min<std::int64_t>(request, left);
    self->position_ += n;
    return n;
  }

  InputFile& file_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t position_ = 0;
  archive* archive_ = nullptr;
  int opened_ = ARCHIVE_FATAL;
};

// The parts of an entry's path: "/" and "\" separate them, "." and empty
// parts go; a path that climbs with ".." is left out (empty).
std::vector<std::string> pathParts(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  auto finish = [&] {
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      finish();
    } else {
      part += c;
    }
  }
  finish();
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) parts.clear();
  return parts;
}

// An entry's bytes as far as they have been asked for: a pass of its own
// reaches the entry on the first read and decodes on as later reads need.
class ArchiveFile : public InputFile {
 public:
  ArchiveFile(InputFile& file, std::uint64_t ordinal, std::int64_t size, std::int64_t cap)
      : file_(file), ordinal_(ordinal), size_(size), cap_(cap) {}
  std::int64_t length() override {
    if (size_ >= 0) return std::min(size_, cap_);
    decodeTo(cap_);
    return static_cast<std::int64_t>(bytes_.size());
  }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    if (offset < 0 || offset >= cap_) return 0;
    decodeTo(std::min(cap_, offset + static_cast<std::int64_t>(into.size())));
    if (offset >= static_cast<std::int64_t>(bytes_.size())) return 0;
    std::size_t n = std::min(into.size(), bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, into.begin());
    return n;
  }

 private:
  void decodeTo(std::int64_t end) {
    if (finished_) return;
    try {
      if (!pass_) {
        pass_ = std::make_unique<Pass>(file_);
        if (!pass_->opened()) throw BasicError(kDeviceIOError);
        for (std::uint64_t i = 0; i <= ordinal_; ++i) {
          if (pass_->next() == nullptr) throw BasicError(kDeviceIOError);
        }
      }
      std::vector<std::uint8_t> chunk(kChunk);
      while (static_cast<std::int64_t>(bytes_.size()) < end) {
        la_ssize_t n = archive_read_data(pass_->handle(), chunk.data(), chunk.size());
        if (n < 0) throw BasicError(kDeviceIOError);
        if (n == 0) {
          finish();
          return;
        }
        std::size_t room = static_cast<std::size_t>(cap_) - bytes_.size();
        bytes_.insert(bytes_.end(), chunk.begin(),
                      chunk.begin() +
                          static_cast<std::ptrdiff_t>(std::min(static_cast<std::size_t>(n), room)));
        if (static_cast<std::int64_t>(bytes_.size()) >= cap_) {
          finish();
          return;
        }
      }
    } catch (const VolumeError&) {
      throw BasicError(kDeviceIOError);
    }
  }
  void finish() {
    finished_ = true;
    pass_.reset();
  }

  InputFile& file_;
  std::uint64_t ordinal_;
  std::int64_t size_;  // as the archive gives it, or -1 when it does not
  std::int64_t cap_;
  std::unique_ptr<Pass> pass_;
  std::vector<std::uint8_t> bytes_;
  bool finished_ = false;
};

class ArchiveVolume : public Volume {
 public:
  explicit ArchiveVolume(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  // Lists the entries; false when no format knows the bytes.
  bool list() {
    Pass pass(*file_);
    // libarchive chooses the format when it opens the archive; this is how
    // it says that none bid for the bytes.
    if (!pass.opened() && pass.error() == "Unrecognized archive format") return false;
    if (!pass.opened()) throw VolumeError("the archive is damaged: " + pass.error());
    for (std::uint64_t ordinal = 0;; ++ordinal) {
      archive_entry* entry = pass.next();
      if (entry == nullptr) break;
      if (ordinal >= kMostEntries) {
        throw VolumeError("the archive holds more than " + std::to_string(kMostEntries) +
                          " entries");
      }
      const char* path = archive_entry_pathname(entry);
      if (path == nullptr) continue;
      if (archive_entry_is_encrypted(entry) != 0) {
        throw VolumeError("the archive holds an encrypted entry (" + std::string(path) +
                          "), which Larder does not read");
      }
      auto type = archive_entry_filetype(entry);
      bool folder = type == AE_IFDIR;
      if (!folder && (type != AE_IFREG || archive_entry_hardlink(entry) != nullptr)) continue;
      std::int64_t size = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : -1;
      add(pathParts(path), folder, size, ordinal);
    }
    return true;
  }

  std::unique_ptr<InputFile> open(const Node& file) override {
    return std::make_unique<ArchiveFile>(*file_, file.locator, file.size,
                                         largestArchiveFile(file.name));
  }

 private:
  void add(const std::vector<std::string>& parts, bool folder, std::int64_t size,
           std::uint64_t ordinal) {
    if (parts.empty()) return;
    Node* at = &root_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      bool last = i + 1 == parts.size();
      // A folder seen before is entered (its spellings differing in case
      // are one folder, as on a disk); a second file of the same name is
      // left out, the first wins.
      auto same = std::find_if(at->children.begin(), at->children.end(), [&](const Node& n) {
        return n.folder && (!last || folder) ? sameDosName(n.name, parts[i]) : n.name == parts[i];
      });
      if (same != at->children.end()) {
        if (!same->folder) return;
        at = &*same;
        continue;
      }
      Node node{
          .name = parts[i], .folder = !last || folder, .size = 0, .locator = 0, .children = {}};
      if (last && !folder) {
        node.size = size;
        node.locator = ordinal;
      }
      at->children.push_back(std::move(node));
      at = &at->children.back();
    }
  }

  std::unique_ptr<InputFile> file_;
};

}  // namespace

std::int64_t largestArchiveFile(std::string_view name) {
  if (sameDosName(name, kBookFileName)) return std::int64_t{kLastAddressableRecord} * kRecordLength;
  return std::int64_t{16} << 20;
}

std::unique_ptr<Volume> openArchive(std::unique_ptr<InputFile> file) {
  auto volume = std::make_unique<ArchiveVolume>(std::move(file));
  if (!volume->list()) return nullptr;
  return volume;
}

}  // namespace larder
