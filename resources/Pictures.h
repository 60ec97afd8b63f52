#pragma once
// The cursors and bitmaps of the program, registered under their resource names.

bool RegisterPictures();
