#pragma once
// The bar of guide texts and status messages, docked on one edge of the main frame or on none.

#include "shell/BarWindow.h"

constexpr int MessageBarNone = 4;

class MessageBar : public BarWindow
{
public:
    MessageBar() : BarWindow(BarRibbon) {}
    ~MessageBar() override;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Replaced only when it differs; the inside is repainted at once.
    void SetText(const char* text);
    const char* Text() const { return text_ != nullptr ? text_ : ""; }
    // A query answers 8 when the position is current; a new position shows or hides the bar
    // and lays out the main window again.
    int Position(bool isQuery, int position);
    int CurrentPosition() const { return position_; }
    // The system font's line height, at least 10 pixels.
    int Thickness() const;

private:
    void Paint();

    char* text_ = nullptr; // owned
    int position_ = MessageBarNone;
};
