#pragma once
// String ids of the history dialogs' messages and column titles.
#include <cstdint>

namespace reportid {
constexpr uint32_t kCaption = 61236;           // "提示..."
constexpr uint32_t kCaptionAlt = 61218;        // "提示..." of the print dialog's preview
constexpr uint32_t kStartAfterEnd = 61249;     // "请确认 [开始时间] < [结束时间] ！"
constexpr uint32_t kStartOutOfRange = 61250;   // "[开始时间] 超出范围！"
constexpr uint32_t kEndOutOfRange = 61251;     // "[结束时间] 超出范围！"
constexpr uint32_t kColumnNumber = 61255;      // "序号"
constexpr uint32_t kColumnChannel = 61256;     // "通道"
constexpr uint32_t kColumnTime = 61259;        // "时间"
constexpr uint32_t kSaveInfoFailed = 61260;    // "保存文件信息失败！"
constexpr uint32_t kTimeRangeTitle = 61266;    // "时间范围："
constexpr uint32_t kChannelPageTitle = 61269;  // "通道 %d 信息"
constexpr uint32_t kPercentRange = 61270;      // "百分比模式显示范围：0 - 100"
constexpr uint32_t kYRangeWrong = 61271;       // "Y轴显示范围设置错误！"
constexpr uint32_t kTimeWrong = 61274;         // "时间设置有误！"
constexpr uint32_t kColumnPeak = 61276;        // "峰值"
constexpr uint32_t kColumnValley = 61277;      // "谷值"
constexpr uint32_t kColumnMean = 61278;        // "均值"
constexpr uint32_t kSelectLabel = 61279;       // "请选择标签!"
constexpr uint32_t kConfirmDelete = 61280;     // "确认需要删除？"
constexpr uint32_t kAllChannels = 61281;       // "所有通道"
constexpr uint32_t kNotFound = 61282;          // "数据未找到！"
constexpr uint32_t kColumnLabelName = 61315;   // "标签名称"
// Failures the label dialogs and the display-settings checks report.
constexpr uint32_t kLabelAddFailed = 61490;       // the label could not be added
constexpr uint32_t kLabelChangeFailed = 61491;    // a label could not be renamed or deleted
constexpr uint32_t kLabelSegmentBlocked = 61492;  // the label segment is not the last one
constexpr uint32_t kValueOutOfRange = 61493;      // pen width, grid counts or Y range unusable
// Refusals of the record step and sterilisation dialogs: what the field must hold.
constexpr uint32_t kStepBelowOne = 61494;   // "记录间隔须为1或更大的整数！"
constexpr uint32_t kChooseChannel = 61495;  // "请选择温度通道！"
constexpr uint32_t kNotANumber = 61496;     // "%s须为一个数字！" with the field's name
constexpr uint32_t kNotAboveZero = 61497;   // "%s须大于0！" with the field's name
}  // namespace reportid
