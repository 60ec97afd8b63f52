#pragma once
// Where a printer DC's drawing goes: the page being printed, as a cairo context whose units are
// the printer's device pixels. The print job behind a printer DC implements it.

typedef struct _cairo cairo_t;

namespace pn::gdi {

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // The open page; none between pages, where drawing is dropped.
    virtual cairo_t* Page() = 0;
};

}  // namespace pn::gdi
