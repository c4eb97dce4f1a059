/*
 * Joins a date picker and a time picker into one moment. SetTime splits a time into local fields
 * for the two widgets, and GetTime puts them together again through PickedTime. A change to either
 * widget is signalled as Changed.
 */
#include "reports/CTimePickers.h"

#include <QDateEdit>
#include <QTimeEdit>

#include "platform/TimeFormats.h"
#include "platform/TimeZone.h"
#include "reports/DialogSupport.h"
#include "reports/DialogTimes.h"

// The two widgets are created with the parent widget as their parent, not this object, so Qt
// deletes them with that widget.
CTimePickers::CTimePickers(QWidget* parent, int dateId, int timeId)
    : QObject(parent),
      m_date(Named(new QDateEdit(parent), dateId)),
      m_time(Named(new QTimeEdit(parent), timeId)) {
    m_date->setDisplayFormat(timefmt::kPickerDate);
    m_date->setCalendarPopup(true);
    m_time->setDisplayFormat(timefmt::kPickerTime);
    connect(m_date, &QDateEdit::dateChanged, this, &CTimePickers::Changed);
    connect(m_time, &QTimeEdit::timeChanged, this, &CTimePickers::Changed);
}

void CTimePickers::SetTime(int64_t t) {
    m_shown = t;
    const LocalFields f = SplitLocalTime(t);
    // The blockers keep a time set by code from emitting Changed, which would otherwise fire up to
    // twice, the first time with a new date and the old time.
    const QSignalBlocker blockDate(m_date);
    const QSignalBlocker blockTime(m_time);
    m_date->setDate(QDate(f.year, f.month, f.day));
    m_time->setTime(QTime(f.hour, f.minute, f.second));
}

int64_t PickedTime(const QDateEdit* date, const QTimeEdit* time, int64_t shown) {
    const QDate d = date->date();
    const QTime tod = time->time();
    int64_t t = 0;
    PickedLocalTime(d.year(), d.month(), d.day(), tod.hour(), tod.minute(), tod.second(), shown,
                    &t);
    return t;
}

int64_t CTimePickers::GetTime() const {
    return PickedTime(m_date, m_time, m_shown);
}

void CTimePickers::SetEnabled(bool enabled) {
    m_date->setEnabled(enabled);
    m_time->setEnabled(enabled);
}
