// The repairs that are not written yet: each does nothing and reports that it
// changed nothing. They are replaced one by one by the real repairs.
#include "repair/FixRoutines.h"

namespace omk {


}  // namespace omk
