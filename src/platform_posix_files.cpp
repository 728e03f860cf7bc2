// Files on a POSIX file system: Linux's, and the one in memory of the
// browser's page, which emscripten gives the same calls. The rest of each
// of those platforms is in its own file.

#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int last_io_error()
{
    return errno;
}

std::string system_reason(int error)
{
    // Only a failed run needs the user's language, so only it loads it.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    return std::strerror(error);
}

namespace {

std::string folder_of(const char* path)
{
    const std::string name = path;
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

// In a sticky folder, as /tmp is, only the owner of a file or of the folder
// may replace the file: the rename would fail after the work was done.
bool may_replace_in_folder(const char* path, const struct stat& file)
{
    const uid_t user = ::geteuid();
    if (user == 0 || file.st_uid == user) {
        return true;
    }
    struct stat dir {};
    return ::stat(folder_of(path).c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0 ||
           dir.st_uid == user;
}

// Whether the system keeps `path` from change whoever asks (chattr +a or
// +i): a rename onto it, or within that folder, would fail after the work.
bool kept_from_change(const char* path)
{
#ifdef FS_IOC_GETFLAGS
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    const bool kept = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    ::close(fd);
    return kept;
#else
    (void)path;
    return false;
#endif
}

// The names in the folder `path`, but "." and "..".
std::vector<std::string> names_in(const std::string& path)
{
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

}  // namespace

int check_replaceable(const char* path)
{
    if (kept_from_change(folder_of(path).c_str())) {
        return EPERM;
    }
    struct stat earlier {};
    if (::lstat(path, &earlier) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(earlier.st_mode)) {
        return EISDIR;
    }
    // A symbolic link is replaced by a file, its target left alone; a
    // device, a pipe or a socket is not ours to replace.
    if (S_ISFIFO(earlier.st_mode)) {
        return error_pipe_in_place;
    }
    if (S_ISSOCK(earlier.st_mode)) {
        return error_socket_in_place;
    }
    if (!S_ISREG(earlier.st_mode) && !S_ISLNK(earlier.st_mode)) {
        return error_device_in_place;
    }
    if (S_ISREG(earlier.st_mode) && ::access(path, W_OK) != 0) {
        return errno;
    }
    if (S_ISREG(earlier.st_mode) && kept_from_change(path)) {
        return EPERM;
    }
    return may_replace_in_folder(path, earlier) ? 0 : EPERM;
}

int check_writable(const char* path)
{
    struct stat earlier {};
    if (::lstat(path, &earlier) == 0 && S_ISLNK(earlier.st_mode)) {
        return error_link_in_place;
    }
    if (const int refused = check_replaceable(path)) {
        return refused;
    }
    if (::lstat(path, &earlier) != 0 && ::access(folder_of(path).c_str(), W_OK) != 0) {
        return errno;
    }
    return 0;
}

int create_new_file(const char* path, const char* replaced, NativeFile& file)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    // Only a regular file passes on its permissions.
    struct stat earlier {};
    if (::lstat(replaced, &earlier) == 0 && S_ISREG(earlier.st_mode) &&
        ::fchmod(fd, earlier.st_mode & 0777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path);
        return error;
    }
    file = fd;
    return 0;
}

int write_text(NativeFile file, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(static_cast<int>(file), text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int close_file(NativeFile file)
{
    // Some file systems (NFS) report a failed write only here.
    return ::close(static_cast<int>(file)) == 0 ? 0 : errno;
}

int replace_file(const char* from, const char* to)
{
    return std::rename(from, to) == 0 ? 0 : errno;
}

bool text_file_holds(const char* path, std::string_view text)
{
    struct stat file {};
    if (::lstat(path, &file) != 0 || !S_ISREG(file.st_mode) ||
        static_cast<std::size_t>(file.st_size) != text.size()) {
        return false;
    }
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        return false;
    }
    std::string content(text.size() + 1, '\0');
    const std::size_t length = std::fread(content.data(), 1, content.size(), in);
    std::fclose(in);
    return std::string_view(content.data(), length) == text;
}

std::vector<std::string> names_in_current_folder(std::string_view prefix)
{
    std::vector<std::string> names;
    for (std::string& name : names_in(".")) {
        if (std::string_view(name).substr(0, prefix.size()) == prefix) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

unsigned long process_number()
{
    return static_cast<unsigned long>(::getpid());
}

int own_file_modified(const char* path, std::int64_t& seconds)
{
    struct stat file {};
    if (::lstat(path, &file) != 0) {
        return errno;
    }
    if (!S_ISREG(file.st_mode) || file.st_uid != ::geteuid()) {
        return EPERM;
    }
    seconds = file.st_mtime;
    return 0;
}

int make_private_folder(std::string& path)
{
    // Where TMPDIR names a folder that is gone, /tmp still serves.
    std::vector<std::string> folders;
    if (const char* temporary = std::getenv("TMPDIR"); temporary != nullptr && *temporary == '/') {
        folders.emplace_back(temporary);
    }
    folders.emplace_back("/tmp");
    int error = 0;
    for (const std::string& folder : folders) {
        std::string name = folder + "/disol_ideal-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr) {
            path = name;
            return 0;
        }
        error = errno;
    }
    return error;
}

void remove_private_folder(const std::string& path)
{
    for (const std::string& name : names_in(path)) {
        ::unlink((path + "/" + name).c_str());
    }
    ::rmdir(path.c_str());
}
