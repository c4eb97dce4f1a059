/*
 * Shows a strip of numbered check boxes, one row per channel, beside a vertical scroll bar;
 * CStripModel works out the geometry and scroll steps. Refresh places the strip, makes a new
 * scroll bar and lays out the rows, and scrolling changes m_scrollPos and lays them out again.
 * Clicking a box changes the channel's state in the file, stores the header and recomputes the
 * chart. Rows are deleted and created anew on each layout, so a pointer to a label or check box
 * must not be kept across one.
 */
#include "charts/CSelChnl.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include "charts/CCurveCtrl.h"
#include "charts/CGdiPainter.h"
#include "lang/LangText.h"
#include "platform/qt/StoredText.h"

namespace {

QRect ToQRect(const ChartRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

CSelChnl::CSelChnl(QWidget* parent) : QWidget(parent) {}

void CSelChnl::SetFile(CChartSource* file) {
    // Null is ignored, so a file set earlier stays bound.
    if (file)
        m_file = file;
}

void CSelChnl::FitToParent(int fit) {
    if (fit == 1 && parentWidget()) {
        ChartRect r =
            CStripModel::PlaceInParent(parentWidget()->width(), parentWidget()->height(), y());
        setGeometry(ToQRect(r));
        if (m_shown == 1) {
            show();
            RebuildControls();
        } else {
            hide();
        }
    }
    m_client = {0, 0, width(), height()};
}

void CSelChnl::RebuildControls() {
    if (!m_file)
        return;
    // Deleting the old bar also ends its connection, so one scroll action is not handled twice
    // after a rebuild.
    delete m_scrollBar;
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QString::number(CStripModel::kScrollBarId));
    m_scrollBar->setRange(0, CStripModel::kScrollMax);
    m_scrollBar->setPageStep(5);
    m_scrollBar->setGeometry(m_client.right - CStripModel::kScrollBarWidth, m_client.top,
                             CStripModel::kScrollBarWidth, m_client.Height());
    m_scrollBar->show();
    // Qt emits actionTriggered after it has moved the slider position but before the value
    // changes. That lets OnVScroll read the proposed position and replace it.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                return OnVScroll(CStripModel::LineUp);
            case QAbstractSlider::SliderSingleStepAdd:
                return OnVScroll(CStripModel::LineDown);
            case QAbstractSlider::SliderPageStepSub:
                return OnVScroll(CStripModel::PageUp);
            case QAbstractSlider::SliderPageStepAdd:
                return OnVScroll(CStripModel::PageDown);
            case QAbstractSlider::SliderMove:
                return OnVScroll(CStripModel::ThumbTrack);
            case QAbstractSlider::SliderToMinimum:
                return OnVScroll(CStripModel::Top);
            case QAbstractSlider::SliderToMaximum:
                return OnVScroll(CStripModel::Bottom);
            default:
                return OnVScroll(CStripModel::ThumbPosition);
        }
    });
    // The new bar stands at 0, so the stored position has to start there too.
    m_scrollPos = 0;
    Layout();
}

// Slots are set to null after deletion because a scrolled layout may not fill them all again; a
// later call then deletes null, which does nothing.
void CSelChnl::DeleteRows() {
    for (QLabel*& l : m_labels) {
        delete l;
        l = nullptr;
    }
    for (QCheckBox*& c : m_checks) {
        delete c;
        c = nullptr;
    }
}

void CSelChnl::Layout() {
    // Rows already on screen stay as they are when there is no scroll bar, file or channel.
    if (!m_scrollBar || !m_file || m_file->GetChannelCount() <= 0)
        return;
    const int count = std::min(m_file->GetChannelCount(), 64);
    std::vector<int> states;
    for (int i = 0; i < count; ++i)
        states.push_back(m_file->GetChannelState(i));
    DeleteRows();
    const QFont font = CGdiPainter::Font(QString(), 12);
    for (const StripRow& row : CStripModel::Rows(states, m_client, m_scrollPos)) {
        const int i = row.channel;
        // Channel indexes start at 0 and the shown numbers at 1: channel 0 is labelled "1".
        auto* label = new QLabel(QString::number(i + 1), this);
        label->setObjectName(QString::number(CStripModel::kNumberId + i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(ToQRect(row.numberRect));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, CGdiPainter::Colour(m_file->GetChannelColour(i)));
        label->setPalette(palette);
        label->show();
        m_labels[static_cast<size_t>(i)] = label;

        auto* check = new QCheckBox(StoredToQString(m_file->GetChannelName(i)), this);
        check->setObjectName(QString::number(CStripModel::kCheckBoxId + i));
        check->setFont(font);
        check->setGeometry(ToQRect(row.checkRect));
        check->setChecked(row.checked);
        check->show();
        // The clicked signal comes from the user and not from setChecked, so filling in the stored
        // state does not write the file.
        connect(check, &QCheckBox::clicked, this,
                [this, i] { OnChannelToggle(CStripModel::kCheckBoxId + i); });
        m_checks[static_cast<size_t>(i)] = check;
    }
}

void CSelChnl::Refresh(int fit) {
    FitToParent(fit);
    // Must follow FitToParent, because the bar and rows are placed from the m_client set there.
    RebuildControls();
}

void CSelChnl::OnVScroll(CStripModel::ScrollCode code) {
    if (!m_scrollBar)
        return;
    const int next = CStripModel::Scroll(code, m_scrollPos, m_scrollBar->minimum(),
                                         m_scrollBar->maximum(), m_scrollBar->sliderPosition());
    m_scrollPos = next;
    // Puts the position chosen by the model back into the bar, which takes its value from it once
    // the handler returns.
    m_scrollBar->setSliderPosition(next);
    Layout();
}

void CSelChnl::OnChannelToggle(int id) {
    if (!m_file)
        return;
    // Undoes the offset added in Layout: kCheckBoxId + 3 gives channel 3.
    const int ch = id - CStripModel::kCheckBoxId;
    if (ch < 0 || ch >= m_file->GetChannelCount())
        return;
    // The new state is derived from the file's state, not from the check box, and the chart is
    // recomputed once the header has been stored.
    m_file->SetChannelState(ch, CStripModel::Toggled(m_file->GetChannelState(ch)));
    if (m_file->WriteHeader()) {
        if (m_chart)
            m_chart->Recompute();
        return;
    }
    // Shown once the click is over: anything that rebuilds the rows while the message is up
    // (a resize of the view) must not delete the check box whose click is still running.
    QTimer::singleShot(0, this,
                       [this] { QMessageBox::critical(this, ResString(61236), ResString(61260)); });
}
