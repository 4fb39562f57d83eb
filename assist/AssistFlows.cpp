/*
 * Runs the sign-in and registration dialogs as chained modal flows over the main or topic window.
 * The current dialog of each kind is held in a file-wide pointer, so a flow reentered from the
 * other dialog shows the same object. After the modal loop ends, the dialog's flags pick at most
 * one follow-up, and then the flow frees the dialog.
 */
#include "assist/AssistFlows.h"

#include <memory>

#include "assist/AssistAddresses.h"
#include "assist/uLogin.h"
#include "assist/uMain.h"
#include "assist/uRegister.h"
#include "assist/uSubWin.h"

namespace omk {
namespace {

std::unique_ptr<TFrmLogin> g_login;
std::unique_ptr<TFrmReg> g_register;

// Where a flow started: the main window alone, or a topic window above it.
struct FlowTarget {
  TfrmOrvelAidmateMain& main;
  TFrmSubWeb* topic;
  // Dialogs opened from a topic window are owned by that window, not by the main window.
  HWND Owner() const { return topic ? topic->Handle() : main.Handle(); }
};

void RegisterFlow(FlowTarget target);

// The token is stored on the main window before either page is notified or reloaded.
void SignedIn(FlowTarget target, const std::wstring& token) {
  target.main.SetToken(token);
  target.main.NotifyPage();
  if (target.topic) target.topic->Reload();
}

void SignInFlow(FlowTarget target) {
  if (!g_login) g_login = std::make_unique<TFrmLogin>(target.main.Setup().InterfaceHost);
  TFrmLogin* dialog = g_login.get();
  // Execute returns once the dialog closes; SignedIn, RegisterRequested and ForgotRequested are
  // checked in that order, so at most one follow-up runs.
  dialog->Execute(target.Owner());
  if (dialog->SignedIn) {
    SignedIn(target, dialog->Token);
  } else if (dialog->RegisterRequested) {
    // The nested flow may free this dialog; nothing after this point reads dialog again.
    RegisterFlow(target);
  } else if (dialog->ForgotRequested) {
    const std::wstring page = PasswordRecoveryAddress(target.main.Setup().Site);
    // The recovery page opens where the flow started: in the topic window when there is one.
    if (target.topic) {
      target.topic->OpenAddress(page);
    } else {
      target.main.OpenAddress(page);
    }
  }
  g_login.reset();
}

void RegisterFlow(FlowTarget target) {
  if (!g_register) g_register = std::make_unique<TFrmReg>(target.main.Setup().InterfaceHost);
  TFrmReg* dialog = g_register.get();
  dialog->Execute(target.Owner());
  if (dialog->SignedIn) {
    SignedIn(target, dialog->Token);
  } else if (dialog->LoginRequested) {
    SignInFlow(target);
  }
  g_register.reset();
}

}  // namespace

void MainSignInFlow(TfrmOrvelAidmateMain& main) { SignInFlow({main, nullptr}); }
void MainRegisterFlow(TfrmOrvelAidmateMain& main) { RegisterFlow({main, nullptr}); }
void TopicSignInFlow(TfrmOrvelAidmateMain& main, TFrmSubWeb& topic) { SignInFlow({main, &topic}); }
void TopicRegisterFlow(TfrmOrvelAidmateMain& main, TFrmSubWeb& topic) { RegisterFlow({main, &topic}); }

TFrmLogin* CurrentLoginDialog() { return g_login.get(); }
TFrmReg* CurrentRegisterDialog() { return g_register.get(); }

}  // namespace omk
