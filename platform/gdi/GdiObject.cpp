#include "platform/gdi/GdiObject.h"

#include <unordered_set>

namespace pn::gdi {

namespace {
std::unordered_set<const void*>& LiveObjects()
{
    // Never destroyed: objects held by other statics may go after it at exit.
    static auto* live = new std::unordered_set<const void*>;
    return *live;
}
}  // namespace

GdiObject::GdiObject(ObjectKind kind) : kind_(kind) { LiveObjects().insert(this); }

GdiObject::~GdiObject() { LiveObjects().erase(this); }

int GdiObject::Describe(int, void*) const { return 0; }

DWORD GdiObject::ObjectType() const { return 0; }

void GdiObject::Release()
{
    if (--references_ == 0 && deletePending_) delete this;
}

BOOL GdiObject::RequestDelete(GdiObject* object)
{
    if (!object) return FALSE;
    if (object->stock_) return TRUE;
    if (object->references_ > 0) {
        // The handle dies now; the object lives on for the states that still use it.
        object->deletePending_ = true;
        LiveObjects().erase(object);
        return TRUE;
    }
    delete object;
    return TRUE;
}

GdiObject* GdiObject::FromHandle(const void* handle)
{
    if (!handle) return nullptr;
    auto& live = LiveObjects();
    return live.count(handle) ? static_cast<GdiObject*>(const_cast<void*>(handle)) : nullptr;
}

}  // namespace pn::gdi
