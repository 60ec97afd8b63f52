/*
 * Turns each scripted action of a test into calls on the one InputContext that InputContext::Get
 * returns, and keeps no state of its own. Starting, updating and committing first ask whether the
 * input method is open and answer false, changing nothing, when it is not; switching and
 * cancelling go straight through.
 */
#include "platform/testing/InputMethod.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/user/InputContext.h"

#include <cstring>

namespace pn::testing {

using pn::user::InputContext;

void SwitchInputMethod(bool open) { InputContext::Get().OpenChangedByInputMethod(open); }

bool StartComposition()
{
    InputContext& input = InputContext::Get();
    if (!input.IsOpen()) return false;
    input.StartComposition();
    return true;
}

bool UpdateComposition(const char* text, int cursor, int targetBegin, int targetEnd)
{
    InputContext& input = InputContext::Get();
    if (!input.IsOpen() || !text) return false;
    std::string composed(text);
    std::vector<uint8_t> looks(composed.size(), InputContext::kUnderline);
    // One look per byte. A clause reaching outside the text is clipped: with 4 bytes of text, a
    // target from 2 to 9 marks bytes 2 and 3.
    for (int i = targetBegin; i < targetEnd && i < int(looks.size()); ++i)
        if (i >= 0) looks[size_t(i)] = InputContext::kTarget;
    input.UpdateComposition(composed, looks, cursor < 0 ? int(composed.size()) : cursor);
    return true;
}

bool CommitComposition(const char* text)
{
    InputContext& input = InputContext::Get();
    if (!input.IsOpen()) return false;
    // Fetched before EndComposition, so the result cannot depend on what ending the composition
    // leaves behind.
    std::string result = text ? std::string(text) : input.CompositionText();
    input.EndComposition();
    input.Commit(result);
    pn::backend::HeadlessBackend::Get().NoteActivity();
    return true;
}

void CancelComposition() { InputContext::Get().EndComposition(); }

bool IsComposing() { return InputContext::Get().IsComposing(); }

std::string CompositionText() { return InputContext::Get().CompositionText(); }

std::vector<ImeConfigureCall> ImeConfigureCalls()
{
    std::vector<ImeConfigureCall> calls;
    for (const auto& request : InputContext::Get().ConfigureRequests())
        calls.push_back(ImeConfigureCall{request.owner, request.mode, request.word});
    return calls;
}

}  // namespace pn::testing
