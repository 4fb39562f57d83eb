#pragma once
// Saves an INI file through the profile functions without ever leaving half
// of it: the values go into a copy beside the file (made from the file, so
// that everything else in it and its encoding stay), and the copy then takes
// the file's place in one step. A crash, a kill or a power cut during the
// save leaves the old file or the new one.
#include <string>

#include "platform/win/ProfileIni.h"

namespace omk {

class ProfileIniSave {
 public:
  // Copies the file at path to "<path>.omk-new"; without a file the copy
  // starts empty.
  explicit ProfileIniSave(std::wstring path);
  // Removes a copy that was not committed; the file stays as it was.
  ~ProfileIniSave();
  ProfileIniSave(const ProfileIniSave&) = delete;
  ProfileIniSave& operator=(const ProfileIniSave&) = delete;

  // False when the copy could not be made: nothing is to be written then.
  bool Started() const { return started_; }
  // The copy, to write the values into.
  ProfileIni& Ini() { return copy_; }
  // Puts the copy on disk and in the file's place (write-through). Another
  // program that holds the file open for a moment is waited for briefly.
  // False when the file stays as it was.
  bool Commit();

 private:
  std::wstring path_;
  ProfileIni copy_;
  bool started_ = false;
  bool committed_ = false;
};

}  // namespace omk
