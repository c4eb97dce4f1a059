/*
 * Turns integer channel totals into decimal text and lists the channels that are not off. The
 * model code decides the number of decimals, and ScaledText then places the point among the
 * digits, so no floating-point rounding enters. The copy text takes the listed channels in order
 * and sends each total along that path.
 */
#include "reports/CumulativeTotals.h"

#include <algorithm>
#include <cstring>

#include "datafile/CQFile.h"

namespace {

constexpr size_t kMaxDecimals = 9;

std::string_view ModelCode(const CQFile& file) {
    // The length is bounded by the array, so a model code that fills it without a terminating null
    // is not read past its end.
    return {file.m_szModel, strnlen(file.m_szModel, sizeof file.m_szModel)};
}

// Decimals of the totals of a model: 0, 1 or 2.
int TotalDecimals(std::string_view model, bool extendedModel) {
    if (model.size() < 3 || model[2] != 'K' || model.substr(0, 7) == "RZK77U3")
        return 0;
    // Reached only with 'K' as third character: a code shorter than seven characters gets two
    // decimals, and a '3' in seventh place gives one unless the model is extended.
    if (model.size() < 7 || model[6] != '3' || extendedModel)
        return 2;
    return 1;
}

std::string DecimalDigits(unsigned __int128 magnitude) {
    std::string digits;
    // The body runs once even for zero, which gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

}  // namespace

// The digits of the magnitude with the point set d places from the right; more than nine
// decimals are rounded to nine (half away from zero).
std::string ScaledText(ExactSum value, int decimals) {
    // The magnitude as unsigned, so the most negative value has one too.
    const auto bits = static_cast<unsigned __int128>(value);
    std::string digits = DecimalDigits(value < 0 ? 0 - bits : bits);
    if (decimals <= 0)
        return (value < 0 ? "-" : "") + digits;
    const size_t places = static_cast<size_t>(decimals);
    // Zeros in front keep a digit before the point: 5 with two decimals becomes "005" and ends as
    // "0.05".
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    const size_t shown = std::min(places, kMaxDecimals);
    // Looks at the first digit to be dropped, so it must come before the resize that removes it.
    const bool roundUp = shown < places && digits[digits.size() - places + shown] >= '5';
    digits.resize(digits.size() - places + shown);
    // The carry runs left through nines and stops at the first other digit: "0999999999" becomes
    // "1000000000", shown as "1.000000000". If every digit was a nine, a 1 is put in front.
    for (size_t i = digits.size(); roundUp && i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
        if (i == 0)
            digits.insert(0, 1, '1');
    }
    digits.insert(digits.size() - shown, 1, '.');
    return (value < 0 ? "-" : "") + digits;
}

std::string TotalText(std::string_view model, bool extendedModel, int64_t total) {
    return ScaledText(total, TotalDecimals(model, extendedModel));
}

std::string ChannelTotalText(const CQFile& file, int ch) {
    return TotalText(ModelCode(file), file.IsExtendedModel(), file.GetChannelTotal(ch));
}

std::vector<int> ListedChannels(const CQFile& file) {
    std::vector<int> listed;
    const int count = std::min<int>(file.GetChannelCount(), CQFile::kMaxChannels);
    for (int ch = 0; ch < count; ++ch)
        if (file.m_Chnl[ch].nState != kChannelOff)
            listed.push_back(ch);
    return listed;
}

std::string CumulativeCopyText(const CQFile& file) {
    std::string text;
    // Numbers the listed channels without gaps, so it differs from the channel's own number once
    // an earlier channel is off.
    int k = 0;
    for (int ch : ListedChannels(file)) {
        text += std::to_string(++k) + "\t" + file.GetChannelName(ch) + "\t" +
                ChannelTotalText(file, ch) + "\t\r\n";
    }
    return text;
}
