#pragma once
// Copies of the modified documents, made when the program ends with no chance to ask about them
// (the display went away, the session ended without questions), in the folder "recovery" beside
// the settings file, or in the user's temporary folder when that one cannot take them; and the
// note of the copies at the next start. The copies are ordinary document files: the person opens
// them, and removes them when they are no longer wanted.

// Each modified document as a new file, named after its title and the minute
// ("letter 2026-12-25 0947.pn", "letter 2026-12-25 0947(2).pn" when that name is taken; an
// existing file is never replaced), written whole under a temporary name first. The files
// written are named on standard error; the documents no copy could be made of are noted for the
// next start, in the note made at start-up. Draws nothing and asks nothing: the display may be
// gone.
void WriteRecoveryCopies();

// At start-up: one box naming the copies in every folder they may be in, newest first with their
// times, and the documents whose copies could not be written since the last such box; none when
// there is nothing to tell. Makes the note that a later loss writes over, where there is none.
void ReportRecoveryCopies();
