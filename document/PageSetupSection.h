#pragma once
// PLACEHOLDER until page setup is built: the section on the page-setup layout and its page body
// frame. The paper fields, the sheet page and the record come with page setup.

#include "document/Section.h"

class DocumentBody;
class Frame;

class PageSetupSection : public Section
{
public:
    // A section on a new page-setup layout made from the built-in page-setup blueprint.
    explicit PageSetupSection(DocumentBody* body);

    static Layout* NewLayout(DocumentBody* body);

    // The first frame of the layout's grid, in grid order, that shows the page body; null when none.
    Frame* GetBodyFrame() const { return bodyFrame_; }
    void LookUpBodyFrame();

private:
    Frame* bodyFrame_ = nullptr;
};
