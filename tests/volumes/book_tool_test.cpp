// larder-book on books read in place: from every kind of diskette image and
// archive, the pages, a search, the check, the dump and the text export are
// those of the same book as a folder, and the image is left as it was.
#include <gtest/gtest.h>

#include <string>

#include "imagedisk_writer.h"
#include "support/program_run.h"
#include "volume_fixture.h"

namespace larder::testing {
namespace {

// The output with the book's path as given written BOOK, so that runs on
// different paths compare.
std::string named(std::string text, const std::string& path) {
  // The path must not be empty or a part of the word BOOK, or the loop would find its own
  // replacement for ever.
  for (std::size_t at; (at = text.find(path)) != std::string::npos;)
    text.replace(at, path.size(), "BOOK");
  return text;
}

// What a run of all the commands gives together: the statuses combined, the outputs joined in
// order, and in text the bytes of the exported file.
struct ToolRun {
  int status;
  std::string out, err, text;
};

ToolRun everything(const TempDir& dir, const std::string& book) {
  ToolRun all{0, "", "", ""};
  std::filesystem::path text = dir.path() / "book.txt";
  // An export left by an earlier call must not pass for the one this call makes.
  std::filesystem::remove(text);
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"pages", book},
                                             {"search", book, "soup"},
                                             {"search", book, "salt, pepper"},
                                             {"check", "--strict", book},
                                             {"dump", book},
                                             {"export", "--text", book, text.string()}}) {
    ProgramRun run = runProgram("larder-book", args);
    // The combined status is 0 only if every command returned 0.
    all.status |= run.status;
    // The command's name heads its output, so a difference between two runs shows where it arose.
    all.out += args[0] + ":\n" + named(run.out, book);
    all.err += named(run.err, book);
  }
  all.text = fileBytes(text);
  return all;
}

// The folder's results are taken once as the measure, and then each image or archive of the same
// files has to give equal ones.
TEST(BookTool, EveryImageAndArchiveReadsAsTheFolderDoes) {
  TempDir dir;
  std::string folder = (dir.path() / "folder").string();
  // cp -r also brings a hidden list of built files, if there is one. The * used to fill the images
  // skips hidden names, so it is removed here to keep both sides alike.
  shell("cp -r " + shellQuoted(sampleBook()) + " " + shellQuoted(folder) + " && rm -f " +
        shellQuoted(folder) + "/.larder-book-files");
  const ToolRun want = everything(dir, folder);
  // Without a good measure the comparisons below would prove nothing: two failed runs could agree,
  // and so could two empty exports.
  ASSERT_EQ(want.status, 0) << want.err;
  ASSERT_FALSE(want.text.empty());

  std::string files = shellQuoted(folder) + "/*";
  struct Kind {
    const char* name;
    std::string make;  // makes BOOK (a file)
  };
  // The archives are packed from within the folder, so ISSUE is at their top, and one diskette has
  // it in COOK instead. Each holds a single book, so the file's path alone is enough to name it.
  // mkfs.fat counts in KiB: 16384 makes 16 MiB.
  const Kind kinds[] = {
      {"360K", "mformat -C -f 360 -i BOOK :: && mcopy -i BOOK " + files + " ::"},
      {"1.44M in a folder",
       "mformat -C -f 1440 -i BOOK :: && mmd -i BOOK ::/COOK && mcopy -i BOOK " + files +
           " ::/COOK"},
      {"2.88M", "mformat -C -f 2880 -i BOOK :: && mcopy -i BOOK " + files + " ::"},
      {"16M FAT16", "mkfs.fat -F 16 -C BOOK 16384 >/dev/null && mcopy -i BOOK " + files + " ::"},
      {"zip", "cd " + shellQuoted(folder) + " && zip -qX BOOK *"},
      {"7z", "cd " + shellQuoted(folder) + " && bsdtar --format 7zip -cf BOOK *"},
      {"tar.xz", "cd " + shellQuoted(folder) + " && bsdtar -cJf BOOK *"},
      {"ISO 9660", "cd " + shellQuoted(folder) + " && bsdtar --format iso9660 -cf BOOK *"},
      {"lzh", "cd " + shellQuoted(folder) + " && lha -aq BOOK.lzh * && mv BOOK.lzh BOOK"},
      {"cab", "cd " + shellQuoted(folder) + " && gcab -c -z BOOK *"},
  };
  // One name serves every kind, so a zip is called book.img too and the name tells nothing of what
  // is inside.
  std::filesystem::path book = dir.path() / "book.img";
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // The next command must start with no file there, since zip would try to add to the one left
    // by the kind before.
    std::filesystem::remove(book);
    std::string make = kind.make;
    for (std::size_t at; (at = make.find("BOOK")) != std::string::npos;) {
      make.replace(at, 4, shellQuoted(book));
    }
    shell(make);
    std::vector<std::uint8_t> before = readBytes(book);
    ToolRun got = everything(dir, book.string());
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, want.out);
    EXPECT_EQ(got.err, want.err);
    // Compared inside EXPECT_TRUE, so that a failure does not print the whole export, or below the
    // whole image.
    EXPECT_TRUE(got.text == want.text);
    EXPECT_TRUE(readBytes(book) == before) << "the image was changed";
  }

  // ImageDisk, its sectors out of order and compressed where they can be.
  std::filesystem::remove(book);
  shell("mformat -C -f 1440 -i " + shellQuoted(book) + " :: && mcopy -i " + shellQuoted(book) +
        " " + files + " ::");
  // The raw 1.44M image just made is the input here, so the ImageDisk file holds the same disk in
  // another form.
  writeBytes(dir.path() / "book.imd", writeImageDisk(readBytes(book), {.interleave = true}));
  ToolRun got = everything(dir, (dir.path() / "book.imd").string());
  EXPECT_EQ(got.out, want.out);
  EXPECT_TRUE(got.text == want.text);
}

TEST(BookTool, ABookInsideAnImageIsNamedByItsFolderAndSearchLooksIntoImages) {
  TempDir dir;
  // Makes pair.zip with ONE and TWO, and beside it loose, a plain copy of ONE.
  shell("mkdir -p " + shellQuoted(dir.path() / "shelf/ONE") + " " +
        shellQuoted(dir.path() / "shelf/TWO") + " && cp " + shellQuoted(sampleBook()) + "/* " +
        shellQuoted(dir.path() / "shelf/ONE") + " && cp " + shellQuoted(sampleBook()) + "/* " +
        shellQuoted(dir.path() / "shelf/TWO") + " && cd " + shellQuoted(dir.path() / "shelf") +
        " && zip -qr ../pair.zip ONE TWO && cp -r ONE ../loose");
  std::string pair = (dir.path() / "pair.zip").string();
  ProgramRun several = runProgram("larder-book", {"pages", pair});
  EXPECT_EQ(several.status, 1);
  EXPECT_EQ(several.err, "larder-book: " + pair + ": holds 2 books; name one: " + pair + "/ONE, " +
                             pair + "/TWO\n");
  // The folder in the archive is TWO; asking for it in lower case finds it.
  ProgramRun one = runProgram("larder-book", {"pages", pair + "/two"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, runProgram("larder-book", {"pages", sampleBook().string()}).out);
  EXPECT_EQ(runProgram("larder-book", {"pages", pair + "/THREE"}).err,
            "larder-book: " + pair + "/THREE: holds no book in THREE\n");

  // Otherwise the search below the scratch folder would also find shelf/ONE and shelf/TWO.
  std::filesystem::remove_all(dir.path() / "shelf");
  // Each book's hits, its lines headed by where it is.
  std::string hits = runProgram("larder-book", {"search", sampleBook().string(), "leek"}).out;
  // With no hits the expected texts would be empty and would match a search that found nothing.
  ASSERT_FALSE(hits.empty());
  // Puts the place before each line: for hits "a\nb\n" and the place P it gives "P:a\nP:b\n". A
  // last piece without a line end would be left out.
  auto headed = [&](const std::string& where) {
    std::string out;
    for (std::size_t at = 0, end; (end = hits.find('\n', at)) != std::string::npos; at = end + 1) {
      out += where + ":" + hits.substr(at, end + 1 - at);
    }
    return out;
  };
  std::string d = dir.path().string();
  ProgramRun search = runProgram("larder-book", {"search", "-r", d, "leek"});
  EXPECT_EQ(search.status, 0) << search.err;
  // The books come in the order of their paths, loose before pair.zip, and each one's hits stay
  // together.
  EXPECT_EQ(search.out, headed(d + "/loose") + headed(pair + "/ONE") + headed(pair + "/TWO"));
  // With -r an archive can itself be the place to search, and then both its books are searched
  // instead of one having to be named.
  ProgramRun inside = runProgram("larder-book", {"search", "-r", pair, "leek"});
  EXPECT_EQ(inside.out, headed(pair + "/ONE") + headed(pair + "/TWO"));
}

// No output of the tool goes over the image a book is read from.
TEST(BookTool, TheImageABookIsReadFromIsNeverWrittenOver) {
  TempDir dir;
  std::filesystem::path image = dir.path() / "book.img";
  shell("mformat -C -f 720 -i " + shellQuoted(image) + " :: && mcopy -i " + shellQuoted(image) +
        " " + shellQuoted(sampleBook()) + "/* ::");
  const std::vector<std::uint8_t> before = readBytes(image);
  const std::string path = image.string();
  // This message starts with the path, without the tool's name that heads the errors in the other
  // tests.
  const std::string said = path + ": is the image the book is read from; it is not written over\n";
  // Each command names the image both as its book and as its output.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"export", "--text", path, path},
                                             {"export", "--html", path, path},
                                             {"dump", path, "-o", path}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    ProgramRun run = runProgram("larder-book", args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, said);
  }
  // One comparison after the loop is enough: a write by any of the three commands would still
  // show.
  EXPECT_TRUE(readBytes(image) == before);
}

TEST(BookTool, AFileThatIsNoBookIsOneLineAndStatusOne) {
  TempDir dir;
  dir.write("bad.img", std::string(2000, 'x'));
  dir.write("notes.txt", "no book");
  // The archive itself is sound and has an entry; it just holds no ISSUE.
  shell("cd " + shellQuoted(dir.path()) + " && zip -q empty.zip notes.txt");
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"bad.img", "the boot sector is not that of a FAT disk"},
      {"notes.txt",
       "not a book folder (a book is a folder holding ISSUE), nor a FAT or ImageDisk image or an "
       "archive Larder knows"},
      {"empty.zip", "holds no book (no ISSUE in it or in a folder in it)"},
  };
  for (const Case& c : cases) {
    std::string path = (dir.path() / c.file).string();
    for (const char* command : {"pages", "dump", "export"}) {
      SCOPED_TRACE(std::string(c.file) + " " + command);
      std::vector<std::string> args{command, path};
      // An export needs a format and an output besides the book, so its arguments are replaced.
      // The string_view compares the letters, where two char pointers would compare addresses.
      if (std::string_view(command) == "export") args = {"export", "--text", path, path + ".txt"};
      ProgramRun run = runProgram("larder-book", args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "larder-book: " + path + ": " + c.says + "\n");
    }
    // The check tells it as its one error.
    ProgramRun check = runProgram("larder-book", {"check", path});
    // The check words it as a finding about the file: the path comes first, then "error:", with no
    // tool name.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, path + ": error: " + c.says + "\n");
  }
}

}  // namespace
}  // namespace larder::testing
