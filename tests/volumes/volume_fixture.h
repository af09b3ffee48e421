#pragma once
// Diskette images and archives of the sample book, made in a scratch folder
// by the tools users make them with (mtools, mkfs.fat, bsdtar, zip), and the
// checks that a volume holds the book's files byte for byte.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "volumes/volume.h"

namespace larder::testing {

// The sample book the build makes (ISSUE, LOGO.2 and its documents).
std::filesystem::path sampleBook();
// The names of the sample book's files.
std::vector<std::string> sampleFiles();

// Runs a shell command line; fails the test (and throws) when it fails.
void shell(const std::string& command);
std::string shellQuoted(const std::filesystem::path& path);

// Every file of the sample book read through the volume's folder equals the
// file in the sample folder.
void expectSampleBook(Volume& volume, const Volume::Node& folder);

// The bytes of a file, and writing them.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The message openVolume throws for the file, or "" when it opens.
std::string volumeError(const std::filesystem::path& file);

}  // namespace larder::testing
