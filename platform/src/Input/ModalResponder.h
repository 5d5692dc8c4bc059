// What every modal call shares: the process's responder, the records of the requests, and the
// entry into a modal loop. Not part of the platform's interface.
#pragma once

#include "Platform/Desktop.h"

#include <memory>

namespace Platform::Internal {

// The responder installed now (the default one when none is).
std::shared_ptr<Desktop::IModalResponder> CurrentResponder();
// Takes the calling thread's mouse capture, as a modal loop does: the window that had it gets
// WM_CAPTURECHANGED.
void EnterModal();

void RecordRequest(const Desktop::SMessageBoxRequest& request);
void RecordRequest(const Desktop::SFileDialogRequest& request);
void RecordRequest(const Desktop::SMenuRequest& request);

} // namespace Platform::Internal
