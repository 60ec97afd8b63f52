/*
 * Registers the pictures by looking up embedded bytes under a file name and passing them on under
 * a resource name. RegisterPictures first runs the button pass, which builds its names from short
 * lists, then walks the table, whose rows spell out both names, the kind and the hot spot. Both
 * passes go on after a failure and fold it into one result, so a single missing picture makes the
 * answer false but costs no other picture its registration.
 */
#include "resources/Pictures.h"

#include "platform/win32/Gdi.h"
#include "resources/EmbeddedPictures.h"

#include <string>

namespace {

// One row per picture whose names follow no pattern. Bitmap and icon rows leave the hot spot at 0,
// 0.
struct PictureResource
{
    // PN_PICTURE_CURSOR, PN_PICTURE_BITMAP or PN_PICTURE_ICON, handed on unchanged.
    int kind;
    const char* name;
    // The key for the embedded bytes, while name is the key they are registered under; changing
    // one does not need a change of the other.
    const char* fileName;
    int hotX, hotY;
};

// Hot spots: the arrow's tip, the pen's point, the scissors' crossing, the palm of the hand,
// the middle of the turned I-beam.
const PictureResource Resources[] = {
    {PN_PICTURE_CURSOR, "HBeam", "cursor-hbeam.png", 15, 15},
    {PN_PICTURE_CURSOR, "Footer", "cursor-footer.png", 0, 0},
    {PN_PICTURE_CURSOR, "VFooter", "cursor-vfooter.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconCutClose", "cursor-cut-close.png", 7, 7},
    {PN_PICTURE_CURSOR, "ToolBoxIconCutOpen", "cursor-cut-open.png", 7, 7},
    {PN_PICTURE_CURSOR, "ToolBoxIconPen", "cursor-pen.png", 5, 21},
    {PN_PICTURE_CURSOR, "ToolBoxIconPenOn", "cursor-pen-on.png", 5, 21},
    {PN_PICTURE_CURSOR, "ToolBoxIconPenOff", "cursor-pen-off.png", 5, 21},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrab", "cursor-grab.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrabH", "cursor-grab-h.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrabA", "cursor-grab-a.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrabHA", "cursor-grab-ha.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrabOff", "cursor-grab-off.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconGrabDiag", "cursor-grab-diag.png", 7, 12},
    {PN_PICTURE_CURSOR, "ToolBoxIconSelFrame", "cursor-sel-frame.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconSelFrameOff", "cursor-sel-frame-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFlow", "cursor-flow.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFlowOff", "cursor-flow-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFlowTo", "cursor-flow-to.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFlowToNull", "cursor-flow-to-null.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFlowToEmpty", "cursor-flow-to-empty.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconEx", "cursor-ex.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconExOff", "cursor-ex-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconExFromTo", "cursor-ex-from-to.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconExToOff", "cursor-ex-to-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconMargin", "cursor-margin.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconMarginOff", "cursor-margin-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconTable", "cursor-table.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconTableOff", "cursor-table-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFrameMargin", "cursor-frame-margin.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFrameMarginOff", "cursor-frame-margin-off.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFrameMarginH", "cursor-frame-margin-h.png", 0, 0},
    {PN_PICTURE_CURSOR, "ToolBoxIconFrameMarginHOff", "cursor-frame-margin-h-off.png", 0, 0},
    {PN_PICTURE_BITMAP, "BM_stop", "message-stop.png", 0, 0},
    {PN_PICTURE_BITMAP, "BM_ques", "message-ques.png", 0, 0},
    {PN_PICTURE_BITMAP, "BM_excl", "message-excl.png", 0, 0},
    {PN_PICTURE_ICON, "vKoruIcon", "icon-program.png", 0, 0},
    {PN_PICTURE_ICON, "TolvermianIcon", "icon-maker.png", 0, 0},
    {PN_PICTURE_ICON, "HammerIcon", "icon-hammer.png", 0, 0},
    {PN_PICTURE_BITMAP, "dorvi", "logo-maker.png", 0, 0},
};

// The standard buttons' pictures: "<base>17" for the small and medium buttons, "<base>27" for
// the large ones.
const char* const ButtonPictureBases[] = {
    "text", "table", "frame", "hasami", "pencil", "hand", "pmarg", "fmarg", "setfl", "exchfl",
    "new", "open", "save", "print", "undo", "redo", "again", "copy", "cut", "paste",
    "plain", "bold", "italic", "uline", "sized", "sizei", "chard", "chari", "pleft", "pcente",
    "pright", "pflush", "lined", "linei", "zoomi", "zoomd", "null",
};

// The 37 bases in two sizes give 74 icons, and three units with four states give 12 cursors. A new
// base needs both of its files embedded, or the result turns false.
bool RegisterButtonPictures()
{
    bool registered = true;
    for (const char* base : ButtonPictureBases)
    {
        for (const char* suffix : {"17", "27"})
        {
            // The base "text" with "17" becomes the name "text17" and the file
            // "button-text17.png".
            std::string name = std::string(base) + suffix;
            std::string fileName = "button-" + name + ".png";
            size_t size = 0;
            const unsigned char* bytes = FindEmbeddedPicture(fileName.c_str(), &size);
            // The null test comes first, so a picture that was not found is never passed on for
            // registration. The old result stands last: in front, one failure would short-circuit
            // the calls for the pictures after it.
            registered = bytes != nullptr && PnRegisterPicture(PN_PICTURE_ICON, name.c_str(), bytes, size, 0, 0) &&
                         registered;
        }
    }
    // The drag cursors of bar customisation, "C<unit>A" to "C<unit>D".
    for (char unit : {'5', '6', '8'})
    {
        for (char state : {'A', 'B', 'C', 'D'})
        {
            // The closing 0 makes the array a C string: '5' and 'A' give "C5A".
            char name[] = {'C', unit, state, 0};
            // File names carry the state in lower case, so "C5A" is read from
            // "cursor-drag-5a.png". The arithmetic yields an int, and the cast turns it back into
            // a character that can be appended.
            std::string fileName = std::string("cursor-drag-") + unit + char(state - 'A' + 'a') + ".png";
            size_t size = 0;
            const unsigned char* bytes = FindEmbeddedPicture(fileName.c_str(), &size);
            registered = bytes != nullptr && PnRegisterPicture(PN_PICTURE_CURSOR, name, bytes, size, 0, 0) &&
                         registered;
        }
    }
    return registered;
}

} // namespace

bool RegisterPictures()
{
    // Starting from the buttons' result keeps a failure there in the final answer.
    bool registered = RegisterButtonPictures();
    for (const PictureResource& resource : Resources)
    {
        size_t size = 0;
        const unsigned char* bytes = FindEmbeddedPicture(resource.fileName, &size);
        // Same order as for the buttons: test the bytes, register, and only then add the earlier
        // result.
        registered = bytes != nullptr &&
                     PnRegisterPicture(resource.kind, resource.name, bytes, size, resource.hotX, resource.hotY) &&
                     registered;
    }
    return registered;
}
