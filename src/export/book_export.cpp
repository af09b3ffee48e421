#include "export/book_export.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/replacing_file.h"
#include "console/cga_palette.h"
#include "dialogs/viewer_window.h"
#include "export/book_screens.h"
#include "export/screen_html.h"
#include "export/site_assets.h"
#include "page/menu_rows.h"
#include "reader/page_loop.h"

namespace larder {

namespace fs = std::filesystem;

std::string pageFileName(std::string_view pageName) {
  std::string name;
  bool gap = false;
  for (char c : pageName) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !name.empty()) name += '-';
      gap = false;
      name += c;
      if (name.size() >= kPageFileNameLength) break;
    } else {
      gap = true;
    }
  }
  if (name.empty()) name = "page";
  // Names the site gives its other files stay theirs.
  if (name == "index" || name == "pages" || name.starts_with("doc-")) name.insert(0, "page-");
  return name + ".html";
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
  replaceFile(path, text);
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

// A name the site could have written: letters, digits, ".", "-" and "_",
// not beginning with "." (so not the manifest itself), nothing outside the
// folder.
bool isSiteFileName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// The names in the folder's manifest; none when there is no manifest (or
// a link stands in its place).
std::vector<std::string> readSiteManifest(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(dir / kSiteManifestName, ec))) return names;
  std::ifstream in(dir / kSiteManifestName);
  for (std::string line; std::getline(in, line);)
    if (isSiteFileName(line)) names.push_back(line);
  return names;
}

void writeSiteManifest(const fs::path& dir, const std::vector<std::string>& names) {
  std::string text =
      "# The files larder-book export wrote here; the next export into this\n"
      "# folder removes those it does not write again, and no other file.\n";
  for (const std::string& name : names) text += name + "\n";
  writeExportFile(dir / kSiteManifestName, text);
}

std::string utf8(std::string_view cp437) {
  return cp437TextToUtf8(cp437);
}

// What a string of code page 437 bytes shows, escaped for HTML.
std::string shown(std::string_view cp437) {
  return htmlEscape(utf8(cp437));
}

// The links of a page's head: its relation and the file.
struct HeadLink {
  std::string_view rel;
  std::string href;
};

std::string head(const std::string& title, const std::vector<HeadLink>& links = {},
                 bool script = true) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      // The layout viewport shrinks with a phone's on-screen keyboard, so the
      // screen is fitted to the rows left in view.
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, "
      "interactive-widget=resizes-content\">\n"
      "<title>" +
      title + "</title>\n";
  for (const HeadLink& link : links) {
    if (!link.href.empty())
      out += "<link rel=\"" + std::string(link.rel) + "\" href=\"" + link.href + "\">\n";
  }
  out += "<link rel=\"stylesheet\" href=\"larder.css\">\n";
  if (script) out += "<script src=\"larder.js\" defer></script>\n";
  return out + "</head>\n";
}

// How much of a document's rows is gathered before it is written.
constexpr std::size_t kDocumentBlock = 64 * 1024;

std::string rows(const Screen& screen, int from, int to, std::span<const CellLink> links = {}) {
  std::string out;
  out.reserve(static_cast<std::size_t>(to - from + 1) * 2048);
  for (int row = from; row <= to; ++row) {
    appendRowHtml(out, screen, row, links);
    out += '\n';
  }
  return out;
}

// A heading that names the screen for screen readers and the page's
// outline; the screen shows the name its own way.
std::string heading(const std::string& text) {
  return "<h1 class=\"sr\">" + text + "</h1>\n";
}

// One link of the panel beside the screen: a plain link when it has a
// file, a button when the script alone can do it.
std::string panelLink(const std::string& label, const std::string& href, std::string_view action,
                      std::string_view rel = {}) {
  std::string attributes;
  if (!rel.empty()) attributes += " rel=\"" + std::string(rel) + "\"";
  if (!action.empty()) attributes += " data-action=\"" + std::string(action) + "\"";
  if (href.empty()) return "<button type=\"button\"" + attributes + ">" + label + "</button>";
  return "<a href=\"" + href + "\"" + attributes + ">" + label + "</a>";
}

// The key-help pieces as the bar shows them (without the highlight marks),
// and what each does in the page.
struct HelpPiece {
  std::string_view label;
  std::string_view action;
  std::string_view rel = {};
};
constexpr HelpPiece kPageHelp[] = {
    {"+-Find", "find"},
    {"Home-Contents", "contents"},
    {"Esc-menu", "menu", "up"},
    {"PgUp-Back", "prev", "prev"},
    {"PgDn-Next", "next", "next"},
    {"End-Quit", "quit"},
    {"*-Print", "print"},
};
constexpr HelpPiece kViewerHelp[] = {
    {"PgUp-Back", "pgup"},  {"PgDn-Forward", "pgdn"}, {"\x18\x19-scroll up/down", "down"},
    {"ESC-Return", "back"}, {"*-print", "print"},
};

// Links over the key-help pieces that stand on the row; `hrefs` gives the
// file of an action that goes to another page.
template <std::size_t N>
void addHelpLinks(const Screen& screen, int row, const HelpPiece (&pieces)[N],
                  std::vector<CellLink>& links,
                  const std::map<std::string_view, std::string>& hrefs = {}) {
  for (const HelpPiece& piece : pieces) {
    int at = findOnRow(screen, row, piece.label);
    if (at == 0) continue;
    auto href = hrefs.find(piece.action);
    links.push_back({row, at, at + static_cast<int>(piece.label.size()) - 1,
                     href == hrefs.end() ? "" : href->second, std::string(piece.action),
                     std::string(piece.rel)});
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
  SiteWriter(FileSystem& book, const fs::path& out) : screens_(book), out_(out) {}

  ExportResult run() {
    fs::create_directories(out_);
    title_ = shownTitle(screens_.bookTitle());
    findPages();
    findDocuments();
    nameFiles();
    beginManifest();
    for (const auto& entry : pages_) writePage(entry.first);
    for (const auto& [name, file] : documents_) writeDocument(name, file);
    writeOpening();
    writePageList();
    writeSiteFile("larder.css", styleSheet());
    writeSiteFile("larder.js", alerts() + std::string(kSiteScript));
    writeBookText();
    files_.commit();
    endManifest();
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
      if (screens_.documentLeadsOutside(target)) {
        result_.problems.push_back(utf8(target) + " (page " + std::to_string(record) +
                                   "): is a link to a file outside the book's folder; it is left "
                                   "out");
        documentKeys_[key] = "";
        continue;
      }
      try {
        screens_.openDocument(target);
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
      documentFromRecord_[file] = record;
      ++result_.documents;
    }
  }

  // Each page's file from its name, in the order of the records: a second
  // page of the same name gets "-2", and so on. So a page keeps its address
  // when pages are added or taken out elsewhere in the book.
  void nameFiles() {
    std::set<std::string> used;
    for (const auto& [record, drawn] : pages_) {
      std::string base = pageFileName(drawn.name);
      base.resize(base.size() - 5);  // ".html"
      std::string file = base + ".html";
      for (int n = 2; used.contains(file); ++n) file = base + "-" + std::to_string(n) + ".html";
      used.insert(file);
      pageFiles_[record] = file;
    }
    for (const auto& [file, record] : documentFromRecord_) documentFrom_[file] = pageFiles_[record];
  }

  std::string fileOf(int record) const {
    auto it = pageFiles_.find(record);
    return it == pageFiles_.end() ? "" : it->second;
  }
  std::string linkFile(int link) const {
    return fileOf(linkOrContents(link, screens_.contentsPage()));
  }
  std::string nameOf(int record) const {
    auto it = pages_.find(record);
    return it == pages_.end() ? "" : shown(it->second.name);
  }

  // --- The manifest: the files an export wrote into the folder, so that
  // the next export into it removes those it no longer writes and never
  // touches a file it did not write.

  // Before anything is written, the manifest names the files of the last
  // export and those this one is about to make, so an export that stops
  // half-way still knows them next time.
  void beginManifest() {
    for (const std::string& name : readSiteManifest(out_)) earlier_.insert(name);
    std::set<std::string> planned = earlier_;
    for (const auto& entry : pageFiles_) planned.insert(entry.second);
    for (const auto& entry : documents_) planned.insert(entry.second);
    for (const char* name : {"index.html", "pages.html", "larder.css", "larder.js", "book-text.js"})
      planned.insert(name);
    std::vector<std::string> names;
    for (const std::string& name : planned) {
      std::error_code ec;
      if (earlier_.contains(name) || !fs::exists(fs::symlink_status(out_ / name, ec)))
        names.push_back(name);
    }
    writeSiteManifest(out_, names);
  }

  // Removes the files the last export wrote that this one did not (when
  // they are still plain files), and names those this one wrote.
  void endManifest() {
    for (const std::string& name : earlier_) {
      if (written_.contains(name)) continue;
      std::error_code ec;
      if (!fs::is_regular_file(fs::symlink_status(out_ / name, ec))) continue;
      fs::remove(out_ / name, ec);
      if (ec) result_.problems.push_back((out_ / name).string() + ": cannot be removed");
    }
    writeSiteManifest(out_, {written_.begin(), written_.end()});
  }

  // Writes a file of the site, unless a file of that name is there that no
  // export wrote (or a link or folder stands in its place): that is left
  // alone and reported.
  void writeSiteFile(const std::string& name, std::string_view text) {
    if (!siteFileFree(name)) return;
    files_.add(out_ / name, text);
    written_.insert(name);
  }

  // Whether the site's file may be written: false, with the problem
  // reported, where a file of that name is there that no export wrote (or
  // a link or folder stands in its place).
  bool siteFileFree(const std::string& name) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(out_ / name, ec);
    if (fs::exists(status) && (!earlier_.contains(name) || !fs::is_regular_file(status))) {
      result_.problems.push_back((out_ / name).string() +
                                 ": left alone, as no export wrote it; the site lacks it");
      return false;
    }
    return true;
  }

  // The links beside a page's screen: the pages its keys go to, as plain
  // links for the keyboard, a finger and a browser without scripts.
  std::string pageLinks(const PageDescription& page, int record) const {
    std::string out = "<nav class=\"links\" aria-label=\"Page links\"><ul>\n";
    // Only the links the page has: where a key goes to the contents page
    // for want of one, the contents link stands for it.
    auto item = [&](std::string_view what, int link, std::string_view action,
                    std::string_view rel) {
      std::string file = linkFile(link);
      if (file.empty() || (link <= 0 && action != "contents")) return;
      out += "<li>" +
             panelLink(
                 std::string(what) + ": " + nameOf(linkOrContents(link, screens_.contentsPage())),
                 file, action, rel) +
             "</li>\n";
    };
    item("Back", page.previousPage, "prev", "prev");
    item("Next", page.nextPage, "next", "next");
    item("Menu", page.menuPage, "menu", "up");
    if (record != screens_.contentsPage()) item("Contents", 0, "contents", "");
    out += "<li>" + panelLink("All pages", "pages.html", "") + "</li>\n";
    out += "<li>" + panelLink("Print", "", "print") + "</li>\n";
    return out + "</ul></nav>\n";
  }

  // Every page and document as a list of plain links.
  std::string everyPage() const {
    std::string out = "<ol class=\"every\">\n";
    for (const auto& [record, drawn] : pages_) {
      std::string name = shown(drawn.name);
      out += "<li><a href=\"" + fileOf(record) + "\">" + (name.empty() ? "(no name)" : name) +
             "</a></li>\n";
    }
    out += "</ol>\n";
    if (!documents_.empty()) {
      out += "<h2>Documents</h2>\n<ul class=\"every\">\n";
      for (const auto& [name, file] : documents_)
        out += "<li><a href=\"" + file + "\">" + shown(name) + "</a></li>\n";
      out += "</ul>\n";
    }
    return out;
  }

  std::string titled(const std::string& name) const {
    return name + (title_.empty() ? "" : " · " + shown(title_));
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
    const bool opensDocument = !enter.empty() && enter != "alert" && enter != "search";

    const std::map<std::string_view, std::string> hrefs = {
        {"next", linkFile(page.nextPage)},
        {"prev", linkFile(page.previousPage)},
        {"menu", linkFile(page.menuPage)},
        {"contents", linkFile(0)},
        {"quit", "index.html"},
    };
    std::vector<CellLink> links;
    addHelpLinks(screen, 25, kPageHelp, links, hrefs);
    if (!enter.empty())
      links.push_back({24, 1, Screen::kColumns, opensDocument ? enter : "", "enter", ""});
    std::string choices;
    std::string choiceList;
    if (holdsChoiceTable(page.pageType)) {
      const std::vector<int> entries = entryRows(screen, page.choiceKeys);
      for (std::size_t i = 0; i < page.choiceKeys.size(); ++i) {
        const std::string file = fileOf(page.choicePages[i]);
        if (file.empty()) continue;
        const std::string key = shown(std::string(1, page.choiceKeys[i]));
        choices += (choices.empty() ? "" : " ") + key + "=" + file;
        if (entries[i] != 0) links.push_back({entries[i], 1, Screen::kColumns, file, "", ""});
        choiceList +=
            "<li>" + panelLink(key + ": " + nameOf(page.choicePages[i]), file, "") + "</li>\n";
      }
    }

    auto own = [&](int link) { return link > 0 ? linkFile(link) : std::string(); };
    std::string html = head(titled(shown(drawn.name)), {{"prev", own(page.previousPage)},
                                                        {"next", own(page.nextPage)},
                                                        {"up", own(page.menuPage)},
                                                        {"index", "pages.html"}});
    html += "<body class=\"page\" data-record=\"" + std::to_string(record) + "\" data-type=\"" +
            shown(page.pageType) + "\" data-next=\"" + linkFile(page.nextPage) + "\" data-prev=\"" +
            linkFile(page.previousPage) + "\" data-menu=\"" + linkFile(page.menuPage) +
            "\" data-contents=\"" + linkFile(0) + "\" data-enter=\"" + enter +
            "\" data-choices=\"" + choices + "\">\n<main id=\"screen\">\n";
    html += heading(shown(drawn.name));
    html += rows(screen, 1, 25, links);
    html += "</main>\n";

    // The bars as they are while a search is remembered, and just after it
    // found this page.
    std::vector<CellLink> findLinks;
    screens_.drawSearchBars(record, false);
    addHelpLinks(screen, 25, kPageHelp, findLinks, hrefs);
    html += "<template id=\"find\">" + rowHtml(screen, 25, findLinks) + "</template>\n";
    findLinks.clear();
    screens_.drawSearchBars(record, true);
    addHelpLinks(screen, 25, kPageHelp, findLinks, hrefs);
    html += "<template id=\"found\">" + rowHtml(screen, 24) + rowHtml(screen, 25, findLinks) +
            "</template>\n";
    if (documentError != 0) {
      screens_.drawPage(record);
      html += "<template id=\"enter-alert\">" +
              rowHtml(screens_.drawAlert(errorText(documentError)), 24) + "</template>\n";
    }

    // Beside the screen: what Enter opens, the menu's choices, the links.
    html += "<aside id=\"side\" aria-label=\"Links\">\n";
    if (opensDocument) {
      html += "<p class=\"enter\">" + panelLink("Open " + shown(page.pageTarget), enter, "enter") +
              "</p>\n";
    } else if (enter == "search") {
      html += "<p class=\"enter\">" + panelLink("Search the book", "", "enter") + "</p>\n";
    }
    if (!choiceList.empty())
      html += "<nav class=\"choices\" aria-label=\"Choices\"><ul>\n" + choiceList + "</ul></nav>\n";
    html += pageLinks(page, record);
    // The index page lists every page under its search, for a browser
    // without scripts.
    if (enter == "search")
      html +=
          "<nav class=\"all\" aria-labelledby=\"every-page\"><h2 id=\"every-page\">Every "
          "page</h2>\n" +
          everyPage() + "</nav>\n";
    html += "</aside>\n</body>\n</html>\n";
    writeSiteFile(fileOf(record), html);
  }

  // The page is written as it is made, one line at a time, each line read
  // only as far as its row shows it, so that a document of any length or
  // with lines of any length takes little memory.
  void writeDocument(const std::string& name, const std::string& file) {
    screens_.drawViewerFrame(name);
    Screen screen = screens_.screen();
    std::vector<CellLink> links;
    const std::string& back = documentFrom_[file];
    addHelpLinks(screen, 25, kViewerHelp, links, {{"back", back}});
    const std::uint8_t colour = screens_.viewerTextColour();
    TextDocument document;
    try {
      document = screens_.openDocument(name);
    } catch (const BasicError& e) {
      result_.problems.push_back(utf8(name) + ": cannot be read: " + errorText(e.number));
      return;
    }
    const long count = document.lineCount();

    if (!siteFileFree(file)) return;
    ReplacingFile& out = files_.add(out_ / file);
    out.write(head(titled(shown(name)), {{"up", back}, {"index", "pages.html"}}));
    out.write("<body class=\"doc\" data-back=\"" + back + "\" data-lines=\"" +
              std::to_string(count) + "\">\n<main id=\"screen\">\n");
    out.write(heading(shown(name)));
    out.write(rows(screen, 1, 2));
    // The window is reached by Tab and scrolled by the viewer's keys.
    out.write("<div id=\"window\" tabindex=\"0\" role=\"region\" aria-label=\"" + shown(name) +
              "\">\n");
    // Each line drawn as the viewer draws it, on a row of its own; the
    // window shows 20 of them and scrolls as far as the viewer does, until
    // 18 lines and two blank rows are left in view.
    // Written in blocks of about 64 KiB, not a write a line.
    Screen line;
    const long shownRows = std::max<long>(count + 2, 20);
    std::string block;
    block.reserve(kDocumentBlock + 4096);
    for (long i = 0; i < shownRows; ++i) {
      blankRect(line, fullRows(1, 1), 0);
      if (i < count) showDocLine(line, 1, document.line(i, kShownLineBytes), colour);
      appendRowHtml(block, line, 1);
      block += '\n';
      if (block.size() >= kDocumentBlock) {
        out.write(block);
        block.clear();
      }
    }
    out.write(block);
    std::string html = "</div>\n";
    html += rows(screen, 23, 25, links);
    html +=
        "</main>\n<aside id=\"side\" aria-label=\"Links\">\n<nav class=\"links\" aria-label=\"Page "
        "links\"><ul>\n";
    if (!back.empty())
      html += "<li>" + panelLink("Back: " + nameOf(documentFromRecord_[file]), back, "back", "up") +
              "</li>\n";
    html += "<li>" + panelLink("All pages", "pages.html", "") + "</li>\n<li>" +
            panelLink("Print", "", "print") + "</li>\n</ul></nav>\n</aside>\n</body>\n</html>\n";
    out.write(html);
    written_.insert(file);
  }

  // A LOGO.2 that cannot be drawn is reported, and the opening screen shows
  // as without one, so that the rest of the site still works.
  void writeOpening() {
    try {
      screens_.drawOpeningScreen();
    } catch (const BasicError& e) {
      result_.problems.push_back("LOGO.2: cannot be drawn: " + std::string(errorText(e.number)));
      screens_.drawOpeningScreen(false);
    }
    const std::string title = title_.empty() ? "Larder" : shown(title_);
    const std::string first = linkFile(kFirstPage);
    std::string html = head(title, {{"next", first}, {"index", "pages.html"}});
    html += "<body class=\"opening\" data-first=\"" + first + "\">\n<main id=\"screen\">\n";
    html += heading(title);
    html += rows(screens_.screen(), 1, 25);
    html +=
        "</main>\n<aside id=\"side\" aria-label=\"Links\">\n<nav class=\"links\" aria-label=\"Page "
        "links\"><ul>\n";
    if (!first.empty())
      html += "<li>" + panelLink("Begin: " + nameOf(kFirstPage), first, "", "next") + "</li>\n";
    html += "<li>" + panelLink("All pages", "pages.html", "") +
            "</li>\n</ul></nav>\n</aside>\n</body>\n</html>\n";
    writeSiteFile("index.html", html);
  }

  // The plain index of the site: every page and document as a link, read
  // without a script.
  void writePageList() {
    const std::string title = title_.empty() ? "Larder" : shown(title_);
    std::string html = head("All pages · " + title, {{"start", "index.html"}}, false);
    html += "<body class=\"list\">\n<main>\n<h1>" + title +
            ": all pages</h1>\n<p>Every page of the book in the order it is stored, then the "
            "documents. <a href=\"index.html\">The opening screen</a>.</p>\n";
    html += everyPage();
    html += "</main>\n</body>\n</html>\n";
    writeSiteFile("pages.html", html);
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
    // larder-book search names them, and their files.
    out += "window.larderPages = {";
    bool first = true;
    for (const auto& [record, drawn] : pages_) {
      out += (first ? "" : ",\n") + std::to_string(record) + ":[" + scriptString(utf8(drawn.name)) +
             "," + scriptString(fileOf(record)) + "]";
      first = false;
    }
    out += "};\n";
    writeSiteFile("book-text.js", out);
  }

  BookScreens screens_;
  fs::path out_;
  // The site's files, committed in groups; those not committed when the
  // export fails part way are discarded.
  ReplacingFiles files_;
  std::string title_;
  ExportResult result_;
  std::map<int, DrawnPage> pages_;
  std::map<std::string, std::string> documentKeys_;  // upper-case name → file ("" unreadable)
  std::map<std::string, int> documentErrors_;        // upper-case name → why it cannot be read
  std::map<int, std::string> documentOf_;            // page record → document file
  std::map<std::string, std::string> documents_;     // name as first named → file
  std::map<std::string, int> documentFromRecord_;    // file → the first page naming it
  std::map<std::string, std::string> documentFrom_;  // file → that page's file
  std::map<int, std::string> pageFiles_;             // page record → its file
  std::set<std::string> earlier_;                    // the files the last export wrote
  std::set<std::string> written_;                    // the files this export wrote
};

}  // namespace

ExportResult exportSite(FileSystem& book, const fs::path& out) {
  return SiteWriter(book, out).run();
}

ExportResult exportSite(const fs::path& book, const fs::path& out) {
  PosixFileSystem files(book);
  return exportSite(files, out);
}

}  // namespace larder
