// SPDX-License-Identifier: MIT
// Frames gathered in a memory file and sent whole.
#include "platform/terminal/frame_sink.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/native/write_all.h"

namespace con::term {

namespace {

// A memory file a frame is written to like a terminal; a temporary file where the kernel
// has no memory files.
int frame_file_descriptor() {
  int fd = ::memfd_create("blackjack-frame", MFD_CLOEXEC);
  if (fd < 0) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return -1;
    fd = ::fcntl(fileno(f), F_DUPFD_CLOEXEC, 3);
    std::fclose(f);
  }
  // Appending: after truncation a frame is written from the start again.
  if (fd >= 0) ::fcntl(fd, F_SETFL, O_APPEND);
  return fd;
}

}  // namespace

bool FrameSink::open(std::string& error) {
  if (file_ != nullptr) return true;
  fd_ = frame_file_descriptor();
  if (fd_ >= 0) file_ = ::fdopen(fd_, "w");
  if (file_ == nullptr) {
    error = std::string("no se puede preparar la pantalla: ") + std::strerror(errno);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

bool FrameSink::send(int fd, bool synchronized) {
  frame_.clear();
  if (file_ == nullptr) return false;
  std::fflush(file_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size <= 0) return false;
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::string_view begin = synchronized ? kSyncBegin : std::string_view();
  frame_.assign(begin);
  frame_.resize(begin.size() + size);
  const ssize_t got = ::pread(fd_, frame_.data() + begin.size(), size, 0);
  truncate();
  if (got <= 0) {
    frame_.clear();
    return false;
  }
  frame_.resize(begin.size() + static_cast<std::size_t>(got));
  if (synchronized) frame_.append(kSyncEnd);
  native::write_all(fd, frame_.data(), frame_.size());
  return true;
}

void FrameSink::discard() {
  frame_.clear();
  if (file_ == nullptr) return;
  std::fflush(file_);
  truncate();
}

void FrameSink::truncate() {
  while (::ftruncate(fd_, 0) != 0 && errno == EINTR) {
  }
}

void FrameSink::close() {
  if (file_ != nullptr) std::fclose(file_);  // closes fd_ too
  file_ = nullptr;
  fd_ = -1;
}

}  // namespace con::term
