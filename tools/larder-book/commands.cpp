/*
 * Holds the table of subcommands and the argument and output checks that they share. A run
 * function first calls wantsHelp, which looks up its help text in the table, then positional,
 * which leaves just the operands. A command that writes a file or copies from a book folder then
 * calls the refuses functions before it does so. Those print their own message and return true, on
 * which the caller stops with status 1, while a wrong command line is thrown as UsageError.
 */
#include "commands.h"

#include <iostream>

#include "base/dos_names.h"
#include "bookfile/book_folder.h"
#include "bookfile/format.h"
#include "markup.h"

namespace larder::booktool {

// Each entry holds a command's name, a one-line summary, its full help text and the function that
// runs it. The name must equal the string which that function passes to wantsHelp, or its help is
// not found. The help also states the exit statuses and limits, so a change to a command's
// behaviour has to be made in its text as well.
const std::vector<Command>& commands() {
  // Being static, the list is built at the first call and kept until the program ends, so the
  // reference returned stays valid for callers that hold on to it.
  static const std::vector<Command> list = {
      {"build", "build a book from its source",
       "Usage: larder-book build [--strict] SOURCE OUTDIR\n"
       "Builds the book described by SOURCE into OUTDIR: ISSUE, LOGO.2 when the\n"
       "source has a title page, and the documents it holds. The files an earlier\n"
       "build wrote there and this one does not are removed (OUTDIR keeps their\n"
       "list in .larder-book-files); no other file is touched. The built book is\n"
       "then checked as with check, each problem named by its source line\n"
       "(SOURCE:LINE: error: ..., warning: ... or note: ...).\n\n"
       "  --strict  warnings give exit status 1 too\n\n"
       "Exit status: 0 built (perhaps with warnings), 1 errors (a source that\n"
       "cannot be built is not written at all), 2 a wrong command line.\n",
       runBuild},
      {"check", "report every problem of a book",
       "Usage: larder-book check [--strict] DIR\n"
       "Reads the book in DIR (ISSUE, LOGO.2, the .DOC documents its pages name)\n"
       "as the reader does and reports every problem, one line each, as an error\n"
       "(the reader fails or does the wrong thing: a link to no page, a missing\n"
       "contents page or document, an unreadable file, a bad page type or choice\n"
       "table) or a warning (the reader shows it, but probably not as meant: a\n"
       "line wider than 80 columns, more than 23 body lines, a message longer\n"
       "than its row, choices on a page that is not a menu, an Enter target that\n"
       "opens nothing, a tab in a document), or a note (the reader shows it as\n"
       "meant, but another reader of the book format may not: a document longer\n"
       "than the format's 501 lines).\n\n"
       "  --strict  warnings give exit status 1 too (notes never do)\n\n"
       "Exit status: 0 no errors, 1 errors found (or warnings, with --strict),\n"
       "2 a wrong command line.\n",
       runCheck},
      {"dump", "write the source form of a book",
       "Usage: larder-book dump DIR [-o FILE]\n"
       "Writes the source form of the book in DIR (to FILE, or else to standard\n"
       "output): its pages, its title page, the documents its pages name and\n"
       "the other .DOC files of the folder.\n"
       "Building the source gives back the book.\n\n"
       "  -o, --output FILE  write the source to FILE\n\n"
       "Exit status: 0 written, 1 the book could not be read or FILE written,\n"
       "2 a wrong command line.\n",
       runDump},
      {"export", "write a book as a web site or as text",
       "Usage: larder-book export --html DIR OUT\n"
       "       larder-book export --text DIR OUT.txt\n"
       "With --html, writes the book in DIR as a web site into the folder OUT,\n"
       "to read in any browser from the files alone (no server, no network):\n"
       "index.html (the title page and opening screen), one page-NNNNN.html per\n"
       "page, drawn as the reader draws it, one doc-NAME.html per document, and\n"
       "the shared larder.css, larder.js and book-text.js (the text the search\n"
       "reads). The reader's keys work in the pages, every link can be clicked,\n"
       "and the index page searches as the reader does, with a list of the pages\n"
       "found beside the screen.\n"
       "With --text, writes the whole book to OUT.txt as UTF-8 text: the title\n"
       "page, each page under its name with its rows as the screen shows them and\n"
       "its message, then each document once under its name.\n"
       "What cannot be drawn or read, and a document that is a link to a file\n"
       "outside the book's folder, is reported, one line each; the rest is\n"
       "exported all the same. An ISSUE or LOGO.2 that is such a link, and an\n"
       "OUT.txt that is one of the book's files, are refused.\n\n"
       "Exit status: 0 exported, 1 something could not be drawn, read or\n"
       "written, 2 a wrong command line.\n",
       runExport},
      {"pages", "list the pages of a book",
       "Usage: larder-book pages DIR\n"
       "One line per page: number, type, name, links (previous, next, menu,\n"
       "the choices of a menu page, and the document Enter opens) and message.\n\n"
       "Exit status: 0 listed, 1 the book could not be read or a page's header\n"
       "or links could not be read, 2 a wrong command line.\n",
       runPages},
      {"search", "search books as the reader does",
       "Usage: larder-book search [-r] [--recipes] DIR... TEXT\n"
       "Lists every page the reader's search finds for TEXT (words or phrases\n"
       "separated by commas, all of which must occur; at most 40 plain ASCII\n"
       "characters, as the reader's search field takes them). Without --recipes\n"
       "the whole book is searched (recipe and text pages), as with \"E\" in the\n"
       "reader; with it, recipe pages only.\n\n"
       "With one book folder, each hit is one line: its page number and name.\n"
       "With several folders, or -r, each line is the folder, a colon, the page\n"
       "number and the name, the books in the order given (those -r finds in the\n"
       "order of their names); the books are searched in parallel.\n\n"
       "  -r, --recursive  search every book folder (one holding ISSUE) at or\n"
       "                   below each DIR, and the books inside the diskette\n"
       "                   images and archives there; links to folders are not\n"
       "                   followed\n"
       "  --recipes        recipe pages only\n\n"
       "A folder below that cannot be listed is told, one line each.\n\n"
       "Exit status: 0 done (whether or not a page was found), 1 a book could not\n"
       "be read, -r found none below a folder or could not list a folder (the\n"
       "others are still searched), 2 a wrong command line.\n",
       runSearch},
  };
  return list;
}

// Returns true, with the message already printed, when the output path is one of the book's own
// files. It has to be called before the output is opened, because by then the old content could be
// lost.
bool refusesBookFile(const std::string& book, const std::string& output) {
  // bookFileAt gives the name of the book file that the output would hit, and an empty name means
  // that there is none.
  std::string own = bookFileAt(book, output);
  if (own.empty()) return false;
  std::cerr << escapeControls(output) << ": is the book's own file " << escapeControls(own)
            << "; it is not written over\n";
  return true;
}

// Looks at the issue file and the title file alone, not at the documents. A link whose target
// stays inside the folder is accepted.
bool refusesLinkOut(const std::filesystem::path& book, const char* commandName) {
  for (std::string_view name : {kBookFileName, kTitleFileName}) {
    std::filesystem::path path = resolveDosName(book, name);
    // With an error code, is_symlink returns false instead of throwing, so a book without a title
    // file passes. It looks at the link itself and does not follow it, and for an ordinary file
    // leadsInsideFolder is not called at all.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec) && !leadsInsideFolder(book, path)) {
      std::cerr << escapeControls(path.string())
                << ": is a link to a file outside the book's folder; " << commandName
                << " copies none\n";
      // The first such link ends the test, so one message is printed even when both files are
      // links.
      return true;
    }
  }
  return false;
}

// Returns true when help was asked for, and the caller then returns 0 at once. It runs before the
// operands are counted, so "check --help" without a folder prints the help instead of failing with
// a usage error.
bool wantsHelp(const Args& args, const char* commandName) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      // The name is made a std::string so that == compares the text and not two pointers. A
      // commandName missing from the table prints nothing, but the result is still true.
      for (const auto& command : commands())
        if (std::string(command.name) == commandName) std::cout << command.help;
      return true;
    }
  }
  return false;
}

// Returns the operands in the order given and throws unless there are exactly count of them, so
// callers may index the result without a test. Flags are accepted and dropped here, and the caller
// looks for them in args itself: "--strict src out" with count 2 gives "src" and "out". A flag
// that takes a value does not fit this scheme, as the value would be counted as an operand;
// runDump therefore takes out -o and its file name first.
Args positional(const Args& args, std::size_t count, const char* commandName,
                const std::vector<std::string>& flags) {
  Args out;
  // Set by the first "--", which is itself dropped. What follows is taken as it stands, so "--
  // -odd" names a folder called "-odd", and a second "--" would be an operand.
  bool onlyPositional = false;
  for (const auto& arg : args) {
    if (onlyPositional) {
      out.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyPositional = true;
      continue;
    }
    // Flags must match in full: "--strict=1" or a shortened "--str" is not found here and ends as
    // an unknown option below.
    bool isFlag = false;
    for (const auto& f : flags) isFlag = isFlag || arg == f;
    if (isFlag) continue;
    // The size test lets a lone "-" through as an operand, and an empty argument too.
    if (arg.size() > 1 && arg[0] == '-')
      throw UsageError(std::string(commandName) + ": unknown option \"" + arg + "\"");
    out.push_back(arg);
  }
  // The count is taken after the loop, so an unknown option is reported ahead of a wrong number of
  // operands. The singular follows the number expected, as in "check takes 1 argument, not 2".
  if (out.size() != count)
    throw UsageError(std::string(commandName) + " takes " + std::to_string(count) +
                     (count == 1 ? " argument" : " arguments") + ", not " +
                     std::to_string(out.size()));
  return out;
}

}  // namespace larder::booktool
