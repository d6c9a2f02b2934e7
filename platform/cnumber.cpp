#include "platform/cnumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {
constexpr std::array<double, 23> POWERS_OF_TEN = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// When magnitude * 10^decimals is exactly an integer and a half, that integer plus one
// (the result rounded away from zero); 0 otherwise. Powers up to 1e22 are exact doubles,
// so fma gives the exact rounding error of the product.
double TieRoundedAway(double magnitude, int decimals)
{
    if (decimals >= int(POWERS_OF_TEN.size()))
        return 0.0;
    const double scale = POWERS_OF_TEN[decimals];
    const double product = magnitude * scale;
    if (!std::isfinite(product) || std::fma(magnitude, scale, -product) != 0.0)
        return 0.0;
    const double whole = std::floor(product);
    return product - whole == 0.5 ? whole + 1.0 : 0.0;
}

// The digits of a whole number scaled by 10^decimals, with the point put back.
std::string ScaledIntegerText(double scaled, int decimals, bool negative)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scaled,
                                      std::chars_format::fixed, 0);
    std::string digits(buffer.data(), result.ptr);
    if (int(digits.size()) <= decimals)
        digits.insert(0, std::size_t(decimals + 1) - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - std::size_t(decimals), 1, '.');
    return negative ? '-' + digits : digits;
}

// from_chars as "%lf" reads after the white space: a plus sign is taken too.
std::from_chars_result FromChars(const char* first, const char* last, double& value)
{
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-'))
        ++first;
    return std::from_chars(first, last, value, std::chars_format::general);
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

QString FormatCNumber(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    const double roundedAway = TieRoundedAway(std::fabs(value), decimals);
    if (roundedAway != 0.0)
        return QString::fromLatin1(ScaledIntegerText(roundedAway, decimals, std::signbit(value)));
    // to_chars gives printf's correctly rounded text, in no locale.
    std::string buffer(std::size_t(330 + decimals), '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

double ParseCNumber(QStringView text, bool* ok)
{
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* const last = first + bytes.size();
    while (first != last && IsCSpace(*first))
        ++first;
    double value = 0.0;
    const auto result = FromChars(first, last, value);
    const bool read = result.ec == std::errc() && std::isfinite(value);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

WholeNumber ReadWholeCNumber(QStringView text, double& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* const last = bytes.constData() + bytes.size();
    double read = 0.0;
    const auto result = FromChars(bytes.constData(), last, read);
    // "inf" and "nan" are whole texts to from_chars, but no numbers to the user.
    if (result.ptr != last || bytes.isEmpty() || (result.ec == std::errc() && !std::isfinite(read)))
        return WholeNumber::NoNumber;
    if (result.ec != std::errc())
        return WholeNumber::OutOfRange;
    value = read;
    return WholeNumber::Read;
}
