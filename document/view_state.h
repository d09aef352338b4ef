// A view's share of its document's state, parked in the view while another view is current.
#pragma once

#include "document/selection.h"
#include "preprocess/blocks.h"

#include <cstdint>

namespace znl {

/// Owned by a view. The document parks its state here when another view becomes its current one
/// and loads it back when this view is current again; a record that was never parked loads
/// nothing, so a new view takes the document as it stands. Detached views clear parked parts
/// directly (selection, selected block, top line) when their document changes under them.
struct ViewState {
    void markParked() { parked = true; }
    void clearParked() { parked = false; }
    bool isParked() const { return parked; }

    Selection selection;
    std::uint32_t topLine = 0;
    bool showTabs = true;
    bool highlightComments = false;
    bool showComplete = true;
    SelectedBlock selectedBlock;
    /// The document's block list when the block was parked: a list replaced since then has taken
    /// the block with it, and loading finds no selected block.
    std::uint32_t blocksGeneration = 0;
    bool parked = false;
};

} // namespace znl
