#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/chunked_records.h"
#include "platform/posix/descriptor_output.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/signals.h"

namespace quillmark {
namespace {

// The errno of the last failed operation, for the stop line's reason.
class ErrnoNote {
 public:
  // Passes `error` through, noting errno when it is a failure.
  int Note(int error) {
    if (error != io_error::None) {
      // errno must still be the failed call's own, so nothing that may change it can come between
      // the failure and this line. A later success keeps the note.
      errno_ = errno;
    }
    return error;
  }
  std::string Text() const { return errno_ != 0 ? ErrnoText(errno_) : std::string(); }

 private:
  int errno_ = 0;
};

// An open file descriptor, closed when it goes unless closed before.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return descriptor_; }
  int Close() {
    const int descriptor = descriptor_;
    // Given up before the close, so the destructor cannot close a number the system may have
    // handed out again; a second Close meets -1 and returns InvalidHandle.
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? io_error::None : IoErrorFromErrno(errno);
  }

 private:
  int descriptor_;
};

class PosixInputFileImpl final : public InputFile {
 public:
  PosixInputFileImpl(int descriptor, std::uint64_t stored_size)
      : descriptor_(descriptor), stored_size_(stored_size) {}

  int ReadRecord(std::span<std::uint8_t> record) override {
    return records_.ReadRecord(record, [this](std::span<std::uint8_t> chunk, std::size_t& got) {
      for (;;) {
        const ssize_t count = ::read(descriptor_.get(), chunk.data(), chunk.size());
        if (count >= 0) {
          got = static_cast<std::size_t>(count);
          return io_error::None;
        }
        if (errno != EINTR) {
          return errno_.Note(IoErrorFromErrno(errno));
        }
      }
    });
  }
  int Close() override { return errno_.Note(descriptor_.Close()); }
  std::string LastErrorText() const override { return errno_.Text(); }
  std::uint64_t BytesRead() const override { return records_.BytesRead(); }
  std::optional<std::uint64_t> StoredSize() const override { return stored_size_; }

 private:
  Descriptor descriptor_;
  ChunkedRecords records_;
  ErrnoNote errno_;
  std::uint64_t stored_size_;
};

class PosixOutputFileImpl final : public OutputFile {
 public:
  PosixOutputFileImpl(int descriptor, bool ends_on_broken_pipe)
      : descriptor_(descriptor), ends_on_broken_pipe_(ends_on_broken_pipe) {}

  int Write(std::span<const std::uint8_t> bytes) override {
    const int error = WriteAllToDescriptor(
        descriptor_.get(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // IoErrorFromErrno turns EPIPE into GeneralFailure, so errno itself is asked, and only after a
    // failure, since a success may leave an old value there.
    if (error != io_error::None && ends_on_broken_pipe_ && errno == EPIPE) {
      // The reader of the report has all it wanted (`| head`).
      EndByBrokenPipe();
    }
    return errno_.Note(error);
  }
  int Close() override { return errno_.Note(descriptor_.Close()); }
  std::string LastErrorText() const override { return errno_.Text(); }

 private:
  Descriptor descriptor_;
  bool ends_on_broken_pipe_;
  ErrnoNote errno_;
};

// The report written to a temporary file beside its target and renamed over
// it when closed, so that no reader sees a torn report and two runs never
// mix. Dropped without a close, the temporary file is removed.
class ReplacingOutputFileImpl final : public OutputFile {
 public:
  ReplacingOutputFileImpl(int descriptor, std::string temporary, std::string target,
                          unsigned final_mode, HeldDirectory directory)
      : descriptor_(descriptor),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        final_mode_(final_mode),
        directory_(std::move(directory)) {
    ArmTemporaryFileRemoval(temporary_.c_str(), At());
  }
  ~ReplacingOutputFileImpl() override {
    if (!closed_) {
      ::unlinkat(At(), temporary_.c_str(), 0);
      DisarmTemporaryFileRemoval();
    }
  }
  ReplacingOutputFileImpl(const ReplacingOutputFileImpl&) = delete;
  ReplacingOutputFileImpl& operator=(const ReplacingOutputFileImpl&) = delete;

  int Write(std::span<const std::uint8_t> bytes) override {
    return errno_.Note(WriteAllToDescriptor(
        descriptor_.get(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  }
  int Close() override {
    if (closed_) {
      return io_error::InvalidHandle;
    }
    closed_ = true;
    // Its final bits only now, as it takes the report's place: no reader
    // the report's mode would refuse could open it before. A failure
    // leaves it the narrower bits it was made with.
    [[maybe_unused]] const bool mode_set =
        ::fchmod(descriptor_.get(), static_cast<mode_t>(final_mode_)) == 0;
    int error = errno_.Note(descriptor_.Close());
    if (error == io_error::None &&
        ::renameat(At(), temporary_.c_str(), At(), target_.c_str()) != 0) {
      error = errno_.Note(IoErrorFromErrno(errno));
    }
    if (error != io_error::None) {
      ::unlinkat(At(), temporary_.c_str(), 0);
    }
    DisarmTemporaryFileRemoval();
    return error;
  }
  std::string LastErrorText() const override { return errno_.Text(); }

 private:
  int At() const { return directory_ != nullptr ? *directory_ : AT_FDCWD; }

  Descriptor descriptor_;
  std::string temporary_;
  std::string target_;
  unsigned final_mode_;
  HeldDirectory directory_;
  bool closed_ = false;
  ErrnoNote errno_;
};

}  // namespace

std::unique_ptr<InputFile> PosixInputFile(int descriptor, std::uint64_t stored_size) {
  return std::make_unique<PosixInputFileImpl>(descriptor, stored_size);
}

std::unique_ptr<OutputFile> PosixOutputFile(int descriptor, bool ends_on_broken_pipe) {
  return std::make_unique<PosixOutputFileImpl>(descriptor, ends_on_broken_pipe);
}

HeldDirectory HoldDirectory(int descriptor) {
  return {new int(descriptor), [](const int* held) {
            ::close(*held);
            delete held;
          }};
}

std::unique_ptr<OutputFile> PosixReplacingOutputFile(int descriptor, std::string temporary,
                                                     std::string target, unsigned final_mode,
                                                     HeldDirectory directory) {
  return std::make_unique<ReplacingOutputFileImpl>(
      descriptor, std::move(temporary), std::move(target), final_mode, std::move(directory));
}

}  // namespace quillmark
