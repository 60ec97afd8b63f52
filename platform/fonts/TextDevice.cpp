/*
 * Finds the font a device context draws with, falling back to the stock system font when the
 * selected object is missing or is no font.
 */
#include "platform/fonts/TextDevice.h"

#include "platform/fonts/FixedMetricsDevice.h"
#include "platform/fonts/FontObject.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StockObjects.h"

RealisedFont* TextDevice::SelectedFont(pn::gdi::DeviceContext* dc)
{
    if (!dc)
        return nullptr;
    FontObject* font = static_cast<FontObject*>(dc->Current().font.Get());
    if (!font || font->Kind() != pn::gdi::ObjectKind::Font)
        font = static_cast<FontObject*>(pn::gdi::StockObjects::Get(SYSTEM_FONT));
    if (!font)
        return nullptr;
    // This test comes before the DPI is read, because such a device has its font realised without
    // any resolution.
    if (FixedMetricsDevice::Is(dc))
        return font->RealiseFixed();
    return font->RealiseFor(dc->Device().dpiX, dc->Device().dpiY);
}

RealisedFont* TextDevice::SelectedFont(HDC dc)
{
    return SelectedFont(pn::gdi::FromHdc(dc));
}
