#include <cstdio>

int main() {
  std::fputs("larder: the terminal is not ready yet\n", stderr);
  return 2;
}
