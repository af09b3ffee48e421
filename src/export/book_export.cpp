#include "export/book_export.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "console/cga_palette.h"
#include "dialogs/viewer_window.h"
#include "export/book_screens.h"
#include "export/screen_html.h"
#include "export/site_assets.h"
#include "page/menu_rows.h"
#include "reader/page_loop.h"

namespace larder {

namespace fs = std::filesystem;

std::string pageFileName(int record) {
  std::string digits = std::to_string(record);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return "page-" + digits + ".html";
}

std::string documentFileName(std::string_view documentName) {
  std::string name = "doc-";
  for (char c : documentName) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return name + ".html";
}

void writeExportFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    throw fs::filesystem_error("cannot be written", path,
                               std::make_error_code(std::errc::io_error));
  }
}

namespace {

bool namesSearch(const std::string& target) {
  return targetKindOf(target) == TargetKind::kSearch;
}

// A text as a script's string literal.
std::string scriptString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 32) {
      out += "\\u00";
      out += "0123456789abcdef"[(c >> 4) & 15];
      out += "0123456789abcdef"[c & 15];
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string utf8(std::string_view cp437) {
  return cp437TextToUtf8(cp437);
}

// What a string of code page 437 bytes shows, escaped for HTML.
std::string shown(std::string_view cp437) {
  return htmlEscape(utf8(cp437));
}

std::string head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         title +
         "</title>\n<link rel=\"stylesheet\" href=\"larder.css\">\n"
         "<script src=\"larder.js\" defer></script>\n</head>\n";
}

std::string rows(const Screen& screen, int from, int to, std::span<const CellLink> links = {}) {
  std::string out;
  for (int row = from; row <= to; ++row) out += rowHtml(screen, row, links) + "\n";
  return out;
}

// The key-help pieces as the bar shows them (without the highlight marks),
// and what each does in the page.
struct HelpPiece {
  std::string_view label;
  std::string_view action;
};
constexpr HelpPiece kPageHelp[] = {
    {"+-Find", "find"},    {"Home-Contents", "contents"}, {"Esc-menu", "menu"},
    {"PgUp-Back", "prev"}, {"PgDn-Next", "next"},         {"End-Quit", "quit"},
    {"*-Print", "print"},
};
constexpr HelpPiece kViewerHelp[] = {
    {"PgUp-Back", "pgup"},  {"PgDn-Forward", "pgdn"}, {"\x18\x19-scroll up/down", "down"},
    {"ESC-Return", "back"}, {"*-print", "print"},
};

template <std::size_t N>
void addHelpLinks(const Screen& screen, int row, const HelpPiece (&pieces)[N],
                  std::vector<CellLink>& links) {
  for (const HelpPiece& piece : pieces) {
    int at = findOnRow(screen, row, piece.label);
    if (at == 0) continue;
    links.push_back(
        {row, at, at + static_cast<int>(piece.label.size()) - 1, "", std::string(piece.action)});
  }
}

std::string hexColour(int pc) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Rgb rgb = cgaColour(pc);
  std::string out = "#";
  for (std::uint8_t v : {rgb.r, rgb.g, rgb.b}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
  return out;
}

// The shared style sheet with the colour classes of a run (colourClasses).
std::string styleSheet() {
  std::string css(kSiteStyleSheet);
  for (int pc = 0; pc < 16; ++pc)
    css += ".f" + std::to_string(pc) + " { color: " + hexColour(pc) + "; }\n";
  for (int pc = 0; pc < 8; ++pc)
    css += ".b" + std::to_string(pc) + " { background: " + hexColour(pc) + "; }\n";
  return css;
}

class SiteWriter {
 public:
  SiteWriter(const fs::path& book, const fs::path& out) : screens_(book), out_(out) {}

  ExportResult run() {
    fs::create_directories(out_);
    title_ = shownTitle(screens_.bookTitle());
    findPages();
    findDocuments();
    for (const auto& entry : pages_) writePage(entry.first);
    for (const auto& [name, file] : documents_) writeDocument(name, file);
    writeOpening();
    writeExportFile(out_ / "larder.css", styleSheet());
    writeExportFile(out_ / "larder.js", alerts() + std::string(kSiteScript));
    writeBookText();
    result_.pages = static_cast<int>(pages_.size());
    return result_;
  }

 private:
  // Every page that begins a record with "H", the first page and the
  // contents page, and every page their links reach, drawn once to learn
  // their links. A page that cannot be drawn is reported and left out.
  void findPages() {
    std::deque<int> queue;
    std::set<int> seen;
    auto want = [&](int record) {
      if (record < 1 || record > kLastAddressableRecord || !seen.insert(record).second) return;
      queue.push_back(record);
    };
    want(kFirstPage);
    want(screens_.contentsPage());
    for (int record : screens_.pageStarts()) want(record);
    while (!queue.empty()) {
      int record = queue.front();
      queue.pop_front();
      try {
        DrawnPage drawn = screens_.drawPage(record);
        const int contents = screens_.contentsPage();
        want(linkOrContents(drawn.page.previousPage, contents));
        want(linkOrContents(drawn.page.nextPage, contents));
        want(linkOrContents(drawn.page.menuPage, contents));
        if (holdsChoiceTable(drawn.page.pageType)) {
          for (std::size_t i = 0; i < drawn.page.choiceKeys.size(); ++i)
            want(drawn.page.choicePages[i]);
        }
        pages_.emplace(record, std::move(drawn));
      } catch (const BasicError& e) {
        result_.problems.push_back("ISSUE: page " + std::to_string(record) +
                                   " cannot be drawn: " + std::string(errorText(e.number)));
      }
    }
  }

  // The documents the recipe pages name, each once (names that differ only
  // in case are one file), each given a file name no other has.
  void findDocuments() {
    std::set<std::string> files;
    for (const auto& [record, drawn] : pages_) {
      const std::string& target = drawn.page.pageTarget;
      if (!namesDocument(drawn.page.pageType, target)) continue;
      std::string key = dosNameKey(target);
      if (documentKeys_.contains(key)) {
        documentOf_[record] = documentKeys_[key];
        continue;
      }
      std::vector<std::string> lines;
      try {
        lines = screens_.documentLines(target);
      } catch (const BasicError& e) {
        result_.problems.push_back(utf8(target) + ": cannot be read (page " +
                                   std::to_string(record) + "): " + errorText(e.number));
        documentKeys_[key] = "";
        documentErrors_[key] = e.number;
        continue;
      }
      std::string file = documentFileName(target);
      for (int n = 2; files.contains(file); ++n)
        file = documentFileName(target + "-" + std::to_string(n));
      files.insert(file);
      documentKeys_[key] = file;
      documentOf_[record] = file;
      documents_.emplace(target, file);
      documentLines_[file] = std::move(lines);
      documentFrom_[file] = pageFileName(record);
      ++result_.documents;
    }
  }

  std::string linkFile(int link) const {
    int record = linkOrContents(link, screens_.contentsPage());
    return pages_.contains(record) ? pageFileName(record) : "";
  }

  void writePage(int record) {
    DrawnPage drawn = screens_.drawPage(record);
    const PageDescription& page = drawn.page;
    const Screen& screen = screens_.screen();

    std::string enter;
    int documentError = 0;
    if (pageKindOf(page.pageType) == PageKind::kRecipe) {
      if (namesDocument(page.pageType, page.pageTarget)) {
        auto it = documentOf_.find(record);
        if (it != documentOf_.end() && !it->second.empty()) {
          enter = it->second;
        } else {
          // The viewer reports a document it cannot read as an alert.
          documentError = documentErrors_[dosNameKey(page.pageTarget)];
          if (documentError != 0) enter = "alert";
        }
      } else if (namesSearch(page.pageTarget)) {
        enter = "search";
      }
    }

    std::vector<CellLink> links;
    addHelpLinks(screen, 25, kPageHelp, links);
    if (!enter.empty()) links.push_back({24, 1, Screen::kColumns, "", "enter"});
    std::string choices;
    std::string unplaced;
    if (holdsChoiceTable(page.pageType)) {
      std::set<int> taken;
      for (std::size_t i = 0; i < page.choiceKeys.size(); ++i) {
        const char key = page.choiceKeys[i];
        std::string file = pages_.contains(page.choicePages[i]) ? pageFileName(page.choicePages[i])
                                                                : std::string();
        if (file.empty()) continue;
        choices += (choices.empty() ? "" : " ") + shown(std::string(1, key)) + "=" + file;
        int row = choiceRow(screen, key, taken);
        if (row != 0) {
          taken.insert(row);
          links.push_back({row, 1, Screen::kColumns, file, ""});
        } else {
          unplaced += "<a href=\"" + file + "\">" + shown(std::string(1, key)) + "</a> ";
        }
      }
    }

    std::string html = head(shown(drawn.name) + (title_.empty() ? "" : " · " + shown(title_)));
    html += "<body class=\"page\" data-record=\"" + std::to_string(record) + "\" data-type=\"" +
            shown(page.pageType) + "\" data-next=\"" + linkFile(page.nextPage) + "\" data-prev=\"" +
            linkFile(page.previousPage) + "\" data-menu=\"" + linkFile(page.menuPage) +
            "\" data-contents=\"" + linkFile(0) + "\" data-enter=\"" + enter +
            "\" data-choices=\"" + choices + "\">\n<main id=\"screen\">\n";
    html += rows(screen, 1, 25, links);
    html += "</main>\n";

    // The bars as they are while a search is remembered, and just after it
    // found this page.
    std::vector<CellLink> findLinks;
    screens_.drawPage(record, true, false);
    addHelpLinks(screen, 25, kPageHelp, findLinks);
    html += "<template id=\"find\">" + rowHtml(screen, 25, findLinks) + "</template>\n";
    findLinks.clear();
    screens_.drawPage(record, true, true);
    addHelpLinks(screen, 25, kPageHelp, findLinks);
    html += "<template id=\"found\">" + rowHtml(screen, 24) + rowHtml(screen, 25, findLinks) +
            "</template>\n";
    if (documentError != 0) {
      screens_.drawPage(record);
      html += "<template id=\"enter-alert\">" +
              rowHtml(screens_.drawAlert(errorText(documentError)), 24) + "</template>\n";
    }
    if (!unplaced.empty()) html += "<nav class=\"choices\">" + unplaced + "</nav>\n";
    html += "</body>\n</html>\n";
    writeExportFile(out_ / pageFileName(record), html);
  }

  void writeDocument(const std::string& name, const std::string& file) {
    screens_.drawViewerFrame(name);
    Screen screen = screens_.screen();
    std::vector<CellLink> links;
    addHelpLinks(screen, 25, kViewerHelp, links);
    const std::uint8_t colour = screens_.viewerTextColour();

    std::string html = head(shown(name) + (title_.empty() ? "" : " · " + shown(title_)));
    const std::vector<std::string>& lines = documentLines_[file];
    html += "<body class=\"doc\" data-back=\"" + documentFrom_[file] + "\" data-lines=\"" +
            std::to_string(lines.size()) + "\">\n<main id=\"screen\">\n";
    html += rows(screen, 1, 2);
    html += "<div id=\"window\">\n";
    // Each line drawn as the viewer draws it, on a row of its own; the
    // window shows 20 of them and scrolls as far as the viewer does, until
    // 18 lines and two blank rows are left in view.
    Screen line;
    const std::size_t shownRows = std::max<std::size_t>(lines.size() + 2, 20);
    for (std::size_t i = 0; i < shownRows; ++i) {
      blankRect(line, fullRows(1, 1), 0);
      if (i < lines.size()) showDocLine(line, 1, lines[i], colour);
      html += rowHtml(line, 1) + "\n";
    }
    html += "</div>\n";
    html += rows(screen, 23, 25, links);
    html += "</main>\n</body>\n</html>\n";
    writeExportFile(out_ / file, html);
  }

  void writeOpening() {
    screens_.drawOpeningScreen();
    std::string html = head(title_.empty() ? "Larder" : shown(title_));
    html += "<body class=\"opening\" data-first=\"" + linkFile(kFirstPage) +
            "\">\n<main id=\"screen\">\n";
    html += rows(screens_.screen(), 1, 25);
    html += "</main>\n</body>\n</html>\n";
    writeExportFile(out_ / "index.html", html);
  }

  // The message line while the reader's alerts for a key that is no
  // command show, for the shared script.
  std::string alerts() {
    std::string out = "window.larderAlerts = {";
    out += "text: " + scriptString(rowHtml(screens_.drawAlert(kNoCommandAlert), 24)) + ",\n";
    out += "menu: " + scriptString(rowHtml(screens_.drawAlert(kNoChoiceAlert), 24)) + "};\n";
    return out;
  }

  // The book's bytes for the page's search, as base64 in a script that
  // sets one global.
  void writeBookText() {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string bytes = screens_.searchableBytes();
    std::string out = "window.larderBookText = \"";
    out.reserve(out.size() + bytes.size() * 4 / 3 + 16);
    std::size_t i = 0;
    auto at = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
      std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
      out += kDigits[v >> 18];
      out += kDigits[(v >> 12) & 63];
      out += kDigits[(v >> 6) & 63];
      out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
      std::uint32_t v = at(i) << 16 | (i + 1 < bytes.size() ? at(i + 1) << 8 : 0);
      out += kDigits[v >> 18];
      out += kDigits[(v >> 12) & 63];
      out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
      out += '=';
    }
    out += "\";\n";
    // The pages' names, for the list of the pages a search finds, as
    // larder-book search names them.
    out += "window.larderPageNames = {";
    bool first = true;
    for (const auto& [record, drawn] : pages_) {
      out += (first ? "" : ",") + std::to_string(record) + ":" + scriptString(utf8(drawn.name));
      first = false;
    }
    out += "};\n";
    writeExportFile(out_ / "book-text.js", out);
  }

  BookScreens screens_;
  fs::path out_;
  std::string title_;
  ExportResult result_;
  std::map<int, DrawnPage> pages_;
  std::map<std::string, std::string> documentKeys_;  // upper-case name → file ("" unreadable)
  std::map<std::string, int> documentErrors_;        // upper-case name → why it cannot be read
  std::map<int, std::string> documentOf_;            // page record → document file
  std::map<std::string, std::string> documents_;     // name as first named → file
  std::map<std::string, std::vector<std::string>> documentLines_;
  std::map<std::string, std::string> documentFrom_;  // file → the first page naming it
};

}  // namespace

ExportResult exportSite(const fs::path& book, const fs::path& out) {
  return SiteWriter(book, out).run();
}

}  // namespace larder
