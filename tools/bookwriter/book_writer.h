#pragma once
// Lays out books on 128-byte records: pages described in code become the
// bytes of ISSUE (or LOGO.2). Shared by the book tool and the tests.

namespace larder::bookwriter {}
