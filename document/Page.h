#pragma once
// PLACEHOLDER until pages are built: a section makes no pages yet, so no page frames exist.

class PageFrame;
class TextFrame;

class Page
{
public:
    Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The next page of the section.
    Page* GetNext() const { return next_; }
    // The page frame placing the text frame; null when none.
    PageFrame* FindPageFrame(TextFrame* frame) const;

private:
    Page* next_ = nullptr;
};
