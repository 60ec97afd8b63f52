#pragma once
// The program's resources: dialog templates, cursors and pictures, registered by name with the
// layer before the first window is made. Registering again does no harm.

bool RegisterResources();
