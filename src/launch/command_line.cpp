/*
 * Turns the program's arguments and two environment values into a CommandLine, and supplies the
 * texts and checks used around starting the reader. parseCommandLine touches no files: it records
 * a folder and a print folder as they were typed, and reports a mistake through the action and
 * error fields instead of throwing. The path helpers do look at the disk and answer with a
 * message, where an empty string means nothing was found wrong. Their messages pass names through
 * shownText, directly or by way of shownPath. getopt_long keeps its position in global variables,
 * so parsing is not for two threads at once.
 */
#include "launch/command_line.h"

#include <dirent.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/utf8.h"
#include "base/version.h"
#include "bookfile/format.h"

namespace larder {

namespace {

// These are the values getopt_long returns for the long options. Only 'h' is also in the short
// option string, so -V, -p and -m are refused as unknown.
enum Option { kHelpOption = 'h', kVersionOption = 'V', kPrintToOption = 'p', kMouseOption = 'm' };

// With a null third field getopt_long returns the fourth. It is given no count, so the row of
// nulls must stay last.
const option kOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"print-to", required_argument, nullptr, kPrintToOption},
    {"mouse", no_argument, nullptr, kMouseOption},
    {nullptr, 0, nullptr, 0},
};

// The other fields keep their defaults, so a caller must look at action before using them.
CommandLine usageError(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(message);
  return line;
}

}  // namespace

// The environment values are set first and the options written over them, so an option wins. The
// first bad option ends the parsing at once; help, version and the number of folders are settled
// only after all options have been read.
CommandLine parseCommandLine(const std::vector<std::string>& args, const char* printToVariable,
                             const char* mouseVariable) {
  CommandLine line;
  if (printToVariable != nullptr && *printToVariable != '\0') line.printTo = printToVariable;
  // Only exactly "1" counts: "yes" or "01" leaves the mouse off. No option turns it off again.
  line.mouse = mouseVariable != nullptr && std::string_view(mouseVariable) == "1";
  // getopt_long wants writable char pointers and reorders them, so it works on copies. words must
  // not grow or shrink once its data() pointers are in argv.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("larder"));
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The closing null is not counted: one argument gives three entries in argv and an argc of 2.
  int argc = static_cast<int>(argv.size()) - 1;
  // Options and folders in any order, as GNU programs take them; "--" ends
  // the options. getopt's own messages are off: the errors are ours.
  optind = 0;
  opterr = 0;
  bool help = false, version = false;
  for (;;) {
    int index = -1;
    // The leading ':' makes a missing argument come back as ':' and not '?', which lets the two
    // errors have different messages.
    int c = getopt_long(argc, argv.data(), ":h", kOptions, &index);
    if (c == -1) break;
    std::string word = argv[static_cast<std::size_t>(optind - 1)];
    switch (c) {
      case kHelpOption:
        help = true;
        break;
      case kVersionOption:
        version = true;
        break;
      case kMouseOption:
        line.mouse = true;
        break;
      case kPrintToOption:
        // "--print-to=" gives an empty argument. It is refused because an empty printTo already
        // means that printouts go to lp.
        if (*optarg == '\0') return usageError("option \"--print-to\" needs a folder");
        line.printTo = optarg;
        break;
      case ':':
        return usageError("option \"" + shownText(word) + "\" needs a folder");
      default:
        // A short option is named alone, not with what it was bundled with.
        if (!word.starts_with("--") && optopt > 0)
          word = std::string("-") + static_cast<char>(optopt);
        return usageError("unknown option \"" + shownText(word) + "\"");
    }
  }
  // Tested before the folders are counted, so "--help a b" shows the help, while an unknown option
  // beside --help is still an error. Help also wins over --version.
  if (help) {
    line.action = CommandLine::Action::kHelp;
    return line;
  }
  if (version) {
    line.action = CommandLine::Action::kVersion;
    return line;
  }
  // getopt_long has moved the words that are no options to the end. For "soups --mouse" argc is 3
  // and optind ends at 2, leaving one folder.
  int folders = argc - optind;
  if (folders > 1) return usageError("one folder at most, not " + std::to_string(folders));
  if (folders == 1) {
    std::string folder = argv[static_cast<std::size_t>(optind)];
    if (folder.empty()) return usageError("an empty folder name");
    line.folder = folder;
  }
  return line;
}

// Nothing here is derived from kOptions: a new option needs its lines added by hand.
std::string helpText() {
  return "Usage: larder [OPTIONS] [FOLDER]\n"
         "       larder [OPTIONS] FILE\n"
         "Reads the cookbook in FOLDER, or in the current folder: its book file\n"
         "ISSUE, the title page LOGO.2, its .DOC documents and the BOOKMARK left\n"
         "at the last quit. A FOLDER that holds no book but sub-folders that are\n"
         "books opens a shelf of them to choose from, with the books inside the\n"
         "diskette images and archives there.\n"
         "A FILE is a diskette image (FAT, ImageDisk) or an archive (zip, 7z, lzh,\n"
         "cab, rar, tar, ISO 9660) read in place and never written: its book, or\n"
         "a shelf of its books. Their bookmarks are kept in\n"
         "$XDG_STATE_HOME/larder/bookmarks (~/.local/state/larder/bookmarks).\n"
         "\n"
         "Options:\n"
         "  --print-to=FOLDER  save each printout as the next numbered text file\n"
         "                     in FOLDER instead of sending it to lp (~/ is the\n"
         "                     home folder; a missing FOLDER is made)\n"
         "  --mouse            take mouse clicks and the wheel (the terminal's own\n"
         "                     text selection then needs Shift held)\n"
         "  -h, --help         show this help\n"
         "  --version          show the version and the licence\n"
         "\n"
         "Environment: LARDER_PRINT_TO as --print-to; LARDER_MOUSE=1 as --mouse;\n"
         "LPDEST or PRINTER the printer lp prints on; NO_COLOR for the monochrome\n"
         "look; TERM and LANG the terminal and its characters.\n"
         "\n"
         "Exit status: 0 done, 1 no book to read or an error ended the reader,\n"
         "2 a wrong command line, a print folder that cannot be written, or no\n"
         "terminal that can be used.\n"
         "\n"
         "The keys: see larder(1).\n";
}

std::string versionText() {
  return versionNotice("larder");
}

// An error while looking counts as no book, so callers need not catch BasicError.
bool holdsBook(const std::filesystem::path& folder) {
  try {
    return PosixFileSystem(folder).exists(kBookFileName);
  } catch (const BasicError&) {
    return false;
  }
}

std::string shownPath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path shown = path;
  if (path == ".") shown = std::filesystem::current_path(error);
  // A current folder that cannot be found, such as one since deleted, is shown as plain ".".
  if (error) shown = path;
  return shownText(shown.string());
}

std::string notABookText() {
  return "not a book folder (a book is a folder holding " + std::string(kBookFileName) + ")";
}

// The checks go from general to particular: the path exists, is a folder, can be listed and
// entered, and has no folder in the book file's place. A link is judged by what it points to.
std::string pathProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return shownPath(path) + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return shownPath(path) + ": " + notABookText();
  if (access(path.c_str(), R_OK | X_OK) != 0) return shownPath(path) + ": " + std::strerror(errno);
  // The book file as the reader finds it, in any case of its name.
  // The names are read as they are, a path made only for the one that
  // matches, so that a shelf of a thousand books is listed quickly.
  std::string problem;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (!sameDosName(entry->d_name, kBookFileName)) continue;
      const std::filesystem::path found = path / entry->d_name;
      std::error_code statError;
      // Any other kind of match is passed over and the search goes on, since names differing only
      // in case can stand side by side. The break, unlike a return, still reaches closedir.
      if (std::filesystem::is_directory(found, statError)) {
        problem = shownPath(found) + ": is a folder, not the book file";
        break;
      }
    }
    ::closedir(dir);
  }
  return problem;
}

std::string noBookNote(const std::filesystem::path& folder) {
  return shownPath(folder) + ": no book here: it has no " + std::string(kBookFileName) +
         ", nor do the folders in it (see larder --help)";
}

// Rewrites folder in place, so the caller goes on with the expanded path even when a problem is
// returned.
std::string preparePrintFolder(std::filesystem::path& folder, const char* home) {
  std::string text = folder.string();
  if (home != nullptr && *home != '\0') {
    if (text == "~") folder = home;
    // Dropping both characters keeps the rest relative; joining "/prints" would discard home.
    // "~/prints" with home "/srv/u" becomes "/srv/u/prints", while "~other/prints" stays as typed.
    if (text.starts_with("~/")) folder = std::filesystem::path(home) / text.substr(2);
  }
  std::error_code error;
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
    return shownText(folder.string()) + ": the print folder is not a folder";
  // A folder that is already there is no error, so this runs in either case.
  std::filesystem::create_directories(folder, error);
  if (error)
    return shownText(folder.string()) + ": the print folder cannot be made: " + error.message();
  // Making files in a folder takes both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return shownText(folder.string()) +
           ": the print folder cannot be written: " + std::strerror(errno);
  return {};
}

}  // namespace larder
