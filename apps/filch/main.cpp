// Placeholder entry point until the application loop lands.
#include <cstdio>
int main() {
  std::puts("filch " FILCH_VERSION);
  return 0;
}
