#pragma once
// Every section of a body: its own sections in order, then the private section of every
// anchored layout in id order, then the page-setup section, then null.

class DocumentBody;
class Layout;
class Section;

class AllSectionsIterator
{
public:
    explicit AllSectionsIterator(const DocumentBody* body) : body_(body) {}

    Section* Next();
    // The next section yielded whose layout is the given one; null at the end.
    Section* FindByLayout(const Layout* layout);
    void Restart();

private:
    enum Stage
    {
        StageSections,
        StageObjects,
        StagePageSetup,
        StageDone,
    };

    const DocumentBody* body_;
    Stage stage_ = StageSections;
    // The 1-based position reached in the current stage's sequence.
    int position_ = 0;
};
