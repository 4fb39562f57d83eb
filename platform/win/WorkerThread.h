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
  // Queues call for the user-interface thread without waiting.
  static bool Post(std::function<void()> call);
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

  // End event, run on the user-interface thread after Execute() has returned.
  std::function<void()> OnTerminate;

  void SetPriority(int priority) { priority_ = priority; }

 protected:
  // The work. Exceptions are caught and end the thread normally.
  virtual void Execute() = 0;
  // Runs call on the user-interface thread while this thread waits.
  void Synchronize(const std::function<void()>& call);

 private:
  static DWORD WINAPI ThreadProc(void* self);
  int priority_ = THREAD_PRIORITY_NORMAL;
};

}  // namespace omk
