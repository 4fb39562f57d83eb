#pragma once
// The two ways the capture window is used. The main program cuts a region
// for the question form's screenshot; the assistance client saves a region as
// a PNG file the user names. Each host hides its own window before showing
// the capture window and passes showHost to bring it back when the capture
// ends.
#include <windows.h>

#include <functional>
#include <string>

#include "forum/UCatch.h"

namespace omk {

class TFrmSubmit;

// The main program: the region becomes form's screenshot; a right-button
// release wipes the rectangle and the capture goes on.
TCatchSettings QuestionFormCatch(TFrmSubmit& form, std::function<void()> showHost);

// The save dialog: answers the chosen file name, empty when cancelled.
using ChooseSaveFile = std::function<std::wstring(HWND owner)>;

// The assistance client: the region is offered in the save dialog (owned by
// the capture window) and saved as PNG under the chosen name, with the
// extension made ".png"; a right-button release cancels. A click without a
// drag saves nothing. choose: the dialog (empty: the system's save dialog).
TCatchSettings SavePictureCatch(std::function<void()> showHost, ChooseSaveFile choose = {});

// name with the extension ".png": kept when it has it in any letter case,
// replacing another extension, or appended when it has none.
std::wstring WithPngExtension(const std::wstring& name);

}  // namespace omk
