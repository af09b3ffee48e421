// larder-book pages DIR

#include <cstdio>
#include <iostream>

#include "base/error.h"
#include "book_reader.h"
#include "bookfile/format.h"
#include "commands.h"
#include "markup.h"

namespace larder::booktool {

int runPages(const Args& args) {
  if (wantsHelp(args, "pages")) return 0;
  Args dir = positional(args, 1, "pages");
  BookFolder folder(dir[0]);
  std::optional<ReadBook> read = readBookForCommand(folder, Keeping::kBounded);
  if (!read) return 1;
  ReadBook& book = *read;
  // A page that cannot be fully read sets this flag but keeps its row, so the listing goes on to
  // the last page and the exit status tells of the trouble.
  bool problems = false;
  for (const auto& page : book.pages) {
    PageFacts facts = pageFacts(page);
    std::string links;
    if (facts.links) {
      links = "prev " + std::to_string(facts.links->previousPage) + "  next " +
              std::to_string(facts.links->nextPage) + "  menu " +
              std::to_string(facts.links->menuPage);
    } else {
      links = "links out of range";
      problems = true;
    }
    if (facts.choices) {
      links += "  choices";
      // Keys and pages run in parallel, one character of choiceKeys to each entry of choicePages:
      // keys "AB" with pages 12 and 40 add "A=12 B=40".
      for (std::size_t i = 0; i < facts.choices->choiceKeys.size(); ++i)
        links += " " + shownBookText(facts.choices->choiceKeys.substr(i, 1)) + "=" +
                 std::to_string(facts.choices->choicePages[i]);
    }
    // What Enter opens on a recipe page: a document, the search, or nothing.
    if (facts.header && facts.header->pageType == kRecipePageType &&
        !facts.header->pageTarget.empty()) {
      const std::string& target = facts.header->pageTarget;
      // The kind comes from the target text alone; whether a named document exists is not looked
      // at here.
      switch (targetKindOf(target)) {
        case TargetKind::kDocument:
          links += "  enter " + shownBookText(target);
          break;
        case TargetKind::kSearch:
          links += "  enter search";
          break;
        case TargetKind::kNothing:
          links += "  enter nothing (" + shownBookText(target) + ")";
          break;
      }
    }
    // Book texts as the PC shows them, so that no byte acts on the terminal.
    std::string name = facts.header ? shownBookText(facts.name()) : "(header cannot be split)";
    // The type, like the name and message, is read after facts.header has been tested, since a
    // header that could not be split holds none of them.
    std::string type = facts.header ? shownBookText(facts.type()) : "?";
    std::string message = facts.header ? shownBookText(facts.header->pageMessage) : "";
    problems = problems || !facts.header;
    // Page 37 prints as "   37". The widths are minimums, so a name longer than 28 bytes is not
    // cut but pushes its links to the right. The bar is left out when there is no message.
    std::printf("%5ld  %-2s %-28s %s%s%s\n", page.number, type.c_str(), name.c_str(), links.c_str(),
                message.empty() ? "" : "  | ", message.c_str());
  }
  return problems ? 1 : 0;
}

}  // namespace larder::booktool
