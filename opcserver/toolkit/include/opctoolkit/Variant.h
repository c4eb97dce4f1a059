#pragma once
// The toolkit's small variant: the types an item value or property can take, and the
// conversion between them (the OLE rules for these types, in the C locale).
#include <cstdint>
#include <string>

using VARTYPE = uint16_t;
using HRESULT = int32_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);

struct COpcVariant {
    VARTYPE vt = VT_EMPTY;
    union {
        int16_t iVal;
        int32_t lVal;
        float fltVal;
        double dblVal;
        double date;      // days since 1899-12-30, the fraction the time of day
        int16_t boolVal;  // -1 true, 0 false
    };
    std::string bstrVal;  // UTF-8 text

    COpcVariant() : dblVal(0) {}
    static COpcVariant R4(float v);
    static COpcVariant R8(double v);
    static COpcVariant I2(int16_t v);
    static COpcVariant I4(int32_t v);
    static COpcVariant Date(double v);
    static COpcVariant Text(std::string v);
};

// The value as `type` into `out`. On failure `out` is left untouched and the error returned.
// Only finite numbers convert: a text "nan" or "inf" is no number (DISP_E_TYPEMISMATCH), an
// infinite or NaN value fits no numeric type (DISP_E_OVERFLOW).
HRESULT VariantChangeType(COpcVariant* out, const COpcVariant& in, VARTYPE type);

// Numbers in the shortest form that reads back the same ("12.5"); dates as
// "YYYY-MM-DD HH:MM:SS.mmm" (UTC); texts as they are; empty as "".
std::string VariantToText(const COpcVariant& value);
const char* VarTypeName(VARTYPE type);
