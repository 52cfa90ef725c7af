#include "device/zoom_steps.h"

#include "device/zoom.h"

#include <algorithm>
#include <cmath>

namespace kb::zoom {
namespace {

// Sizes are quarters; counting in them keeps the arithmetic exact.
int Quarters(double size) {
    return static_cast<int>(std::floor(size / kStep + 1e-9));
}

double FromQuarters(int quarters) {
    return quarters * kStep;
}

constexpr int kFewestQuarters = 2; // 0.5
constexpr int kMostStepped = 16;   // 4

} // namespace

double LargestFittingSize(double width, double height) {
    const double fits = std::min(width / kDeviceWidth, height / kDeviceHeight);
    return FromQuarters(std::max(Quarters(fits), kFewestQuarters));
}

double SteppedSize(double current, int step, double largest) {
    const int at = Quarters(current);
    // A size off the quarter steps goes to the step below it when it shrinks.
    const bool onStep = std::abs(FromQuarters(at) - current) < 1e-9;
    if (step < 0) return FromQuarters(std::max(onStep ? at - 1 : at, kFewestQuarters));
    const int most = std::min(Quarters(largest), kMostStepped);
    return std::max(current, FromQuarters(std::min(at + 1, most)));
}

std::optional<double> ParseSize(std::string_view text) {
    // One digit, then at most two decimals: the forms SizeText writes, and the whole factors.
    const auto digit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    if (!digit(0)) return std::nullopt;
    int hundredths = (text[0] - '0') * 100;
    if (text.size() > 1) {
        if (text[1] != '.' || !digit(2) || text.size() > 4 || (text.size() == 4 && !digit(3)))
            return std::nullopt;
        hundredths += (text[2] - '0') * 10 + (text.size() == 4 ? text[3] - '0' : 0);
    }
    if (hundredths % 25 != 0 || hundredths < 50 || hundredths > 400) return std::nullopt;
    return hundredths / 100.0;
}

std::string SizeText(double size) {
    const int hundredths = static_cast<int>(std::lround(size * 100));
    std::string text = std::to_string(hundredths / 100);
    const int rest = hundredths % 100;
    if (rest == 0) return text;
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10) text += static_cast<char>('0' + rest % 10);
    return text;
}

} // namespace kb::zoom
