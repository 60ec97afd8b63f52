#pragma once
// Documents formatted on the 360-dpi test device and shown in a document window on the headless
// screen at 96 dpi: the window paints through its own paint path on WM_PAINT, the screen is saved
// as PNG and compared with the stored pictures pixel by pixel.

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "document/Page.h"
#include "foundation/AttributeAccess.h"
#include "foundation/FontCache.h"
#include "foundation/FontEntry.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "tests/support/FontRequest.h"
#include "editing/EditController.h"
#include "editing/MouseModeTable.h"
#include "editing/MouseModes.h"
#include "editing/SelectionList.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/OffscreenBitmap.h"
#include "shell/SharedGdiResources.h"
#include "shell/TextCaret.h"
#include "shell/ViewMapping.h"
#include "shell/WindowList.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace painttest {

inline LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<DocumentWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (message)
    {
    case WM_PAINT:
        if (window)
        {
            window->Paint();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (window)
        {
            window->HandleMouse(message, wParam, lParam);
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* ViewClass = "PnTestDocumentView";

// The pixels of a PNG file; empty when it cannot be read.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static Picture Load(const std::string& path)
    {
        Picture picture;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_flush(surface);
            picture.width = cairo_image_surface_get_width(surface);
            picture.height = cairo_image_surface_get_height(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(surface);
        return picture;
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

inline std::string GoldenPath(const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "data" / (name + ".png")).string();
}

} // namespace painttest

class PaintingTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        shelltest::ResetSettings();
        ASSERT_TRUE(CreateSharedGdiResources());
        dc_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(dc_);
        RelayoutAllDocuments();
        WNDCLASSA windowClass = {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = painttest::ViewProc;
        windowClass.lpszClassName = painttest::ViewClass;
        UnregisterClassA(painttest::ViewClass, nullptr);
        RegisterClassA(&windowClass);
        ResetMouseMode();
        DisplayLineFlags = 0;
        // The pictures keep their size: no scroll bar takes room from the client area.
        ScrollBarHorizontal = 2;
        ScrollBarVertical = 2;
        mincho_ = TheFontTable.Intern(FontEntry::FromLogFont(FontRequest("Fixed Mincho", -60, SHIFTJIS_CHARSET), TRUETYPE_FONTTYPE));
        latin_ = TheFontTable.Intern(FontEntry::FromLogFont(FontRequest("Fixed Latin", -60, ANSI_CHARSET), TRUETYPE_FONTTYPE));
        plain = CharDeriv({});
    }
    void TearDown() override
    {
        DestroyCaretBitmap();
        for (HWND hwnd : handles_)
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
        for (auto& window : windows_)
            window->GetDocument()->GetWindowList()->Unlink(window.get());
        windows_.clear();
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        DocumentTest::TearDown();
        MeasuringMapping.ForgetDC();
        RebuildAllFontPairs();
        ClearFontCache();
        DeleteDC(dc_);
        DeleteOffscreenBitmap();
        DeleteSharedGdiResources();
        ResetMouseMode();
        DisplayLineFlags = 0;
        shelltest::ResetSettings();
        pn::testing::ResetWindowSystem();
    }

    // A character derivation on the fixed faces at 12 points, with further values.
    WORD CharDeriv(std::vector<AttrPair> values) const
    {
        std::vector<AttrPair> pairs = {{CharAttr::LatinFont, latin_}, {CharAttr::JapaneseFont, mincho_}, {CharAttr::Size, 12}};
        pairs.insert(pairs.end(), values.begin(), values.end());
        pairs.push_back({0, 0});
        return SetDerivValues(GetEmptyDeriv(true), pairs.data());
    }

    // Appends Shift-JIS text at the end of the flow in the derivation, one paragraph per '\n'.
    static void AppendText(TextFlow* flow, const char* text, WORD derivation)
    {
        TextPos* end = flow->CreateEndPos();
        std::vector<CharCode> codes;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        {
            if (*p == '\n')
            {
                end->Insert(codes.data(), int(codes.size()), derivation);
                codes.clear();
                end->SplitParagraph();
                delete end;
                end = flow->CreateEndPos();
            }
            else if (*p >= 0x81 && (*p < 0xA0 || *p >= 0xE0) && p[1] != 0)
            {
                codes.push_back(CharCode(*p << 8 | p[1]));
                ++p;
            }
            else
            {
                codes.push_back(CharCode(*p >= 0xA1 && *p <= 0xDF ? 0x100 | *p : *p));
            }
        }
        end->Insert(codes.data(), int(codes.size()), derivation);
        delete end;
    }

    // A formatted document holding the text in the plain derivation, one paragraph per '\n'.
    Document* FormattedDocument(const char* text)
    {
        Document* document = Document::CreateNew();
        AppendText(document->GetBody()->FirstMainFlow(), text, plain);
        document->GetBody()->FormatAll();
        return document;
    }

    // Gives the characters from one offset to another of a paragraph another derivation.
    static void SetDerivation(Paragraph* paragraph, int from, int to, WORD derivation)
    {
        for (int n = from; n < to; ++n)
        {
            const int raw = paragraph->RawOfOffset(n);
            paragraph->SetRawAttr(raw, AttrWord((paragraph->RawAttr(raw) & AttrHighlightMask) | derivation));
        }
        paragraph->MarkChanged();
    }

    // A window on the document at the top-left of the screen, made current, with its client of
    // the given size showing the document from the origin.
    DocumentWindow* OpenWindow(Document* document, int width, int height, int zoom = 100)
    {
        windows_.push_back(std::make_unique<DocumentWindow>(document));
        DocumentWindow* window = windows_.back().get();
        // The document's windows are repainted together.
        document->GetWindowList()->Append(window);
        HWND hwnd = CreateWindowExA(0, painttest::ViewClass, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                    nullptr, nullptr, nullptr);
        handles_.push_back(hwnd);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->ApplyZoom(zoom);
        window->AttachWindow(hwnd);
        CurrentDocumentWindow = window;
        CurrentDocument = document;
        return window;
    }

    // Shows the page's top-left corner (less a margin of grey) at the client's top-left.
    static void ShowPageCorner(DocumentWindow* window, Page* page, int marginUnits = 150)
    {
        const IntRect sheet = page->GetSheetRect();
        window->SetOrigin(sheet.left - marginUnits, sheet.top - marginUnits);
    }

    static void Repaint(DocumentWindow* window)
    {
        InvalidateRect(window->GetHandle(), nullptr, FALSE);
        pn::testing::RunUntilIdle();
    }

    // The client area as the screen shows it: one composition of the screen, read many times.
    struct ClientShot
    {
        painttest::Picture screen;
        POINT origin = {0, 0};
        int width = 0;
        int height = 0;

        COLORREF operator()(int x, int y) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return CLR_INVALID;
            const uint32_t rgb = screen.At(origin.x + x, origin.y + y);
            return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        // Pixels of the colour inside a client rectangle.
        int Count(COLORREF colour, RECT r) const
        {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += (*this)(x, y) == colour;
            return n;
        }
    };
    static ClientShot Shot(DocumentWindow* window, bool withCaret = false)
    {
        // One file per test process: ctest runs the tests side by side.
        const std::string path = shelltest::ScreenPath("paint-shot-" + std::to_string(getpid()));
        pn::testing::SaveScreen(path.c_str(), withCaret);
        ClientShot shot;
        shot.screen = painttest::Picture::Load(path);
        shot.origin = pn::testing::ScreenPoint(window->GetHandle(), 0, 0);
        RECT client;
        GetClientRect(window->GetHandle(), &client);
        shot.width = client.right;
        shot.height = client.bottom;
        std::filesystem::remove(path);
        return shot;
    }

    // The client area as the screen shows it, saved under the name for looking at.
    static std::string SaveClient(DocumentWindow* window, const std::string& name, bool withCaret = false)
    {
        const ClientShot shot = Shot(window, withCaret);
        cairo_surface_t* crop = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shot.width, shot.height);
        cairo_surface_flush(crop);
        unsigned char* data = cairo_image_surface_get_data(crop);
        const int stride = cairo_image_surface_get_stride(crop);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                reinterpret_cast<uint32_t*>(data + y * stride)[x] = shot.screen.At(shot.origin.x + x, shot.origin.y + y);
        cairo_surface_mark_dirty(crop);
        const std::string path = shelltest::ScreenPath("paint-" + name);
        cairo_surface_write_to_png(crop, path.c_str());
        cairo_surface_destroy(crop);
        return path;
    }

    // The client area against the stored picture: the number of pixels that differ. With
    // PN_UPDATE_PICTURES set, the stored picture is replaced by the new one.
    static int CompareWithPicture(DocumentWindow* window, const std::string& name)
    {
        const std::string shown = SaveClient(window, name);
        const std::string golden = painttest::GoldenPath(name);
        if (std::getenv("PN_UPDATE_PICTURES"))
            std::filesystem::copy_file(shown, golden, std::filesystem::copy_options::overwrite_existing);
        const painttest::Picture stored = painttest::Picture::Load(golden);
        const painttest::Picture now = painttest::Picture::Load(shown);
        if (stored.width != now.width || stored.height != now.height)
        {
            ADD_FAILURE() << "no stored picture of the same size: " << golden;
            return now.width * now.height;
        }
        int differing = 0;
        for (size_t i = 0; i < now.pixels.size(); ++i)
            differing += now.pixels[i] != stored.pixels[i];
        return differing;
    }

    HDC dc_ = nullptr;
    int mincho_ = 0;
    int latin_ = 0;
    WORD plain = 0;
    std::vector<std::unique_ptr<DocumentWindow>> windows_;
    std::vector<HWND> handles_;
};
