#pragma once
// The reader's one error channel: every failure of a file, device or number
// conversion is thrown as a BasicError carrying its error number. The error
// trap catches it where the reader resumes; nothing returns error codes.

#include <stdexcept>
#include <string>

namespace larder {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIOError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kDiskWriteProtect = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
};

// The report text shown when an error ends the program ("File not found").
std::string errorText(int number);

struct BasicError : std::runtime_error {
  explicit BasicError(int errorNumber);
  int number;
};

// True for the printer's device errors, which share one notice.
bool isPrinterError(int number);

}  // namespace larder
