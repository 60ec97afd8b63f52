#pragma once
// PLACEHOLDER until frame line layout and reflow are built: a formatting step leaves the flow
// clean at once, since no lines are laid out yet. The flow groups (header and footer flows, flows
// inside objects) are computed here as that work will compute them.
#include "foundation/TextFlow.h"
