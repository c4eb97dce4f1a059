#pragma once
// The label lists of the label manager and the go-to dialog: columns 序号, 时间, 标签名称
// and one row per label, in the order the labels were added.
#include <QStringList>
#include <QTableWidget>

#include "reports/CLabelBook.h"

void SetLabelColumns(QTableWidget* list);
// "%d" of the position from 1, the time "%Y-%m-%d %H:%M:%S", the name.
QStringList LabelRowTexts(int k, const BookLabel& label);
