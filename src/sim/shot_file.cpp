#include "sim/shot_file.h"

#include "script/errors.h"

#include <sys/stat.h>

#include <array>
#include <fstream>

namespace kb {
namespace {

constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

bool IsPngPicture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 8> head{};
    return in.read(head.data(), head.size()) && head == kPngSignature;
}

} // namespace

std::optional<std::string> ShotRefusal(const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::nullopt; // a new file
    // A pipe, a device or a folder is never opened: reading one could wait for ever.
    if (!S_ISREG(info.st_mode) || !IsPngPicture(file))
        return script::refusal::ShotWouldReplace(file);
    return std::nullopt;
}

} // namespace kb
