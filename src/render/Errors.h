#pragma once

#include <stdexcept>
#include <string>

// Every failure the program reports to the user is one of these: raised where
// it happens, caught at the boundary of the event handler that was running, and
// shown in the application's error box with its text unchanged.
class TexelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Messages {
inline constexpr char DivisionByZero[] = "Floating point division by zero";
inline constexpr char InvalidOperation[] = "Invalid floating point operation";
inline constexpr char Overflow[] = "Floating point overflow";
inline constexpr char BitmapNotValid[] = "Bitmap image is not valid";
inline constexpr char StreamReadError[] = "Stream read error";
inline constexpr char ScanLineOutOfRange[] = "Scan line index out of range";
inline constexpr char OutOfMemory[] = "Out of memory";

// "Unknown picture file extension (.png)"; the extension as written, without its point.
std::string UnknownExtension(const std::string &extension);
// "Cannot open file /home/ann/tex.bmp"
std::string CannotOpenFile(const std::string &path);
// "Picture too large (20000 × 1000 texels; at most 16777216)"; the sign is U+00D7, in UTF-8.
std::string PictureTooLarge(long long width, long long height, long long maxTexels);
// "Picture has too many scans (1003; at most 100)": a progressive JPEG that would take minutes.
std::string TooManyScans(long long scans, long long maxScans);
// "Picture takes too long to decode (more than 5 s)"; "0.25 s" for a quarter of a second.
std::string TooSlowToDecode(double seconds);
} // namespace Messages

// The text the error box shows: the message with a full stop added when its last
// character sorts after "." ("...by zero" gets one, "...(.png)" does not).
std::string WithFullStop(const std::string &message);

// The error box's title: the program file's name without its extension, every
// letter after the first in lower case ("/usr/bin/texelvue" gives "Texelvue").
std::string ApplicationTitle(const std::string &programPath);
