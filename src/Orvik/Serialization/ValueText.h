// The texts of stored values in the text stores (XML and INI): numbers written and read in the
// classic locale whatever the process locale, and the indexed names of list items.
#pragma once

#include "Orvik/Core/CharString.h"

namespace Orvik::Serialization {

// Significant digits of the general notation: a float is widened to double and written with 11,
// a double with 20, so both read back as the same value.
constexpr int kFloatTextPrecision = 11;
constexpr int kDoubleTextPrecision = 20;

// "1" or "0".
Core::CCharString FormatBoolText(bool value);
// Decimal, with '-' when negative.
Core::CCharString FormatIntText(int value);
// 0.1f gives "0.10000000149", 0.5f gives "0.5".
Core::CCharString FormatFloatText(float value);
// 44100.0 gives "44100".
Core::CCharString FormatDoubleText(double value);

// Each reads the number at the start of `text` as an input stream in the classic locale does:
// leading white space is skipped and anything after the number is ignored. True, with `value`
// set, when a number of the kind was read; false, with `value` untouched, for a null text, text
// that holds no number, or a number beyond the kind's range. Only decimal forms are numbers (no
// "inf", "nan" or hexadecimal), and a bool is the number 0 or 1.
bool ParseBoolText(const char* text, bool& value);
bool ParseIntText(const char* text, int& value);
bool ParseFloatText(const char* text, float& value);
bool ParseDoubleText(const char* text, double& value);

// How the text stores read a number: false without a stored text; otherwise true, with `value`
// set only when the text parses.
template <class T> bool ReadNumber(const char* storedText, T& value, bool (*parse)(const char*, T&)) {
    if (storedText == nullptr)
        return false;
    parse(storedText, value);
    return true;
}

// How the text stores read raw data from a value's Base64 text: no text or the empty text gives no
// bytes (data null, size 0) and true; a text that is not canonical Base64 gives false with data
// and size unchanged; otherwise a new array-new buffer (unsigned char) with its byte count.
bool DecodeDataText(const char* text, void*& data, int& size);

// `prefix` (null counts as empty) followed by `index` in decimal without leading zeros:
// the names of list items ("Count" lists, "Item0", "ItemName0", ...).
Core::CCharString MakeIndexedName(const char* prefix, int index);

// `prefix` (null counts as empty) followed by "Count": the item count of a list.
Core::CCharString MakeCountName(const char* prefix);

} // namespace Orvik::Serialization
