#pragma once
// PLACEHOLDER until the European-character palette is built: no palette object is made, so the
// font choice of the palette has nothing to redraw.

class EuroCharPalette
{
public:
    // After the setting ansi-var-font changed: the palette takes the chosen font.
    void OnFontSetting() {}
};

// None until start-up makes it.
inline EuroCharPalette* EuroCharPaletteObject = nullptr;
