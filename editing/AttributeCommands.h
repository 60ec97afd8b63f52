#pragma once
// What the character and paragraph commands share: the editor they work for, the derivation whose
// values their checks and dialogs show, the message after a style was redefined, and the mappings
// they run over the attributes of the selected text.
#include <memory>

#include "foundation/CharCode.h"
#include "platform/win32/Types.h"

class DefStyle;
class DocumentBody;
class EditController;
class SelectionList;
class UndoHistory;

class AttributeCommands
{
public:
    explicit AttributeCommands(EditController* editor) : editor_(editor) {}
    virtual ~AttributeCommands() = default;
    AttributeCommands(const AttributeCommands&) = delete;
    AttributeCommands& operator=(const AttributeCommands&) = delete;

    // The format of the message bar's text after a style was redefined; %s is its name.
    virtual const char* GetRedefinedMessage() const = 0;
    virtual WORD GetCurrentDerivation() const = 0;
    // Value n of the current derivation's effective set.
    LONG GetCurrentValue(int n) const;

protected:
    EditController* GetEditor() const { return editor_; }
    SelectionList* GetSelections() const;
    DocumentBody* GetBody() const;
    UndoHistory* GetHistory() const;
    // The style dialog (paragraph or character styles) for the derivation the selected text shares,
    // the first selection's text proposed as the name; answered after OK. None when the text's
    // attributes differ (after the message) or the dialog was cancelled (no repeat record then).
    std::unique_ptr<DefStyle> AskStyleName(WORD common, bool paragraph);

private:
    EditController* editor_;
};

// The mappings of attributes, each (old derivation, a, b) → new derivation.
WORD SetDerivValueCallback(WORD derivation, int n, int value);
WORD ApplyStyleCallback(WORD derivation, int unused, int style);
WORD StripOwnAttsCallback(WORD derivation, int unused, int unusedToo);
WORD ReplaceDerivCallback(WORD derivation, int unused, int replacement);
WORD MakePlainCallback(WORD derivation, int unused, int unusedToo);

// A style can be made only from text whose attributes are all alike.
void ShowMixedStyleMessage();
