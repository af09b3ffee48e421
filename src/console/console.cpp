/*
 * Joins the screen model, the back end, the printer and numbered files into the one console the
 * reader talks to. Text is printed into the screen model and reaches the display when something
 * presents it, which the key waits and sleeps do before they block. Files live in a table by
 * number, each opened in one mode, and a call that does not fit the mode is refused with a
 * BasicError. Printer output opens its job on first use and keeps the column from one call to the
 * next.
 */
#include "console/console.h"

#include <ctime>
#include <vector>

#include "base/error.h"
#include "base/text_lines.h"
#include "bookfile/page_reader.h"

namespace larder {

namespace {
// The screen reaches the display at most this often during long work.
constexpr auto kPresentInterval = std::chrono::milliseconds(16);
constexpr double kTicksPerSecond = 18.2;
}  // namespace

// The mode decides which members are filled: input for records, input and bytes for line input,
// output alone for line output.
struct Console::OpenFile {
  enum class Mode { kRecords, kLinesIn, kLinesOut } mode;
  std::string name;
  std::unique_ptr<InputFile> input;
  std::unique_ptr<OutputFile> output;
  // Line input: the whole (small) file is read at open; position is the
  // next byte.
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  std::string_view text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

Console::Console(Backend& ui, FileSystem& files, Printer& printer)
    : backend_(ui), fileSystem_(files), printer_(printer) {}
// Defined here, where OpenFile is complete, so that the file table can destroy its entries. It
// does not go through closeFile, so a line output still open gets no end mark and no commit.
Console::~Console() = default;

void Console::setTextMode() {
  screen_.setColour(7, 0, 0);
  screen_.clearScreen();
}

void Console::printText(std::string_view text) {
  for (int bells = screen_.printText(text); bells > 0; --bells) beep();
}

void Console::printLine(std::string_view text) {
  for (int bells = screen_.printLine(text); bells > 0; --bells) beep();
}

void Console::presentIfDue() {
  TimePoint t = backend_.now();
  // With the last present at 100 ms, a call at 110 ms draws nothing and one at 116 ms draws.
  if (t - lastPresent_ >= kPresentInterval) {
    backend_.present(screen_);
    lastPresent_ = t;
  }
}

void Console::present() {
  backend_.present(screen_);
  lastPresent_ = backend_.now();
}

Key Console::pollKey() {
  presentIfDue();
  for (;;) {
    // A deadline of now makes this a look without a wait for a key. A mouse event is dropped and
    // the look repeated; with nothing there the empty key is returned.
    Key key = backend_.readKey(backend_.now()).value_or(Key{});
    if (!isMouse(key)) return key;
  }
}

Key Console::waitKey() {
  for (;;) {
    Key key = waitInput();
    if (!isMouse(key)) return key;
  }
}

Key Console::waitInput() {
  backend_.present(screen_);
  for (;;) {
    if (auto k = backend_.readKey(std::nullopt)) {
      // Counted from the key's arrival, not from the present before the wait, so the work that
      // follows has a full interval before presentIfDue draws again.
      lastPresent_ = backend_.now();
      return *k;
    }
  }
}

std::string Console::waitKeys(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += waitKey();
  return keys;
}

Key Console::waitKeyUntil(TimePoint deadline) {
  backend_.present(screen_);
  for (;;) {
    // The deadline is a fixed point in time, so mouse events dropped here do not lengthen the
    // wait.
    if (auto k = backend_.readKey(deadline); k && !isMouse(*k)) return *k;
    if (backend_.now() >= deadline) return {};
  }
}

void Console::flushKeyboard() {
  backend_.discardKeys();
}

std::string Console::timeOfDay() {
  // Half a second is added so that the seconds come out rounded rather than cut: 12:00:00.6 shows
  // as 12:00:01.
  auto t =
      std::chrono::system_clock::to_time_t(backend_.wallClock() + std::chrono::milliseconds(500));
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void Console::sleepUntil(TimePoint when) {
  backend_.present(screen_);
  backend_.sleepUntil(when);
}

void Console::tone(double hertz, double ticks) {
  if (hertz < 37 || ticks < 0) throw BasicError(kIllegalFunctionCall);
  // Waits out the tone before this one, but not the new one: the call returns while that still
  // sounds, and the next call does the waiting.
  if (backend_.now() < toneEnds_) sleepUntil(toneEnds_);
  // 9.1 ticks make half a second.
  auto length = std::chrono::duration<double>(ticks / kTicksPerSecond);
  backend_.startTone(hertz, length);
  toneEnds_ = backend_.now() + std::chrono::duration_cast<Clock::duration>(length);
}

void Console::openPrinterJob() {
  if (printerJobOpen_) return;
  printer_.beginJob();
  // Set after beginJob, so a job that failed to begin does not count as open.
  printerJobOpen_ = true;
}

void Console::printerPut(std::string_view text, bool endLine) {
  openPrinterJob();
  // The device breaks a line after printerWidth characters. The column is
  // worked out aside and kept only once the bytes are taken, so a failed
  // write leaves nothing of itself behind.
  std::string out;
  int column = printerColumn_;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      out += c;
      column = 0;
      continue;
    }
    // The break comes before the character that does not fit, not after the last that does. With a
    // width of 80, a text of exactly 80 characters and endLine set therefore gets one break, not
    // two.
    if (column >= printerWidth_) {
      out += "\r\n";
      column = 0;
    }
    out += c;
    ++column;
  }
  if (endLine) {
    out += "\r\n";
    column = 0;
  }
  try {
    printer_.write(out);
  } catch (const BasicError&) {
    // Drops the whole job and sets the column to 0, so the next text begins a new job at the start
    // of a line.
    printerCancelJob();
    throw;
  }
  printerColumn_ = column;
}

void Console::printerText(std::string_view text) {
  printerPut(text, false);
}

void Console::printerLine(std::string_view text) {
  printerPut(text, true);
}

void Console::printerEndJob() {
  if (!printerJobOpen_) return;
  // Cleared before endJob, so that if it throws the job is not ended a second time.
  printerJobOpen_ = false;
  printerColumn_ = 0;
  printer_.endJob();
}

void Console::printerCancelJob() {
  printerColumn_ = 0;
  if (!printerJobOpen_) return;
  printerJobOpen_ = false;
  printer_.cancelJob();
}

Console::OpenFile& Console::file(int fileNumber) {
  auto it = files_.find(fileNumber);
  if (it == files_.end()) throw BasicError(kBadFileNumber);
  return *it->second;
}

void Console::openRecords(int fileNumber, std::string_view name) {
  if (files_.contains(fileNumber)) throw BasicError(kFileAlreadyOpen);
  // Noted before the open, so that when it fails lastPlace_ already names this file; 0 stands
  // where readRecord puts a record number. The table gets its entry last, so a failed open leaves
  // the number free.
  lastPlace_ = {std::string(name), 0};
  auto f = std::make_unique<OpenFile>();
  f->mode = OpenFile::Mode::kRecords;
  f->name = name;
  f->input = fileSystem_.openInput(name);
  files_[fileNumber] = std::move(f);
}

Record Console::readRecord(int fileNumber, long record) {
  OpenFile& f = file(fileNumber);
  if (f.mode != OpenFile::Mode::kRecords) throw BasicError(kBadFileMode);
  lastPlace_ = {f.name, record};
  return readRecordFrom(*f.input, record);
}

std::size_t Console::readBytes(int fileNumber, std::int64_t offset, std::span<std::uint8_t> into) {
  OpenFile& f = file(fileNumber);
  if (f.mode != OpenFile::Mode::kRecords) throw BasicError(kBadFileMode);
  // Offsets count from 0, unlike records, which count from 1.
  if (offset < 0) throw BasicError(kBadRecordNumber);
  return f.input->readAt(offset, into);
}

std::int64_t Console::fileLength(int fileNumber) {
  OpenFile& f = file(fileNumber);
  if (f.output) throw BasicError(kBadFileMode);
  if (f.mode == OpenFile::Mode::kLinesIn) return static_cast<std::int64_t>(f.bytes.size());
  return f.input->length();
}

void Console::openLinesIn(int fileNumber, std::string_view name) {
  if (files_.contains(fileNumber)) throw BasicError(kFileAlreadyOpen);
  lastPlace_ = {std::string(name), 0};
  auto f = std::make_unique<OpenFile>();
  f->mode = OpenFile::Mode::kLinesIn;
  f->name = name;
  f->input = fileSystem_.openInput(name);
  // A line file is read whole at open: the reader reads only small ones so
  // (the bookmark). Documents are not: the viewer reads them as they are
  // shown, as a record file in blocks (base/text_document.h).
  std::int64_t length = f->input->length();
  f->bytes.resize(static_cast<std::size_t>(length));
  std::size_t got = f->input->readAt(0, f->bytes);
  // Cut to what was really read, so a short read leaves no zero bytes that would pass for text.
  f->bytes.resize(got);
  files_[fileNumber] = std::move(f);
}

std::string Console::readLine(int fileNumber) {
  OpenFile& f = file(fileNumber);
  if (f.mode != OpenFile::Mode::kLinesIn) throw BasicError(kBadFileMode);
  if (endOfFile(fileNumber)) throw BasicError(kInputPastEnd);
  return std::string(nextTextLine(f.text(), f.position));
}

bool Console::endOfFile(int fileNumber) {
  OpenFile& f = file(fileNumber);
  if (f.mode != OpenFile::Mode::kLinesIn) throw BasicError(kBadFileMode);
  return atTextEnd(f.text(), f.position);
}

void Console::openLinesOut(int fileNumber, std::string_view name) {
  if (files_.contains(fileNumber)) throw BasicError(kFileAlreadyOpen);
  auto f = std::make_unique<OpenFile>();
  f->mode = OpenFile::Mode::kLinesOut;
  f->output = fileSystem_.createOutput(name);
  files_[fileNumber] = std::move(f);
}

void Console::writeLine(int fileNumber, std::string_view text) {
  OpenFile& f = file(fileNumber);
  if (f.mode != OpenFile::Mode::kLinesOut) throw BasicError(kBadFileMode);
  std::string bytes(text);
  bytes += "\r\n";
  f.output->write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void Console::closeFile(int fileNumber) {
  auto it = files_.find(fileNumber);
  if (it == files_.end()) return;
  std::unique_ptr<OpenFile> f = std::move(it->second);
  // Taken out of the table before the writes below, so the number is free even if one of them
  // throws. closeAll also relies on the entry going, as it loops until the table is empty.
  files_.erase(it);
  if (f->mode == OpenFile::Mode::kLinesOut) {
    const std::uint8_t endMark = 26;
    // Written before the commit, so that the committed file includes it.
    f->output->write(std::span(&endMark, 1));
    f->output->commit();
  }
}

void Console::dropFile(int fileNumber) {
  // Unlike closeFile, this writes no end mark and commits nothing, whatever the mode; a number
  // that is not open is ignored.
  files_.erase(fileNumber);
}

void Console::closeAll() {
  while (!files_.empty()) closeFile(files_.begin()->first);
}

void Console::deleteFile(std::string_view name) {
  fileSystem_.remove(name);
}

bool Console::fileExists(std::string_view name) {
  return fileSystem_.exists(name);
}

}  // namespace larder
