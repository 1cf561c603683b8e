#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/report.h"
#include "frontends/qt/desktop/ini_settings_store.h"
#include "frontends/qt/desktop/ini_text.h"

namespace klavion::desktop {

namespace {

// Far more than any settings file; a file larger than this is not ours to
// read whole (or to rewrite).
constexpr off_t LargestFile = 64 << 20;

std::string SettingsFile(const std::string& appName)
{
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
            QString::fromStdString(appName) + ".conf")
        .toStdString();
}

std::string SystemError(int error) { return std::strerror(error); }

// Closes a file descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct FileText {
    std::string text;            // empty when the file is not there
    std::optional<mode_t> mode;  // the file's permissions, when it is there
    std::string problem;         // why it was not read; empty when it was
};

// Reads the file whole. Opening does not wait (a FIFO), and anything but a
// regular file (a device, a folder) is refused before its first byte.
FileText ReadFile(const std::string& path)
{
    FileText file;
    Descriptor in{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        if (errno != ENOENT)
            file.problem = SystemError(errno);
        return file;
    }
    struct stat info{};
    if (fstat(in.fd, &info) != 0) {
        file.problem = SystemError(errno);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.problem = "not a regular file";
        return file;
    }
    if (info.st_size > LargestFile) {
        file.problem = "larger than " + std::to_string(LargestFile >> 20) + " MiB";
        return file;
    }
    file.mode = info.st_mode & 07777;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            file.problem = SystemError(errno);
            return file;
        }
        if (got == 0)
            break;
        file.text.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<off_t>(file.text.size()) > LargestFile) {
            file.problem = "larger than " + std::to_string(LargestFile >> 20) + " MiB";
            return file;
        }
    }
    return file;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Puts `bytes` in place of `path`: written whole into a new file beside it,
// flushed to the disk and checked, and only then renamed over the old one. A
// full disk or any other failure leaves the old file as it was. Empty when
// it worked, else why not.
std::string Replace(const std::string& path, const std::string& bytes, std::optional<mode_t> mode)
{
    std::string temporary = path + ".XXXXXX";
    Descriptor out{mkostemp(temporary.data(), O_CLOEXEC)};
    if (out.fd < 0)
        return SystemError(errno);
    const auto fail = [&](int error) {
        unlink(temporary.c_str());
        return SystemError(error);
    };
    if (mode && fchmod(out.fd, *mode) != 0)
        return fail(errno);
    if (!WriteAll(out.fd, bytes) || fsync(out.fd) != 0)
        return fail(errno);
    const int fd = out.fd;
    out.fd = -1;
    if (close(fd) != 0)
        return fail(errno);
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    // The rename itself reaches the disk with the folder.
    Descriptor folder{open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0)
        fsync(folder.fd);
    return {};
}

// Where the file really is: a link to a settings file kept elsewhere (in a
// dotfiles repository, say) stays a link.
std::string RealPath(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

}  // namespace

void IniSettingsStore::ReportOnce(const std::string& line)
{
    if (reported_)
        return;
    reported_ = true;
    app::Report(line);
}

std::string IniSettingsStore::GetSetting(const std::string& appName, const std::string& section,
                                         const std::string& key, const std::string& defaultText)
{
    const std::string path = SettingsFile(appName);
    const FileText file = ReadFile(path);
    if (!file.problem.empty()) {
        ReportOnce("cannot read the settings file " + path + " (" + file.problem + "); using the defaults");
        return defaultText;
    }
    return IniValue(file.text, section, key).value_or(defaultText);
}

bool IniSettingsStore::SaveSettings(const std::string& appName, const std::string& section, const Entries& entries)
{
    const std::string path = RealPath(SettingsFile(appName));
    const auto refuse = [&](const std::string& why) {
        ReportOnce("cannot save the settings in " + path + " (" + why + "); the file is left as it was");
        return false;
    };
    for (const auto& [key, text] : entries) {
        if (!FitsOnOneLine(key) || !FitsOnOneLine(text))
            return refuse("the value of " + key + " holds a line break");
    }
    // A file that cannot be read is left alone rather than replaced.
    const FileText old = ReadFile(path);
    if (!old.problem.empty())
        return refuse(old.problem);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return refuse(error.message());
    const std::string why = Replace(path, WithIniValues(old.text, section, entries), old.mode);
    return why.empty() || refuse(why);
}

}  // namespace klavion::desktop
