#pragma once
// The Task Scheduler 2.0 service through its COM interfaces. The calling
// thread must have initialised COM.
#include "shell/TaskScheduler2.h"

namespace omk {

// The process-wide connection: made on first use, kept until the program ends.
TaskService2& ProcessTaskService2();

}  // namespace omk
