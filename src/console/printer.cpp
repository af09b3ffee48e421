/*
 * Makes begin, write and end each throw, while the header's empty cancel lets clean-up pass
 * quietly.
 */
#include "console/printer.h"

#include "base/error.h"

namespace larder {

void NoPrinter::beginJob() {
  throw BasicError(kDeviceUnavailable);
}

void NoPrinter::write(std::string_view) {
  throw BasicError(kDeviceUnavailable);
}

void NoPrinter::endJob() {
  throw BasicError(kDeviceUnavailable);
}

}  // namespace larder
