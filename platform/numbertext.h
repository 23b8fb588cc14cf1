#pragma once
// Every number text of the system is made and read here, independent of the
// C locale (which a GUI toolkit may set from the environment). The decimal
// separator of texts shown and written is one process-wide setting: the
// workbench fills it from the user's locale, tests fix it. Readers accept both
// "." and "," so files written under another locale still read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

char decimalseparator();
void setdecimalseparator(char separator);

// The shortest text of the value rounded to `significant` digits (1 to 17),
// rounded to nearest: fixed notation when the decimal exponent x satisfies
// -4 <= x < significant, else a mantissa and "E" with the exponent written
// without "+" and without leading zeros ("1E-5", "1.5E20"). Trailing zeros of
// the fraction are dropped, and the separator with them when no fraction is
// left. Negative zero is written "0": a value text carries no sign on zero.
// Infinities and NaN, which no value text should hold, give "INF", "-INF" and
// "NAN".
std::string formatgeneral(double value, int significant);

// Fixed notation with exactly `decimals` digits after the separator (0 to 30),
// rounded to nearest; a result that rounds to zero carries no sign.
std::string formatfixed(double value, int decimals);

std::string formatint(std::int64_t value);

// A whole text that is a decimal number: optional blanks, an optional sign,
// digits with at most one "." or "," among or after them, an optional
// exponent ("e" or "E", optional sign, digits), optional blanks. Blanks
// (spaces and tabs) around the number are ignored, as hand-edited files carry
// them. Empty text, trailing junk, "inf"/"nan", and values beyond the range
// of a double give no value.
std::optional<double> parsereal(std::string_view text);
// The same for a reader of many texts: the value goes to number, which is
// left as it was when the text is no number.
bool readreal(std::string_view text, double& number);
// A plain number at the start of a reader's text, ended by the byte stop:
// an optional "-", then at most 8 digits, of which at most 7 come before and
// 7 after a "." among or after them, and stop right after. When the text
// from after the sign to end holds 16 bytes at least and starts so, number
// becomes the value readreal gives the number's text, and the result is the
// text's length up to stop (at most kLongestplainreal); otherwise the result
// is 0 and number is left as it was (the text may still be a number of
// another form). Made for the many numbers of a data file: it looks at the
// bytes eight at a time instead of one by one.
inline constexpr std::size_t kLongestplainreal = 10;
std::size_t readplainreal(const char* text, const char* end, char stop, double& number);

// A whole text that is a decimal integer within 32 bits: optional blanks, an
// optional sign, digits, optional blanks.
std::optional<std::int32_t> parseint(std::string_view text);

}  // namespace varno
