/*
 * Converts a file's fixed-size reference line fields to and from a label, reducing the shown flag
 * to 0 or 1 both ways.
 */
#include "reports/ValueLabels.h"

#include <cmath>

ValueLabel GetValueLabel(const CQFile& file, int k) {
    const char* field = file.m_szRefLine[k];
    size_t length = 0;
    // The size bound comes first because a name may fill its field with no terminator.
    while (length < sizeof file.m_szRefLine[k] && field[length] != '\0')
        ++length;
    return {file.m_bRefLine[k] != 0 ? 1 : 0, file.m_fRefLine[k], std::string(field, length)};
}

bool IsValueLabelValid(const ValueLabel& label) {
    // Infinity and NaN are refused along with names that are too long.
    return label.name.size() <= kValueLabelNameBytes && std::isfinite(label.value);
}

void SetValueLabel(CQFile& file, int k, const ValueLabel& label) {
    file.m_bRefLine[k] = label.shown != 0 ? 1 : 0;
    file.m_fRefLine[k] = label.value;
    CQFile::FitText(file.m_szRefLine[k], label.name, sizeof file.m_szRefLine[k]);
}
