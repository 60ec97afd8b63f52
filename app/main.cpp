#include <cstdio>

// The application start-up is not built yet: say so plainly rather than pretend to run.
int main()
{
    std::fputs("Pennaril: the main window is not built yet.\n", stderr);
    return 1;
}
