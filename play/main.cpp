#include <cstdio>

int main() {
  std::fputs(
      "eight-in-a-row: the terminal front end is not there yet; the game runs only in the tests.\n",
      stderr);
  return 2;
}
