#include "platform/fonts/FixedMetricsDevice.h"

#include "platform/fonts/RealisedFont.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win32/Fonts.h"

#include <unordered_set>

namespace {

// The devices made here. A freed DC's address can come back for another DC, so a member must also still
// be an information context at the fixed resolution.
std::unordered_set<const pn::gdi::DeviceContext*>& Devices()
{
    static auto* devices = new std::unordered_set<const pn::gdi::DeviceContext*>();
    return *devices;
}

} // namespace

HDC FixedMetricsDevice::Create()
{
    pn::gdi::DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.dpiX = info.dpiY = RealisedFont::FixedResolution;
    // An A4 page at that resolution.
    info.horzRes = info.physicalWidth = (210 * RealisedFont::FixedResolution * 10 + 127) / 254;
    info.vertRes = info.physicalHeight = (297 * RealisedFont::FixedResolution * 10 + 127) / 254;
    pn::gdi::DeviceContext* dc = pn::gdi::DeviceContext::CreateInfo(info);
    if (!dc)
        return nullptr;
    Devices().insert(dc);
    return pn::gdi::ToHandle(dc);
}

bool FixedMetricsDevice::Is(const pn::gdi::DeviceContext* dc)
{
    return dc && Devices().count(dc) && dc->DcType() == pn::gdi::DeviceContext::Type::Info
           && dc->Device().dpiX == RealisedFont::FixedResolution;
}

HDC PnCreateFixedMetricsIC()
{
    return FixedMetricsDevice::Create();
}
