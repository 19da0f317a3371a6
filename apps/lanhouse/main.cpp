// Entry point: chooses the headless runner or the desktop window.
#include <cstdio>

int main() {
    std::puts("lanhouse");
    return 0;
}
