/*
 * Ties each error number to its report text and to the exception that carries both. BasicError
 * looks its text up through errorText as it is built, so what() gives the words to show while
 * number lets a handler choose by cause.
 */
#include "base/error.h"

namespace larder {

std::string errorText(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kSubscriptOutOfRange:
      return "Subscript out of range";
    case kOutOfStringSpace:
      return "Out of string space";
    case kDeviceTimeout:
      return "Device Timeout";
    case kDeviceFault:
      return "Device Fault";
    case kOutOfPaper:
      return "Out of Paper";
    case kBadFileNumber:
      return "Bad file number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIOError:
      return "Device I/O Error";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end";
    case kBadRecordNumber:
      return "Bad record number";
    case kBadFileName:
      return "Bad file name";
    case kDeviceUnavailable:
      return "Device Unavailable";
    case kDiskWriteProtect:
      return "Disk Write Protect";
    case kDiskNotReady:
      return "Disk not Ready";
    case kDiskMediaError:
      return "Disk Media Error";
    case kPathFileAccessError:
      return "Path/File Access Error";
    // A number without a text of its own ends here, so an unknown one can still be thrown and
    // reported.
    default:
      return "Unprintable error";
  }
}

BasicError::BasicError(int errorNumber)
    : std::runtime_error(errorText(errorNumber)), number(errorNumber) {}

// A general I/O error (57) gives false here: only 24, 25, 27 and 68 count.
bool isPrinterError(int number) {
  return number == kDeviceTimeout || number == kDeviceFault || number == kOutOfPaper ||
         number == kDeviceUnavailable;
}

}  // namespace larder
