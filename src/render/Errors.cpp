/*
 * Puts run-time values into fixed wording for the error box; the message builders add no final
 * full stop, since WithFullStop decides that from the last character.
 */
#include "Errors.h"

#include <cctype>
#include <cstdio>

namespace Messages {
std::string UnknownExtension(const std::string &extension)
{
    std::string text = "Unknown picture file extension (.";
    text.append(extension).append(")");
    return text;
}

std::string CannotOpenFile(const std::string &path)
{
    std::string text = "Cannot open file ";
    text.append(path);
    return text;
}

std::string PictureTooLarge(long long width, long long height, long long maxTexels)
{
    return "Picture too large (" + std::to_string(width) + " \u00d7 " + std::to_string(height) + " texels; at most "
           + std::to_string(maxTexels) + ")";
}

std::string TooManyScans(long long scans, long long maxScans)
{
    return "Picture has too many scans (" + std::to_string(scans) + "; at most " + std::to_string(maxScans) + ")";
}

std::string TooSlowToDecode(double seconds)
{
    char number[32];
    // %g drops trailing zeros, so 5.0 gives "5" where std::to_string would give "5.000000".
    std::snprintf(number, sizeof number, "%g", seconds);
    return std::string("Picture takes too long to decode (more than ") + number + " s)";
}
} // namespace Messages

std::string WithFullStop(const std::string &message)
{
    // Unsigned, so that a last byte of 0x80 or more, as in UTF-8, counts as after "." even where
    // char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string ApplicationTitle(const std::string &programPath)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // toupper and tolower are undefined for negative values other than EOF.
        const auto ch = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i == 0 ? std::toupper(ch) : std::tolower(ch));
    }
    return name;
}
