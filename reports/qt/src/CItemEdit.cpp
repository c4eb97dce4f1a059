/*
 * Provides a line edit that draws no frame around its text.
 */
#include "reports/CItemEdit.h"

CItemEdit::CItemEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
}

CItemEdit::~CItemEdit() = default;
