/*
 * Opens, checks and writes files through POSIX calls and reports trouble as text. Reading and
 * writing share one open step that tests the descriptor itself, after a look at the path has
 * turned away what should not be opened at all. Writing runs the output check first, because its
 * open already empties the file.
 */
#include "platform/core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hr {

namespace {

// Call it before anything else that may change errno, such as close.
std::string lastError() { return std::strerror(errno); }

// O_NONBLOCK only for the open: a FIFO without a writer would block it. Once the descriptor is
// known to be a regular file it reads as any other.
int openChecked(const std::filesystem::path& file, int flags, std::string& error) {
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = lastError();
        return -1;
    }
    struct stat st {};
    // The path may name something else since the caller looked; fstat tells what was really
    // opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = kNotARegularFile;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int openRegularFile(const std::filesystem::path& file, std::string& error) {
    struct stat st {};
    // A failed stat is passed over, so that the open below reports the reason.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = kNotARegularFile;
        return -1;
    }
    return openChecked(file, O_RDONLY, error);
}

std::string outputProblem(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return std::string(kNotARegularFile);
        return ::access(file.c_str(), W_OK) == 0 ? std::string() : "cannot be written: " + lastError();
    }
    if (errno != ENOENT) return "cannot be written: " + lastError();
    // A bare name such as out.txt has no parent path and belongs to the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "is in no folder that exists";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "is in a folder that cannot be written";
    return {};
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (std::string problem = outputProblem(file); !problem.empty()) {
        error = problem;
        return false;
    }
    const int fd = openChecked(file, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only a part: if 4 of 10 bytes go out, the next round offers the other
        // 6.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or the loop might never end.
        if (n <= 0) {
            error = "writing failed: " + (n < 0 ? lastError() : std::string("no room"));
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at the close.
    if (::close(fd) != 0) {
        error = "writing failed: " + lastError();
        return false;
    }
    return true;
}

}  // namespace hr
