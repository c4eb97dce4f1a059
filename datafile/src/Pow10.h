#pragma once
// Ten to an integer power in extended precision, by repeated squaring.
long double Pow10(int exponent);
