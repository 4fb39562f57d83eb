#pragma once
// The four flows that open the sign-in and registration dialogs: from the
// main window and from the topic window. At most one dialog of each kind
// exists: a flow makes it when none does, shows it modally over the window
// that asked, acts on its results and frees it. When "Register" and then
// "Login" lead from one dialog to the other and back, the first dialog is
// still there and is shown again, texts and all; the innermost flow frees
// it and the outer flow then finds nothing left to free.
namespace omk {

class TfrmOrvelAidmateMain;
class TFrmSubWeb;
class TFrmLogin;
class TFrmReg;

void MainSignInFlow(TfrmOrvelAidmateMain& main);
void MainRegisterFlow(TfrmOrvelAidmateMain& main);
void TopicSignInFlow(TfrmOrvelAidmateMain& main, TFrmSubWeb& topic);
void TopicRegisterFlow(TfrmOrvelAidmateMain& main, TFrmSubWeb& topic);

// The dialogs that exist now (null when none), for the tests.
TFrmLogin* CurrentLoginDialog();
TFrmReg* CurrentRegisterDialog();

}  // namespace omk
