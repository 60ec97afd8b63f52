#pragma once
// Numbers as users type them (full-width digits and signs allowed) and as dialogs show them.

// Each parser reports success; on failure *value is 0.
bool ParseInteger(const char* text, int* value);
bool IsRealSyntax(const char* text);
bool ParseReal(const char* text, double* value);
bool ParseTenths(const char* text, int* value);
bool ParseQuarters(const char* text, int* value);

// Each returns a new string (AllocBlock).
char* FormatInteger(int n);
char* FormatTenths(int n);
char* FormatQuarters(int n);
