#pragma once
// PLACEHOLDER until anchored objects are built: an inline table or picture with the private
// section that lays out its inline layout.

#include "document/AnchoredObject.h"

class Section;

class AnchoredLayout : public AnchoredObject
{
public:
    static constexpr int KindLayout = 1;

    using AnchoredObject::AnchoredObject;

    int Kind() const override { return KindLayout; }
    Section* PrivateSection() const { return section_; }
    // The section that lays out the object's inline layout; the object code makes it.
    void SetPrivateSection(Section* section) { section_ = section; }

private:
    Section* section_ = nullptr;
};
