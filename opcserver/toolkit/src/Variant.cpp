/*
 * Converts variants from one type to another and to text. A text target is formatted directly from
 * the source; for the others the source first becomes a double, which is then range-checked and
 * narrowed to the wanted type. A source with no numeric reading is a type mismatch, while a number
 * the target cannot hold is an overflow. Dates count as plain day numbers, except when they are
 * printed.
 */
#include "opctoolkit/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "opctoolkit/FileTime.h"

namespace {

// The value as a double, for every numeric source (texts parsed in the C locale).
std::optional<double> AsNumber(const COpcVariant& in) {
    switch (in.vt) {
        case VT_EMPTY:
            return 0.0;
        case VT_I2:
            return in.iVal;
        case VT_I4:
            return in.lVal;
        case VT_R4:
            return in.fltVal;
        case VT_R8:
            return in.dblVal;
        case VT_DATE:
            return in.date;
        case VT_BOOL:
            // True is -1, so it becomes -1 as an integer too, not 1.
            return in.boolVal != 0 ? -1.0 : 0.0;
        // Only spaces are trimmed, and the rest must be a number to its last character: "12abc",
        // "+5" and an empty text all fail. So does "1e999", which therefore ends as a type
        // mismatch, not an overflow. The "True" and date texts made by VariantToText do not
        // convert back.
        case VT_BSTR: {
            const char* first = in.bstrVal.data();
            const char* last = first + in.bstrVal.size();
            while (first < last && *first == ' ')
                ++first;
            while (last > first && last[-1] == ' ')
                --last;
            double value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            // "nan", "inf" and "infinity" are no numbers a client may write.
            if (first == last || error != std::errc() || end != last || !std::isfinite(value))
                return std::nullopt;
            return value;
        }
        default:
            return std::nullopt;
    }
}

// Integers round half to even, as the OLE conversions do.
template <typename T>
std::optional<T> ToInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The limits are tested after rounding and before the cast, which is undefined out of range.
    // For int16_t, 32767.4 becomes 32767 and fits, while 32767.5 goes to the even 32768 and is
    // refused.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(rounded);
}

}  // namespace

// Like the other factories, sets vt together with the field it selects; the conversions read only
// that field.
COpcVariant COpcVariant::R4(float v) {
    COpcVariant out;
    out.vt = VT_R4;
    out.fltVal = v;
    return out;
}
COpcVariant COpcVariant::R8(double v) {
    COpcVariant out;
    out.vt = VT_R8;
    out.dblVal = v;
    return out;
}
COpcVariant COpcVariant::I2(int16_t v) {
    COpcVariant out;
    out.vt = VT_I2;
    out.iVal = v;
    return out;
}
COpcVariant COpcVariant::I4(int32_t v) {
    COpcVariant out;
    out.vt = VT_I4;
    out.lVal = v;
    return out;
}
COpcVariant COpcVariant::Date(double v) {
    COpcVariant out;
    out.vt = VT_DATE;
    out.date = v;
    return out;
}
COpcVariant COpcVariant::Text(std::string v) {
    COpcVariant out;
    out.vt = VT_BSTR;
    out.bstrVal = std::move(v);
    return out;
}

// Writes *out only on success, and only after the source has been read, so a failed call leaves
// the old value in place.
HRESULT VariantChangeType(COpcVariant* out, const COpcVariant& in, VARTYPE type) {
    if (type == VT_BSTR) {
        *out = COpcVariant::Text(VariantToText(in));
        return S_OK;
    }
    const std::optional<double> number = AsNumber(in);
    if (!number)
        return DISP_E_TYPEMISMATCH;
    if (!std::isfinite(*number))
        return DISP_E_OVERFLOW;  // no item type holds it as a finite value
    switch (type) {
        case VT_R8:
            *out = COpcVariant::R8(*number);
            return S_OK;
        case VT_DATE:
            *out = COpcVariant::Date(*number);
            return S_OK;
        case VT_R4: {
            // Compared while still a double, since 1e39 is finite here but has no finite float
            // value.
            if (std::fabs(*number) > std::numeric_limits<float>::max())
                return DISP_E_OVERFLOW;
            *out = COpcVariant::R4(static_cast<float>(*number));
            return S_OK;
        }
        case VT_I2: {
            const auto value = ToInteger<int16_t>(*number);
            if (!value)
                return DISP_E_OVERFLOW;
            *out = COpcVariant::I2(*value);
            return S_OK;
        }
        case VT_I4: {
            const auto value = ToInteger<int32_t>(*number);
            if (!value)
                return DISP_E_OVERFLOW;
            *out = COpcVariant::I4(*value);
            return S_OK;
        }
        case VT_BOOL: {
            COpcVariant value;
            value.vt = VT_BOOL;
            // Tested without rounding: 0.3 is true here, though it becomes 0 as an integer.
            value.boolVal = *number != 0 ? -1 : 0;
            *out = value;
            return S_OK;
        }
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

std::string VariantToText(const COpcVariant& value) {
    char text[64] = {};
    switch (value.vt) {
        case VT_I2:
            return std::to_string(value.iVal);
        case VT_I4:
            return std::to_string(value.lVal);
        // to_chars gives the shortest text that reads back as the same float, so 0.1f prints as
        // "0.1"; widened to a double first, it would show extra digits. It writes no terminator,
        // hence the byte held back for one.
        case VT_R4:
            *std::to_chars(text, text + sizeof text - 1, value.fltVal).ptr = 0;
            return text;
        case VT_R8:
            *std::to_chars(text, text + sizeof text - 1, value.dblVal).ptr = 0;
            return text;
        case VT_DATE:
            return FileTimeToText(VariantDateToFileTime(value.date));
        case VT_BOOL:
            return value.boolVal != 0 ? "True" : "False";
        case VT_BSTR:
            return value.bstrVal;
        default:
            return "";
    }
}

const char* VarTypeName(VARTYPE type) {
    switch (type) {
        case VT_EMPTY:
            return "VT_EMPTY";
        case VT_I2:
            return "VT_I2";
        case VT_I4:
            return "VT_I4";
        case VT_R4:
            return "VT_R4";
        case VT_R8:
            return "VT_R8";
        case VT_DATE:
            return "VT_DATE";
        case VT_BSTR:
            return "VT_BSTR";
        case VT_BOOL:
            return "VT_BOOL";
        default:
            return "VT_?";
    }
}
