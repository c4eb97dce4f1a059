#pragma once
// The bar chart's view for up to twelve visible channels: the panel alone. Should more
// channels become visible (a new acquisition on another recorder), it takes tabs as the tabbed
// view has them.
#include "charts/CBarView.h"

class CMinBarView : public CBarView {
    Q_OBJECT
  public:
    explicit CMinBarView(QWidget* parent = nullptr) : CBarView(parent, false) {}
};
