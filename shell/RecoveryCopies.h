#pragma once
// Copies of the modified documents, made when the program ends with no chance to ask about them
// (the display went away, the session ended without questions), in the folder "recovery" beside
// the settings file; and the note of the copies there at the next start. The copies are ordinary
// document files: the person opens them, and removes them when they are no longer wanted.

// Each modified document as a new file in the folder, named after its title ("letter.pn",
// "letter(2).pn" when that name is taken; an existing file is never replaced); the files written
// are named on standard error. Draws nothing and asks nothing: the display may be gone.
void WriteRecoveryCopies();

// One box naming the copies in the folder, when there are any.
void ReportRecoveryCopies();
