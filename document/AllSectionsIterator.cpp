/*
 * Walks the sections of a body one call at a time, with stage_ and position_ as the only memory
 * between calls. A stage that finds nothing more resets the position and falls through to the next
 * within the same call, so null comes only when the last stage is spent.
 */
#include "document/AllSectionsIterator.h"

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"

Section* AllSectionsIterator::Next()
{
    if (stage_ == StageSections)
    {
        if (Section* section = body_->SectionAt(++position_))
            return section;
        stage_ = StageObjects;
        position_ = 0;
    }
    if (stage_ == StageObjects)
    {
        while (AnchoredObject* object = body_->ObjectAt(++position_))
        {
            if (object->Kind() != AnchoredLayout::KindLayout)
                continue;
            if (Section* section = static_cast<AnchoredLayout*>(object)->PrivateSection())
                return section;
        }
        stage_ = StagePageSetup;
        position_ = 0;
    }
    if (stage_ == StagePageSetup)
    {
        // The stage moves on before the section is returned, or the next call would yield it
        // again.
        stage_ = StageDone;
        if (body_->GetPageSetupSection())
            return body_->GetPageSetupSection();
    }
    return nullptr;
}

Section* AllSectionsIterator::FindByLayout(const Layout* layout)
{
    while (Section* section = Next())
        if (section->GetLayout() == layout)
            return section;
    return nullptr;
}

void AllSectionsIterator::Restart()
{
    stage_ = StageSections;
    position_ = 0;
}
