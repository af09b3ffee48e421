#include "commands.h"

#include <iostream>

namespace larder::booktool {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"build", "build a book from its source",
       "Usage: larder-book build SOURCE OUTDIR\n"
       "Builds the book described by SOURCE into OUTDIR: ISSUE, LOGO.2 when the\n"
       "source has a title page, and the documents it holds. The built book is\n"
       "then checked; its problems are reported and give exit status 1.\n",
       runBuild},
      {"check", "report every problem of a book",
       "Usage: larder-book check DIR\n"
       "Reads the book in DIR (ISSUE, LOGO.2, the .DOC documents its pages name)\n"
       "as the reader does and reports every problem, one line each. Exit status\n"
       "0 when there is none, 1 otherwise.\n",
       runCheck},
      {"dump", "write the source form of a book",
       "Usage: larder-book dump DIR [-o FILE]\n"
       "Writes the source form of the book in DIR (to FILE, or else to standard\n"
       "output): its pages, its title page, the documents its pages name and\n"
       "the other .DOC files of the folder.\n"
       "Building the source gives back the book.\n",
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
       "What cannot be drawn or read is reported, one line each, and gives exit\n"
       "status 1; the rest is exported all the same.\n",
       runExport},
      {"pages", "list the pages of a book",
       "Usage: larder-book pages DIR\n"
       "One line per page: number, type, name, links (previous, next, menu,\n"
       "and the choices of a menu page) and message.\n",
       runPages},
      {"search", "search a book as the reader does",
       "Usage: larder-book search DIR [--recipes] TEXT\n"
       "Lists every page the reader's search finds for TEXT (words or phrases\n"
       "separated by commas, all of which must occur), one line each with its\n"
       "number and name. Without --recipes the whole book is searched (recipe\n"
       "and text pages), as with \"E\" in the reader; with it, recipe pages only.\n",
       runSearch},
  };
  return list;
}

bool wantsHelp(const Args& args, const char* commandName) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      for (const auto& command : commands())
        if (std::string(command.name) == commandName) std::cout << command.help;
      return true;
    }
  }
  return false;
}

Args positional(const Args& args, std::size_t count, const char* commandName,
                const std::vector<std::string>& flags) {
  Args out;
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
    bool isFlag = false;
    for (const auto& f : flags) isFlag = isFlag || arg == f;
    if (isFlag) continue;
    if (arg.size() > 1 && arg[0] == '-')
      throw UsageError(std::string(commandName) + ": unknown option \"" + arg + "\"");
    out.push_back(arg);
  }
  if (out.size() != count)
    throw UsageError(std::string(commandName) + " takes " + std::to_string(count) +
                     (count == 1 ? " argument" : " arguments") + ", not " +
                     std::to_string(out.size()));
  return out;
}

}  // namespace larder::booktool
