// The figures use the same demo program as the tests in a real terminal.
#include "../tests/terminal/console_demo.cpp"  // NOLINT(bugprone-suspicious-include)
