/*
 * Sets up the group tab view around its bar display.
 */
#include "charts/CBarView.h"

CBarView::CBarView(QWidget* parent, bool tabsForOneGroup)
    : CGroupTabView(parent, tabsForOneGroup), m_bar(this) {}

CBarView::~CBarView() = default;
