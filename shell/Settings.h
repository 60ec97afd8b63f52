#pragma once
// PLACEHOLDER until the settings tables are built: the program-wide variables of the settings
// that other parts read, at their standard values.

// gengo-start: the year since 1900 before the first year of the current era.
extern int GengoStart;
