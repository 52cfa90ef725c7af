/*
 * Does the arithmetic of the display factor: checking and parsing it, printing it, stepping it,
 * storing it, and mapping points between window and device. Factors are compared and written as
 * whole hundredths, so binary fractions do not leak into text or the store. The point mappings
 * start from the rounded size Shown gives and work in integers; DevicePoint and FirstShown must
 * keep the same half-pixel rule, or hit testing and scaled boxes would disagree.
 */
#include "device/zoom.h"

#include "settings/setting_names.h"

#include <algorithm>
#include <cmath>

namespace kb::zoom {
namespace {

constexpr int kPercent = 100;

// Rounds towards minus infinity, so that a point left of or above the device stays outside it.
long long FloorDiv(long long a, long long b) {
    // Division truncates towards zero, so a quotient of unlike signs with a remainder needs one
    // less: -1 / 2 gives 0, corrected to -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

long long CeilDiv(long long a, long long b) {
    return -FloorDiv(-a, b);
}

int Hundredths(double factor) {
    return static_cast<int>(std::lround(factor * kPercent));
}

// Window pixel `at` of an axis `shown` long holds the device pixel its middle, at + 1/2, lies in.
int ToDevice(int at, int device, int shown) {
    // Doubling both sides keeps the half pixel in integers. At 1.5 the width is 494, so window x 1
    // gives 987 / 988 = 0, x 2 gives 1645 / 988 = 1, and x -1 gives -1.
    return static_cast<int>(FloorDiv((2LL * at + 1) * device, 2LL * shown));
}

// The first window pixel whose middle lies at or past the start of device pixel `at`.
int ToShown(int at, int device, int shown) {
    // Solves ToDevice's rule for the window pixel: at width 494, device x 1 gives 659 / 658,
    // rounded up to 2.
    return static_cast<int>(CeilDiv(2LL * at * shown - device, 2LL * device));
}

// The quarters, counted from zero.
double Quarter(long long n) {
    return static_cast<double>(n) * kStep;
}

} // namespace

bool IsFactor(double factor) {
    // The range is tested first, so NaN or a huge value never reaches the rounding.
    return factor >= kSmallest && factor <= kLargest &&
           std::fabs(factor * kPercent - Hundredths(factor)) < 1e-6;
}

std::optional<double> Parse(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Two whole digits at most keep the sum below from overflowing; "2." and ".5" are refused.
    if (whole.empty() || whole.size() > 2 || !digits(whole) || !digits(decimals) ||
        decimals.size() > 2 || (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    int hundredths = 0;
    for (const char c : whole) hundredths = hundredths * 10 + (c - '0');
    hundredths *= kPercent;
    if (!decimals.empty()) hundredths += (decimals[0] - '0') * 10;
    if (decimals.size() == 2) hundredths += decimals[1] - '0';
    const double factor = static_cast<double>(hundredths) / kPercent;
    if (!IsFactor(factor)) return std::nullopt;
    return factor;
}

std::string Text(double factor) {
    const int hundredths = Hundredths(factor);
    std::string text = std::to_string(hundredths / kPercent);
    const int rest = hundredths % kPercent;
    if (rest == 0) return text;
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    return text;
}

Size Shown(double factor) {
    return {static_cast<int>(std::lround(kDeviceWidth * factor)),
            static_cast<int>(std::lround(kDeviceHeight * factor))};
}

double LargestFitting(int width, int height) {
    // Runs down from 4 and returns the first fit: 1000 x 900 gives 1.5, since 1.75 needs a height
    // of 1015.
    for (long long n = std::llround(kLargest / kStep); Quarter(n) > kSmallest; --n) {
        const Size size = Shown(Quarter(n));
        if (size.width <= width && size.height <= height) return Quarter(n);
    }
    return kSmallest;
}

double Stepped(double current, int step, double largest) {
    const double quarters = current / kStep;
    // From 1.6, 6.4 quarters round up to 7, less one is 1.5; the tolerance absorbs floating-point
    // error on exact quarters.
    if (step < 0) return std::max(Quarter(std::llround(std::ceil(quarters - 1e-9)) - 1), kSmallest);
    const double next = Quarter(std::llround(std::floor(quarters + 1e-9)) + 1);
    // A device larger than its screen fits (moved to a smaller one) is not shrunk by a step up.
    return std::max(current, std::min(next, std::min(largest, kLargest)));
}

double Stored(IntegerStore& store) {
    const int n = store.ReadInteger(setting::Zoom, setting::ZoomDefault);
    const double whole = n, percent = static_cast<double>(n) / kPercent;
    if (n >= kSmallest && IsFactor(whole)) return whole;
    if (n >= kPercent * kSmallest && IsFactor(percent)) return percent;
    return setting::ZoomDefault;
}

void Store(IntegerStore& store, double factor) {
    const int hundredths = Hundredths(factor);
    store.WriteInteger(setting::Zoom,
                       hundredths % kPercent == 0 ? hundredths / kPercent : hundredths);
}

WindowPoint DevicePoint(WindowPoint at, double factor) {
    const Size shown = Shown(factor);
    return {ToDevice(at.x, kDeviceWidth, shown.width), ToDevice(at.y, kDeviceHeight, shown.height)};
}

WindowPoint FirstShown(WindowPoint device, double factor) {
    const Size shown = Shown(factor);
    return {ToShown(device.x, kDeviceWidth, shown.width),
            ToShown(device.y, kDeviceHeight, shown.height)};
}

Rect Scaled(const Rect& box, double factor) {
    const WindowPoint from = FirstShown({box.x, box.y}, factor);
    // Both edges are mapped and then subtracted, so adjoining boxes meet without gap or overlap;
    // at 1.5, device columns 0 and 1 become 2 and 1 pixels wide.
    const WindowPoint to = FirstShown({box.Right(), box.Bottom()}, factor);
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

} // namespace kb::zoom
