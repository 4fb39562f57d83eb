// Start benchmark: how long the main program takes from its process start
// until its home page is painted, next to a minimal Windows program that
// opens one window and paints it, started the same way in the same run.
//
//   start_bench.exe <OrvelMendkit.exe> [rounds] [another OrvelMendkit.exe ...]
//
// "Painted" is seen from outside, the same way for both programs: the
// program's top-level window of the expected class is visible, neither it
// nor any of its visible child windows has anything left to paint (an empty
// update region), and the program is idle, waiting for input (so it has
// handed its pixels to the screen and is ready for the user). Nothing in the
// programs is changed for the measurement.
//
// Further builds of the main program given after the rounds are started in
// the same rounds, in rotating order, for a comparison under the same load.
//
// Every round starts the main program in a copy of its program folder with a
// fresh data folder: portable mode, with only a Config.ini that names the
// language, so no first-start language window opens and every start is alike.
// The process is ended once it has painted; the peak working set is read
// just before.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
  double ms = 0;
  SIZE_T peak_working_set = 0;
};

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring FileNameOf(const std::wstring& path) { return path.substr(FolderOf(path).size()); }

// Copies the folder's files and subfolders (both paths end in a backslash).
bool CopyTree(const std::wstring& from, const std::wstring& to) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((from + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = CopyTree(from + name + L"\\", to + name + L"\\") && ok;
    else
      ok = CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

bool WriteConfig(const std::wstring& path) {
  // ANSI, as the profile functions write it when they create the file.
  const char text[] = "[General]\r\nLang=English\r\nCheckUpdate=0\r\nGetnews=0\r\n";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text, sizeof(text) - 1, &written, nullptr) && written == sizeof(text) - 1;
  CloseHandle(file);
  return ok;
}

// The data the program may have left in its data folder, removed so that the
// next start finds the folder as fresh as the first. (The update check, which
// would write more, is off and would only run a second after the first show.)
void ResetDataFolder(const std::wstring& folder) {
  DeleteFileW((folder + L"Tip.ini").c_str());
  WriteConfig(folder + L"Config.ini");
}

struct Search {
  DWORD pid;
  const wchar_t* window_class;
  HWND found;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t name[64] = {};
  if (pid == s->pid && GetClassNameW(hwnd, name, 64) && wcscmp(name, s->window_class) == 0) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindUnpaintedChild(HWND hwnd, LPARAM param) {
  if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

// Visible, and nothing of it or its visible children waits to be painted.
bool IsPainted(HWND hwnd) {
  if (!IsWindowVisible(hwnd) || GetUpdateRect(hwnd, nullptr, FALSE)) return false;
  bool unpainted = false;
  EnumChildWindows(hwnd, FindUnpaintedChild, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Starts the program and waits until its window of that class is painted.
// False (with a message) when it could not start, ended or took too long.
bool MeasureStart(const std::wstring& exe, const wchar_t* window_class, Sample* sample) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + exe + L"\"";
  const std::wstring folder = FolderOf(exe);
  const double start = Now();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
    fwprintf(stderr, L"cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
    return false;
  }
  CloseHandle(pi.hThread);
  bool painted = false;
  while (Now() - start < 60000) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Search search{pi.dwProcessId, window_class, nullptr};
    EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&search));
    // Idle: the program waits for input, having handed what it painted to
    // the screen (Wine flushes a window's pixels before a thread waits).
    if (search.found && IsPainted(search.found) && WaitForInputIdle(pi.hProcess, 0) == 0) {
      painted = true;
      break;
    }
    Sleep(1);
  }
  sample->ms = Now() - start;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(pi.hProcess, &counters, sizeof(counters)))
    sample->peak_working_set = counters.PeakWorkingSetSize;
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hProcess);
  if (!painted) fwprintf(stderr, L"%ls: no painted window of class %ls\n", exe.c_str(), window_class);
  return painted;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
  std::wstring name;
  std::wstring exe;
  const wchar_t* window_class;
  std::wstring data_folder;  // reset before each start; empty for the minimal program
  std::vector<double> ms;
  std::vector<SIZE_T> peak;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    fwprintf(stderr, L"usage: start_bench <OrvelMendkit.exe> [rounds] [another OrvelMendkit.exe ...]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 7;
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring bench = std::wstring(temp) + L"omk-start-bench\\";
  CreateDirectoryW(bench.c_str(), nullptr);

  std::vector<Series> series;
  series.push_back({L"minimal window", FolderOf(self) + L"start_bench_window.exe", L"OmkStartBenchWindow", L"", {}, {}});
  // Each build of the main program runs from a copy of its program folder,
  // in portable mode: its own Config.ini makes the copy its data folder.
  for (int i = 1; i < argc; i = (i == 1 ? 3 : i + 1)) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(argv[i], MAX_PATH, full, nullptr);
    const std::wstring program = bench + L"program" + std::to_wstring(series.size()) + L"\\";
    if (!CopyTree(FolderOf(full), program)) {
      fwprintf(stderr, L"cannot copy the program folder to %ls\n", program.c_str());
      return 1;
    }
    const std::wstring name = argc > 3 ? L"OrvelMendkit " + std::to_wstring(series.size()) : L"OrvelMendkit";
    series.push_back({name, program + FileNameOf(full), L"TFrmOMKMain", program, {}, {}});
    wprintf(L"%ls: %ls\n", name.c_str(), full);
  }

  wprintf(L"%d rounds: ms from process start to painted window, peak working set\n", rounds);
  const size_t n = series.size();
  for (int round = 1; round <= rounds; ++round) {
    // Rotate the order so that no program always follows the same one.
    for (size_t k = 0; k < n; ++k) {
      Series& s = series[(static_cast<size_t>(round) + k) % n];
      if (!s.data_folder.empty()) ResetDataFolder(s.data_folder);
      Sample sample;
      if (!MeasureStart(s.exe, s.window_class, &sample)) return 1;
      s.ms.push_back(sample.ms);
      s.peak.push_back(sample.peak_working_set);
      wprintf(L"round %d  %-15ls %8.1f ms  %8zu KB\n", round, s.name.c_str(), sample.ms,
              sample.peak_working_set / 1024);
    }
  }
  wprintf(L"\n%-16ls %12ls %12ls %8ls %12ls\n", L"", L"median ms", L"fastest ms", L"ratio", L"peak WS KB");
  const double baseline = Median(series[0].ms);
  for (const Series& s : series) {
    const double median = Median(s.ms);
    wprintf(L"%-16ls %12.1f %12.1f %8.2f %12zu\n", s.name.c_str(), median, *std::min_element(s.ms.begin(), s.ms.end()),
            baseline > 0 ? median / baseline : 0.0, Median(s.peak) / 1024);
  }
  wprintf(L"(ratio: median start against the minimal window's)\n");
  return 0;
}
