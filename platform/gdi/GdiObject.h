#pragma once
// Base of every object a GDI handle names. A handle is the object's address, but it is only
// honoured while the object is live in the handle table, so a stale or foreign handle fails
// the call instead of reaching freed memory.

#include "platform/win32/Types.h"

namespace pn::gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette, DeviceContext, Icon };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind);
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return kind_; }
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

    // GetObjectA: copies up to size bytes of the object's Win32 description; with no buffer,
    // answers the size of that description. 0 when the object has none.
    virtual int Describe(int size, void* buffer) const;
    // OBJ_* value reported by GetObjectType.
    virtual DWORD ObjectType() const;

    // A DC state (current or saved) that refers to the object holds a reference; an object
    // deleted while referenced is freed when the last reference goes.
    void AddRef() { ++references_; }
    void Release();
    bool IsReferenced() const { return references_ > 0; }
    // DeleteObject: stock objects stay; referenced ones are freed later.
    static BOOL RequestDelete(GdiObject* object);

    static GdiObject* FromHandle(const void* handle);
    template <class T> static T* As(const void* handle, ObjectKind kind)
    {
        GdiObject* object = FromHandle(handle);
        return object && object->kind_ == kind ? static_cast<T*>(object) : nullptr;
    }

private:
    ObjectKind kind_;
    bool stock_ = false;
    bool deletePending_ = false;
    int references_ = 0;
};

// Holds one reference for as long as it lives; used for the object slots of a DC state.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(GdiObject* object) : object_(object) { if (object_) object_->AddRef(); }
    ObjectRef(const ObjectRef& other) : ObjectRef(other.object_) {}
    ObjectRef& operator=(const ObjectRef& other)
    {
        if (this != &other) Reset(other.object_);
        return *this;
    }
    ~ObjectRef() { if (object_) object_->Release(); }
    void Reset(GdiObject* object)
    {
        if (object) object->AddRef();
        if (object_) object_->Release();
        object_ = object;
    }
    GdiObject* Get() const { return object_; }

private:
    GdiObject* object_ = nullptr;
};

}  // namespace pn::gdi
