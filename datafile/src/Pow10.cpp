/*
 * Multiplies together the squares that the exponent's bits select, so 10^5 is 10 times 10^4;
 * negative exponents are inverted last.
 */
#include "Pow10.h"

long double Pow10(int exponent) {
    // Negating after the cast to unsigned keeps the magnitude of INT_MIN well defined.
    unsigned n = exponent < 0 ? -static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    long double result = 1.0L;
    long double square = 10.0L;
    for (; n != 0; n >>= 1) {
        if (n & 1u)
            result *= square;
        square *= square;
    }
    return exponent < 0 ? 1.0L / result : result;
}
