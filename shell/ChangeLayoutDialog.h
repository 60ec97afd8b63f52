#pragma once
// The choice of another layout from the catalog for the current page or its sections. A layout
// with fewer flows than the text that cannot be dropped cannot be chosen.

#include "shell/DialogBase.h"

class Layout;

constexpr int LayoutList = 1000;
constexpr int ThisPageOnlyCheck = 1001;
constexpr int ChosenFlowCountText = 1002;
constexpr int ChosenDocumentText = 1003;
constexpr int CurrentLayoutText = 1004;
constexpr int SlotCountText = 1005;
constexpr int KeptFlowCountText = 1006;

class ChangeLayoutDialog : public ImeOffDialog
{
public:
    ChangeLayoutDialog(Layout* currentLayout, int keptFlows, int slotCount);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Init();
    bool CheckSelection();
    void ShowLayoutInfo(int entry);

    // The catalog index chosen; -1 for none.
    int GetChosenEntry() const { return chosenEntry_; }
    bool GetThisPageOnly() const { return thisPageOnly_ != 0; }

private:
    int32_t chosenEntry_ = -1;
    int32_t keptFlows_;
    int32_t slotCount_;
    Layout* currentLayout_;
    int32_t thisPageOnly_ = 0;
};

// Fills the list box with one label per catalog entry, in catalog order.
void FillLayoutLabels(DialogBase* dialog, int listId);
