#pragma once
// The document file type ".pn" in the registry: checked at every start and written again when
// any value differs from what this program expects.

void RegisterFileAssociation();

// The values are compared against this program file; tests give their own path.
void RegisterFileAssociationFor(const char* programPath);
