#pragma once
// Worker threads in the manner the whole product uses them: created suspended,
// started once, deleting themselves when they end. The end event runs on the
// user-interface thread; Synchronize() runs a call there while the worker waits.
//
// The user-interface thread is the thread that called UiThread::Attach();
// calls are carried to it by messages to a message-only window, so that thread
// must pump messages (a message loop, a modal loop, or a wait that dispatches
// sent messages).
#include <windows.h>

#include <functional>

namespace omk {

class UiThread {
 public:
  // Makes the calling thread the user-interface thread. Returns false when the
  // carrier window cannot be created.
  static bool Attach();
  static bool IsCurrent();
  // Runs call on the user-interface thread and waits for it; runs it directly
  // when already there. Returns false when no user-interface thread is attached.
  static bool RunSync(const std::function<void()>& call);
  // Queues call for the user-interface thread without waiting. Calls sent by
  // RunSync (and a worker's end event) overtake queued ones, so a posted call
  // must not rely on the worker object still existing.
  static bool Post(std::function<void()> call);
  // Ends the role of the calling user-interface thread: destroys the carrier
  // window and drops calls posted but not yet run. Does nothing on another thread.
  static void Detach();
};

class WorkerThread {
 public:
  WorkerThread();
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the suspended thread. From then on the object owns itself: after
  // Execute() returns, OnTerminate runs on the user-interface thread and the
  // object is deleted. Returns false (and the caller still owns the object)
  // when the thread could not be created.
  bool Start();

  // End event, run on the user-interface thread after Execute() has returned,
  // followed there by the deletion of the object. Without an attached
  // user-interface thread both run on the worker thread itself.
  std::function<void()> OnTerminate;

  void SetPriority(int priority) { priority_ = priority; }
  // The system's id of the thread; 0 before Start().
  DWORD ThreadId() const { return threadId_; }

 protected:
  // The work. Exceptions are caught and end the thread normally.
  virtual void Execute() = 0;
  // Runs call on the user-interface thread while this thread waits (on this
  // thread when none is attached). Exceptions of call are caught.
  void Synchronize(const std::function<void()>& call);

 private:
  static DWORD WINAPI ThreadProc(void* self);
  static bool UiThreadAttached();
  HANDLE handle_ = nullptr;
  DWORD threadId_ = 0;
  int priority_ = THREAD_PRIORITY_NORMAL;
};

}  // namespace omk
