#pragma once
// PLACEHOLDER until anchored objects are built: an inline table or picture with the private
// section that lays out its inline layout.

#include "document/AnchoredObject.h"

class Section;

class AnchoredLayout : public AnchoredObject
{
public:
    using AnchoredObject::AnchoredObject;

    int Kind() const override { return 1; }
    Section* PrivateSection() const { return section_; }

private:
    Section* section_ = nullptr;
};
