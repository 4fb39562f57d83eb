// The repairs that are not written yet: each does nothing and reports that it
// changed nothing. They are replaced one by one by the real repairs.
#include "repair/FixRoutines.h"

namespace omk {

bool FixIELinkError(TFixObject&) { return false; }
bool FixIESlow(TFixObject&) { return false; }
bool FixNODefBrowser(TFixObject&) { return false; }
bool RunSweepsuite(TFixObject&, SweepsuiteMode) { return false; }
bool FixLowerMem(TFixObject&) { return false; }
bool FixRenewPC(TFixObject&) { return false; }
bool FixIESmall(TFixObject&) { return false; }
bool FixIETitleError(TFixObject&) { return false; }

}  // namespace omk
