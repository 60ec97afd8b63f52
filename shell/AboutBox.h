#pragma once
// PLACEHOLDER until the About box is built: kind 1 (at start-up), 2 (the help command) and 0
// (development information) show nothing.

inline void RunAbout(int kind)
{
    (void)kind;
}
